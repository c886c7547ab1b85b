// Run-length encoding of keyed 16-bit and 8-bit bitmaps: the worked rows
// word for word, the refusals, and random bitmaps decoded back. Runs
// natively and under Wine through Zelk.dll.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics2d/bitmap/pixel/rle_encoder.h"
#include "tests/graphics2d/graphics_test_support.h"
#include "tests/graphics2d/rle_test_decoder.h"

using zelk::test::FailedBoxOf;
using zelk::test::MakeBitmap16;
using zelk::test::MakeBitmap8;
using zelk::test::StreamBytes;
using zelk::test::StreamWords;

namespace {

using Words = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

// A row of n pixels where pixel i is f(i).
template <typename F>
Words Row(int n, F f) {
  Words w;
  for (int i = 0; i < n; ++i) w.push_back(static_cast<uint16_t>(f(i)));
  return w;
}

Words Concat(std::initializer_list<Words> parts) {
  Words out;
  for (const Words& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Case16 {
  const char* name;
  int width, height;
  Words pixels;
  bool runs;
  Words stream;
};

// Op words are op | count << 8: 0x11 run, 0x21 literal, 0x31 end of row, 0x41 skip.
std::vector<Case16> Cases16() {
  Words alternate = Row(300, [](int i) { return i % 2 ? 6 : 5; });
  return {
      // skip 2, run 3 of 7, run 1 of 9, end of row
      {"skip-run-run", 6, 1, {0, 0, 7, 7, 7, 9}, true, {0x0241, 0x0311, 7, 0x0111, 9, 0x0031}},
      {"skip-literal", 6, 1, {0, 0, 7, 7, 7, 9}, false, {0x0241, 0x0421, 7, 7, 7, 9, 0x0031}},
      // a literal ends where two equal pixels meet: A B C C
      {"literal-then-run", 4, 1, {0xA, 0xB, 0xC, 0xC}, true, {0x0321, 0xA, 0xB, 0xC, 0x0111, 0xC, 0x0031}},
      // 300 equal pixels: 255 + 45
      {"long-run", 300, 1, Row(300, [](int) { return 0x1234; }), true, {0xFF11, 0x1234, 0x2D11, 0x1234, 0x0031}},
      {"long-opaque-literal", 300, 1, Row(300, [](int) { return 0x1234; }), false,
       Concat({{0xFF21}, Words(255, 0x1234), {0x2D21}, Words(45, 0x1234), {0x0031}})},
      // 300 alternating pixels: literal 255 + literal 45
      {"long-literal", 300, 1, alternate, true,
       Concat({{0xFF21}, Words(alternate.begin(), alternate.begin() + 255), {0x2D21},
               Words(alternate.begin() + 255, alternate.end()), {0x0031}})},
      // a row ending in a transparent pixel ends with skip 1
      {"ends-transparent", 2, 1, {5, 0}, true, {0x0111, 5, 0x0141, 0x0031}},
      {"ends-transparent-literal", 2, 1, {5, 0}, false, {0x0121, 5, 0x0141, 0x0031}},
      // an opaque pixel before a transparent one is a run of 1
      {"single-before-skip", 3, 1, {4, 0, 0}, true, {0x0111, 4, 0x0241, 0x0031}},
      // two rows of width 3 (pitch 4: the pads are never encoded)
      {"two-rows", 3, 2, {1, 1, 0, 0, 2, 3}, true, {0x0211, 1, 0x0141, 0x0031, 0x0141, 0x0221, 2, 3, 0x0031}},
      {"two-rows-literal", 3, 2, {1, 1, 0, 0, 2, 3}, false,
       {0x0221, 1, 1, 0x0141, 0x0031, 0x0141, 0x0221, 2, 3, 0x0031}},
      {"one-pixel", 1, 1, {9}, true, {0x0111, 9, 0x0031}},
      {"one-transparent", 1, 1, {0}, false, {0x0141, 0x0031}},
  };
}

TEST(Rle16, WorkedRowsWordForWord) {
  for (int32_t code : {0x565, 0x555}) {
    for (const Case16& c : Cases16()) {
      SCOPED_TRACE(std::string(c.name) + (code == 0x565 ? " 565" : " 555"));
      CDisplay d(8, 8, code);
      CBitmapX* b = MakeBitmap16(d, c.width, c.height, c.pixels, 0xBEEF);
      int32_t pitch = b->GetPitch(), pad = b->GetPitchPad();
      if (c.runs)
        b->CompressRLE();
      else
        b->CompressRLELiteral();
      EXPECT_EQ(c.runs ? BFMT_RLE16 : BFMT_RLE16_LITERAL, b->GetFormat());
      EXPECT_EQ(static_cast<int>(c.stream.size()), b->GetDataSize());
      EXPECT_EQ(c.stream, StreamWords(b));
      // The geometry and key stay; the pitch no longer describes the buffer.
      EXPECT_EQ(c.width, b->GetWidth());
      EXPECT_EQ(c.height, b->GetHeight());
      EXPECT_EQ(pitch, b->GetPitch());
      EXPECT_EQ(pad, b->GetPitchPad());
      EXPECT_EQ(0, b->GetColorKey());
    }
  }
}

TEST(Rle8, WorkedRowsByteForByte) {
  CDisplay d(8, 8, 0x565);
  tagPalette palette{};
  palette.count = 256;
  struct Case8 {
    int width;
    Bytes indices;
    bool runs;
    Bytes stream;
  };
  const Case8 cases[] = {
      // 14 bytes for 5 pixels
      {5, {0, 5, 0, 5, 0}, true, {0x41, 1, 0x11, 1, 5, 0x41, 1, 0x11, 1, 5, 0x41, 1, 0x31, 0}},
      {5, {0, 5, 0, 5, 0}, false, {0x41, 1, 0x21, 1, 5, 0x41, 1, 0x21, 1, 5, 0x41, 1, 0x31, 0}},
      {6, {0, 0, 7, 7, 7, 9}, true, {0x41, 2, 0x11, 3, 7, 0x11, 1, 9, 0x31, 0}},
      {6, {0, 0, 7, 7, 7, 9}, false, {0x41, 2, 0x21, 4, 7, 7, 7, 9, 0x31, 0}},
      {4, {1, 2, 3, 3}, true, {0x21, 3, 1, 2, 3, 0x11, 1, 3, 0x31, 0}},
  };
  for (const Case8& c : cases) {
    CBitmapX* b = MakeBitmap8(d, c.width, 1, c.indices, &palette, 0xFF);
    if (c.runs)
      b->CompressRLE();
    else
      b->CompressRLELiteral();
    EXPECT_EQ(c.runs ? BFMT_RLE8 : BFMT_RLE8_LITERAL, b->GetFormat());
    EXPECT_EQ(c.stream, StreamBytes(b));
    EXPECT_EQ(static_cast<int>(c.stream.size()), b->GetDataSize());
    EXPECT_EQ(&palette, b->GetPalette());
  }
}

TEST(RleRefusals, AlphaFlagRefusedWithRunsEncodedWithout) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = MakeBitmap16(d, 2, 1, {3, 3});
  b->SetAlphaFlag(true);
  b->SetAlphaBuffer(static_cast<BYTE*>(CBitmapX::Allocate(4)));
  void* pixels = b->GetBuffer();
  std::string box = FailedBoxOf([&] { b->CompressRLE(); });
  EXPECT_NE(std::string::npos, box.find("Can't Convert From alpha channel buffer!")) << box;
  EXPECT_EQ(BFMT_BUFFER16, b->GetFormat());
  EXPECT_EQ(pixels, b->GetBuffer());
  EXPECT_NE(nullptr, b->GetAlphaBuffer());

  b->CompressRLELiteral();
  EXPECT_EQ(BFMT_RLE16_LITERAL, b->GetFormat());
  EXPECT_EQ((Words{0x0221, 3, 3, 0x0031}), StreamWords(b));
  EXPECT_EQ(nullptr, b->GetAlphaBuffer()) << "the plane is freed";
  EXPECT_TRUE(b->HasAlpha()) << "the flag is left as it was";
}

TEST(RleRefusals, OtherFormatsStayAsTheyAre) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* stream = MakeBitmap16(d, 2, 1, {3, 3});
  stream->CompressRLE();
  Words first = StreamWords(stream);
  CBitmapX* alphaForm = MakeBitmap16(d, 2, 1, {3, 3}, 0, true);
  alphaForm->SetAlphaFlag(false);
  auto* surface = new CBitmapX;  // a surface bitmap without a surface
  d.AddBitmap(surface);
  surface->SetFormat(BFMT_SURFACE);
  zelk::test::ExpectNoReport([&] {
    for (iBitmapX* b : std::vector<iBitmapX*>{stream, alphaForm, surface}) {
      b->CompressRLE();
      b->CompressRLELiteral();
    }
  });
  EXPECT_EQ(BFMT_RLE16, stream->GetFormat());
  EXPECT_EQ(first, StreamWords(stream));
  EXPECT_EQ(BFMT_BUFFER16_ALPHA, alphaForm->GetFormat());
  EXPECT_EQ(0, alphaForm->GetDataSize());
  EXPECT_EQ(BFMT_SURFACE, surface->GetFormat());
  EXPECT_EQ(nullptr, surface->GetBuffer());
}

TEST(RleCounters, StopAt254AndOutsideTheBitmap) {
  Words row = Row(300, [](int i) { return i % 2 ? 6 : 5; });
  zelk::rle::Source s;
  s.pixels = row.data();
  s.width = 300;
  s.height = 1;
  s.pitch = 300;
  EXPECT_EQ(254, zelk::rle::CountLiteralRun(s, 1, 0, 5));
  EXPECT_EQ(44, zelk::rle::CountLiteralRun(s, 256, 0, 6));
  EXPECT_EQ(0, zelk::rle::CountLiteralRun(s, 1, 0, 6)) << "the first must differ from prev";
  EXPECT_EQ(1, zelk::rle::CountRepeatRun(s, 299, 0, 6));
  EXPECT_EQ(254, zelk::rle::CountOpaqueRun(s, 0, 0));
  for (int x : {-1, 300}) {
    EXPECT_EQ(0, zelk::rle::CountOpaqueRun(s, x, 0));
    EXPECT_EQ(0, zelk::rle::CountRepeatRun(s, x, 0, 5));
  }
  EXPECT_EQ(0, zelk::rle::CountOpaqueRun(s, 0, 1));
  // 8-bit counters compare the low byte of the value.
  Bytes indices = {5, 5, 5, 0, 5};
  s.pixels = indices.data();
  s.width = s.pitch = 5;
  s.eightBit = true;
  EXPECT_EQ(3, zelk::rle::CountRepeatRun(s, 0, 0, 0x105));
  EXPECT_EQ(3, zelk::rle::CountOpaqueRun(s, 0, 0));
}

// A colour conversion of a stream (a 565 file read on a 555 display) must
// leave every op word as it is.
TEST(RleConversion, OnlyPixelWordsAreConverted) {
  CDisplay d555(8, 8, 0x555);
  Words stream = {0x0241, 0x0311, 0x07E0, 0x0221, 0xFFFF, 0xF800, 0x0111, 0x001F, 0x0031};
  Words converted = stream;
  EXPECT_TRUE(zelk::rle::ConvertPixelWords(converted.data(), static_cast<int32_t>(converted.size()),
                                           [&](uint16_t w) { return d555.ConvertColor565(w); }));
  EXPECT_EQ((Words{0x0241, 0x0311, 0x03E0, 0x0221, 0x7FFF, 0x7C00, 0x0111, 0x001F, 0x0031}), converted);
  // Converting the op word of "run 3" as if it were a colour would change it.
  EXPECT_NE(0x0311, d555.ConvertColor565(0x0311));

  Words unknown = {0x0311, 5, 0x0099, 7};
  EXPECT_FALSE(zelk::rle::ConvertPixelWords(unknown.data(), 4, [](uint16_t w) { return uint16_t(w + 1); }));
  EXPECT_EQ((Words{0x0311, 6, 0x0099, 7}), unknown);
  Words cut = {0x0321, 1, 2};  // literal of 3 with 2 pixels
  EXPECT_FALSE(zelk::rle::ConvertPixelWords(cut.data(), 3, [](uint16_t w) { return w; }));
}

// Random keyed bitmaps with few values (so that runs, literals and skips all
// occur) decode back to their pixels, within the longest-row bound.
TEST(RleRandom, StreamsDecodeBackToTheirBitmaps) {
  std::mt19937 rng(20240611);
  CDisplay d(8, 8, 0x565);
  tagPalette palette{};
  for (int round = 0; round < 300; ++round) {
    int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 4);
    if (round % 50 == 0) w = 250 + static_cast<int>(rng() % 300);
    int alphabet = 2 + static_cast<int>(rng() % 4);
    bool runs = rng() % 2, eightBit = rng() % 2;
    std::vector<uint16_t> values(static_cast<size_t>(w * h));
    for (auto& v : values) v = static_cast<uint16_t>(rng() % alphabet == 0 ? 0 : 1 + rng() % alphabet);
    SCOPED_TRACE(::testing::Message() << w << "x" << h << (runs ? " runs" : " literal") << (eightBit ? " 8" : " 16"));
    if (eightBit) {
      CBitmapX* b = MakeBitmap8(d, w, h, Bytes(values.begin(), values.end()), &palette, 0xFF);
      runs ? b->CompressRLE() : b->CompressRLELiteral();
      Bytes decoded;
      EXPECT_EQ("", zelk::test::DecodeRle<uint8_t>(StreamBytes(b), w, h, !runs, 0, &decoded));
      EXPECT_EQ(Bytes(values.begin(), values.end()), decoded);
      EXPECT_LE(b->GetDataSize(), (5 * w + 5) / 2 * h + h);
      d.RemoveBitmap(b);
    } else {
      CBitmapX* b = MakeBitmap16(d, w, h, values, 0xBEEF);
      runs ? b->CompressRLE() : b->CompressRLELiteral();
      Words decoded;
      EXPECT_EQ("", zelk::test::DecodeRle<uint16_t>(StreamWords(b), w, h, !runs, 0, &decoded));
      EXPECT_EQ(values, decoded);
      EXPECT_LE(b->GetDataSize(), (3 * w + 3) / 2 * h + h);
      d.RemoveBitmap(b);
    }
  }
}

}  // namespace
