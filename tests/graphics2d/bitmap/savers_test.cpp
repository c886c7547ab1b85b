// The savers, natively and under Wine, on displays in memory of both pixel
// formats: every byte of the animation package (one frame and several), the
// RLE16 and RLE8 files and the 24-bit BMP, worked by hand from the layouts;
// which format writes, creates or reports what; and the failure texts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::AsFailed;
using zelk::test::ExpectNoReport;
using zelk::test::FailedBoxOf;
using zelk::test::MakeBitmap16;
using zelk::test::TempDir;

namespace {

using Words = std::vector<uint16_t>;
using Bytes = std::vector<uint8_t>;

bool Exists(const char* name) { return std::ifstream(name, std::ios::binary).good(); }

Bytes ReadAll(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Words ReadWords(const char* name) {
  Bytes b = ReadAll(name);
  Words w;
  for (size_t i = 0; i + 1 < b.size(); i += 2) w.push_back(static_cast<uint16_t>(b[i] | b[i + 1] << 8));
  return w;
}

void Append32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Append16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

const std::string kOpenBitmap = "Save Bitmap Open File Error!";
const std::string kOpenAnimation = "Save Animation Bitmap Open File Error!";
const std::string kOpenRle = "Save RLE Open File Error!";
// "要保存的CBitmapX类型错误！"
const std::string kWrongType = "\xd2\xaa\xb1\xa3\xb4\xe6\xb5\xc4" "CBitmapX\xc0\xe0\xd0\xcd\xb4\xed\xce\xf3\xa3\xa1";
// "出现无法识别的位图格式"
const std::string kUnknownFormat = "\xb3\xf6\xcf\xd6\xce\xde\xb7\xa8\xca\xb6\xb1\xf0\xb5\xc4\xce\xbb\xcd\xbc\xb8\xf1\xca\xbd";
// "加载JPGE动态解码库失败！"
const std::string kNoJpegLibrary = "\xbc\xd3\xd4\xd8JPGE\xb6\xaf\xcc\xac\xbd\xe2\xc2\xeb\xbf\xe2\xca\xa7\xb0\xdc\xa3\xa1";

// Display colours and their 565 forms, worked from the two layouts:
// 555 red 0x7C00 splits into 248, 0, 0 and packs as 0xF800; green 0x03E0
// into 0, 248, 0: 0x07C0; 1, 1, 1 (0x0421) into 8, 8, 8: 0x0841.
struct Format {
  int32_t code;
  uint16_t red, green, blue, grey, white;  // in the display's format
};
void PrintTo(const Format& f, std::ostream* os) { *os << std::hex << f.code; }
const Format k565 = {0x565, 0xF800, 0x07E0, 0x001F, 0x0841, 0xFFFF};
const Format k555 = {0x555, 0x7C00, 0x03E0, 0x001F, 0x0421, 0x7FFF};
// The same five colours in the files.
const uint16_t kRed565 = 0xF800, kBlue565 = 0x001F, kGrey565 = 0x0841;
uint16_t Green565(const Format& f) { return f.code == 0x565 ? 0x07E0 : 0x07C0; }
uint16_t White565(const Format& f) { return f.code == 0x565 ? 0xFFFF : 0xFFDF; }

class Savers : public ::testing::TestWithParam<Format> {
 protected:
  Savers() : d(64, 64, GetParam().code) {}
  const Format& F() const { return GetParam(); }
  TempDir dir;
  CDisplay d;
};

INSTANTIATE_TEST_SUITE_P(Displays, Savers, ::testing::Values(k565, k555),
                         [](const ::testing::TestParamInfo<Format>& i) { return i.param.code == 0x565 ? "565" : "555"; });

// ---- animation packages -----------------------------------------------------------

TEST_P(Savers, OneFramePackageOfA3x2Bitmap) {
  // Pitch 4: each row's pad pixel (white here) is stored as it is.
  CBitmapX* b = MakeBitmap16(d, 3, 2, {F().red, F().green, F().blue, F().grey, 0, F().red}, F().white);
  ExpectNoReport([&] { b->SaveAnimation("one.pak"); });
  const uint16_t w = White565(F());
  EXPECT_EQ((Words{0x0101, 1, 10, 0, 0, 0, 0, 0, 0, 0,
                   0x30, 3, 2, 1, 0, 20, 0, 0, 0, 0,
                   kRed565, Green565(F()), kBlue565, w, kGrey565, 0, kRed565, w,
                   0}),
            ReadWords("one.pak"));
  EXPECT_EQ(58u, ReadAll("one.pak").size());
}

TEST_P(Savers, OneFramePackageWithAnAlphaPlaneIsKind35WithoutThePlane) {
  CBitmapX* b = MakeBitmap16(d, 3, 2, {1, 1, 1, 1, 1, 1}, 0, true);
  b->SetFormat(BFMT_BUFFER16);  // a 16-bit bitmap that keeps an alpha plane
  b->SaveAnimation("alpha.pak");
  // P = 8 pixels: P + 21 + P / 2 + 1 = 34 words, the last P / 2 + 2 = 6 zero.
  Words w = ReadWords("alpha.pak");
  ASSERT_EQ(34u, w.size());
  EXPECT_EQ(0x35, w[10]);
  EXPECT_EQ(Words(6, 0), Words(w.begin() + 28, w.end()));
  b->SetFormat(BFMT_BUFFER16_ALPHA);
}

TEST_P(Savers, AnimationPackageOfTwoFrames) {
  CBitmapX* a = MakeBitmap16(d, 4, 1, {F().red, F().green, F().blue, F().grey});
  CBitmapX* b = MakeBitmap16(d, 2, 2, {F().white, F().red, 0, F().blue}, F().grey);
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->SetOwner(&d);
  anim->AppendFrame(a, 5, -1);  // offsets keep their low 16 bits
  anim->AppendFrame(b, 0x12345, 7);
  anim->FirstFrame();
  ExpectNoReport([&] { anim->SaveAnimation("two.pak"); });
  // Records at words 6 and 6 + 10 + 4 = 20; pixels at 16 and 30; 39 words.
  EXPECT_EQ((Words{0x0101, 2, 6, 0, 20, 0,
                   0x30, 4, 1, 0, 0, 16, 5, 0xFFFF, 0, 0,
                   kRed565, Green565(F()), kBlue565, kGrey565,
                   0x30, 2, 2, 2, 0, 30, 0x2345, 7, 0, 0,
                   White565(F()), kRed565, kGrey565, kGrey565, 0, kBlue565, kGrey565, kGrey565,
                   0}),
            ReadWords("two.pak"));
}

TEST_P(Savers, AnimationSavedMidPlayHoldsEveryFrameOnceAndIsOnItsFirstFrame) {
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->SetOwner(&d);
  for (uint16_t v = 1; v <= 3; ++v) anim->AppendFrame(MakeBitmap16(d, 4, 1, {v, v, v, v}));
  anim->FirstFrame();
  anim->SetDelay(3);
  anim->SetFrame(2);
  anim->Stop();
  anim->SaveAnimation("three.pak");
  Words w = ReadWords("three.pak");
  ASSERT_EQ(2 + 6 + 3 * 14 + 1u, w.size());
  EXPECT_EQ(3, w[1]);
  EXPECT_EQ(8, w[2]);
  EXPECT_EQ(22, w[4]);
  EXPECT_EQ(36, w[6]);
  EXPECT_TRUE(anim->IsFirstFrame());
  EXPECT_EQ(0, anim->GetFrameOffsetX());
}

TEST_P(Savers, AnimationWithoutFramesIsThreeWords) {
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->SetOwner(&d);
  anim->SaveAnimation("none.pak");
  EXPECT_EQ((Bytes{0x01, 0x01, 0, 0, 0, 0}), ReadAll("none.pak"));
}

TEST_P(Savers, AnimationWithAFrameItCouldNotReadBackWritesNothing) {
  // A run-length frame has no pixel rows, and a hand-made frame whose pad is
  // not the one its width gives would be refused by the reader.
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->SetOwner(&d);
  anim->AppendFrame(MakeBitmap16(d, 4, 1, {1, 2, 3, 4}));
  CBitmapX* odd = MakeBitmap16(d, 4, 1, {1, 2, 3, 4});
  anim->AppendFrame(odd);
  anim->FirstFrame();
  odd->SetFormat(BFMT_RLE16);
  EXPECT_EQ(AsFailed(kUnknownFormat), FailedBoxOf([&] { anim->SaveAnimation("rle.pak"); }));
  EXPECT_TRUE(Exists("rle.pak"));
  EXPECT_TRUE(ReadAll("rle.pak").empty());
  odd->SetFormat(BFMT_BUFFER16);
  odd->SetPitchPad(4);
  EXPECT_EQ(AsFailed(kUnknownFormat), FailedBoxOf([&] { anim->SaveAnimation("pad.pak"); }));
  EXPECT_TRUE(ReadAll("pad.pak").empty());
}

// ---- which format writes, creates or reports what -----------------------------------

TEST_P(Savers, OneFrameWriterOfOtherFormatsCreatesAnEmptyFile) {
  struct Case {
    int format;
    bool reported;
  };
  const Case cases[] = {{BFMT_RLE16, false}, {BFMT_RLE16_LITERAL, false}, {BFMT_BUFFER8, false},
                        {BFMT_RLE8, false},  {BFMT_RLE8_LITERAL, false},  {BFMT_BUFFER16_ALPHA, true},
                        {0x99, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    CBitmapX* b = MakeBitmap16(d, 2, 1, {1, 2});
    b->SetFormat(c.format);
    if (c.reported)
      EXPECT_EQ(AsFailed(kUnknownFormat), FailedBoxOf([&] { b->SaveAnimation("other.pak"); }));
    else
      ExpectNoReport([&] { b->SaveAnimation("other.pak"); });
    EXPECT_TRUE(Exists("other.pak"));
    EXPECT_TRUE(ReadAll("other.pak").empty());
    remove("other.pak");
    b->SetFormat(BFMT_BUFFER16);
  }
}

TEST_P(Savers, FilesThatCannotBeOpenedAreReportedAndNotMade) {
  CBitmapX* b = MakeBitmap16(d, 2, 1, {1, 2});
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  const char* name = "no-such-folder/x.bin";
  EXPECT_EQ(AsFailed(kOpenBitmap), FailedBoxOf([&] { b->SaveAnimation(name); }));
  EXPECT_EQ(AsFailed(kOpenAnimation), FailedBoxOf([&] { anim->SaveAnimation(name); }));
  EXPECT_EQ(AsFailed(kOpenRle), FailedBoxOf([&] { b->SaveRLE(name); }));
  ExpectNoReport([&] { b->SaveBMP(name); });
  EXPECT_FALSE(Exists(name));
}

TEST_P(Savers, BmpAndJpegOfAnotherFormatReportTheTypeAndMakeNoFile) {
  CBitmapX* b = MakeBitmap16(d, 2, 1, {1, 2});
  b->SetFormat(BFMT_RLE16);
  EXPECT_EQ(AsFailed(kWrongType), FailedBoxOf([&] { b->SaveBMP("x.bmp"); }));
  EXPECT_FALSE(Exists("x.bmp"));
#if defined(_WIN32)
  EXPECT_EQ(AsFailed(kWrongType), FailedBoxOf([&] { b->SaveJPG("x.jpg", 90); }));
#else
  // The host build has no JPEG library: the saver fails as without ijl15.dll.
  EXPECT_EQ(AsFailed(kNoJpegLibrary), FailedBoxOf([&] { b->SaveJPG("x.jpg", 90); }));
#endif
  EXPECT_FALSE(Exists("x.jpg"));
  // While the package writer creates the file and says nothing.
  ExpectNoReport([&] { b->SaveAnimation("x.pak"); });
  EXPECT_TRUE(Exists("x.pak"));
  b->SetFormat(BFMT_BUFFER16);
}

TEST_P(Savers, RowsWiderThanTheirPitchAreNotWalked) {
  // SetWidth without SetPitchPad leaves rows of pitch 4 under a width of 40.
  CBitmapX* b = MakeBitmap16(d, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  b->SetWidth(40);
  ExpectNoReport([&] {
    b->SaveAnimation("wide.pak");
    b->SaveBMP("wide.bmp");
  });
  EXPECT_TRUE(ReadAll("wide.pak").empty());
  EXPECT_FALSE(Exists("wide.bmp"));
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->AppendFrame(b);
  anim->FirstFrame();
  EXPECT_EQ(AsFailed(kUnknownFormat), FailedBoxOf([&] { anim->SaveAnimation("wide2.pak"); }));
  EXPECT_TRUE(ReadAll("wide2.pak").empty());
  b->SetWidth(4);
}

// ---- RLE16 and RLE8 files -------------------------------------------------------------

// A bitmap of a run-length format holding the given stream.
template <typename T>
CBitmapX* MakeStream(CDisplay& d, int format, int32_t width, int32_t height, const std::vector<T>& stream) {
  auto* b = new CBitmapX;
  d.AddBitmap(b);
  b->SetOwner(&d);
  b->SetWidth(width);
  b->SetHeight(height);
  b->SetFormat(format);
  b->SetDataSize(static_cast<int>(stream.size()));
  auto* buffer = static_cast<T*>(CBitmapX::Allocate(stream.size() * sizeof(T)));
  std::copy(stream.begin(), stream.end(), buffer);
  b->SetBuffer(buffer);
  return b;
}

TEST_P(Savers, Rle16FileConvertsPixelWordsAndKeepsOpWords) {
  // Row 0: 2 literal pixels, a run of 3, a skip of 1; row 1: a skip of 6.
  // The pixel words are display colours and come out as 565; the op words
  // stay as they are (on a 555 display a converted op word would be another op).
  const Words stream = {RLE_LITERAL | 2 << 8, F().red, F().green, RLE_RUN | 3 << 8, F().white,
                        RLE_SKIP | 1 << 8,    RLE_END_ROW,         RLE_SKIP | 6 << 8, RLE_END_ROW};
  for (int format : {BFMT_RLE16, BFMT_RLE16_LITERAL}) {
    SCOPED_TRACE(format);
    CBitmapX* b = MakeStream(d, format, 6, 2, stream);
    ExpectNoReport([&] { b->SaveRLE("s.rle"); });
    Bytes want = {0x01, 0x05, 0x12, 0x00};
    Append32(want, 6);
    Append32(want, 2);
    Append32(want, 9);
    Append32(want, static_cast<uint32_t>(format));
    for (uint16_t w : Words{RLE_LITERAL | 2 << 8, kRed565, Green565(F()), RLE_RUN | 3 << 8, White565(F()),
                            RLE_SKIP | 1 << 8, RLE_END_ROW, RLE_SKIP | 6 << 8, RLE_END_ROW})
      Append16(want, w);
    EXPECT_EQ(want, ReadAll("s.rle"));
    EXPECT_EQ(20u + 2 * 9, want.size());
  }
}

TEST_P(Savers, Rle8FileWithAndWithoutAPalette) {
  const Bytes stream = {RLE_LITERAL, 2, 1, 2, RLE_END_ROW, 0};
  tagPalette palette = {};
  palette.count = 3;
  palette.colors[0] = F().red, palette.colors[1] = F().green, palette.colors[2] = F().grey;
  palette.colors[3] = F().white;  // past the count: not written
  CBitmapX* b = MakeStream(d, BFMT_RLE8, 2, 1, stream);
  b->SetPalette(&palette);
  b->SaveRLE("p.rle8");
  Bytes want = {0x02, 0x05, 0x12, 0x00};
  for (uint32_t v : {2u, 1u, 6u, 0x80u, 1u, 3u}) Append32(want, v);
  for (uint16_t c : {kRed565, Green565(F()), kGrey565}) Append16(want, c);
  want.insert(want.end(), stream.begin(), stream.end());
  EXPECT_EQ(want, ReadAll("p.rle8"));  // the stream at byte 34

  CBitmapX* bare = MakeStream(d, BFMT_RLE8_LITERAL, 2, 1, stream);
  bare->SaveRLE("bare.rle8");
  Bytes plain = {0x02, 0x05, 0x12, 0x00};
  for (uint32_t v : {2u, 1u, 6u, 0x90u, 0u, 0u}) Append32(plain, v);
  plain.insert(plain.end(), stream.begin(), stream.end());
  EXPECT_EQ(plain, ReadAll("bare.rle8"));  // the stream at byte 28
  b->SetPalette(nullptr);
}

TEST_P(Savers, Rle8PaletteCountOutsideItsCapacityIsHeldToIt) {
  tagPalette palette = {};
  palette.count = 300;
  CBitmapX* b = MakeStream(d, BFMT_RLE8, 1, 1, Bytes{RLE_END_ROW, 0});
  b->SetPalette(&palette);
  b->SaveRLE("big.rle8");
  Bytes file = ReadAll("big.rle8");
  ASSERT_EQ(28u + 2 * 256 + 2, file.size());
  EXPECT_EQ(256u, file[24] | file[25] << 8);
  palette.count = -5;
  b->SaveRLE("neg.rle8");
  EXPECT_EQ(30u, ReadAll("neg.rle8").size());
  b->SetPalette(nullptr);
}

TEST_P(Savers, SaveRleOfAPixelBitmapLeavesAnEmptyFile) {
  CBitmapX* b = MakeBitmap16(d, 2, 1, {1, 2});
  ExpectNoReport([&] { b->SaveRLE("x.rle"); });
  EXPECT_TRUE(Exists("x.rle"));
  EXPECT_TRUE(ReadAll("x.rle").empty());
}

// ---- BMP ---------------------------------------------------------------------------------

Bytes BmpHeader(uint32_t width, uint32_t height, uint32_t rowBytes) {
  Bytes h = {'B', 'M'};
  Append32(h, 54 + rowBytes * height);
  Append32(h, 0);
  Append32(h, 54);
  Append32(h, 40);
  Append32(h, width);
  Append32(h, height);
  Append16(h, 1);
  Append16(h, 24);
  Append32(h, 0);
  Append32(h, rowBytes * height);
  for (int i = 0; i < 4; ++i) Append32(h, 0);
  return h;
}

TEST_P(Savers, BmpOf3x2IsBottomRowFirstInBlueGreenRedWithRowPadding) {
  CBitmapX* b = MakeBitmap16(d, 3, 2, {F().red, F().green, F().blue, F().white, 0, F().grey}, F().white);
  ExpectNoReport([&] { b->SaveBMP("a.bmp"); });
  const uint8_t g = F().code == 0x565 ? 0xFC : 0xF8;  // the green the display splits off
  Bytes want = BmpHeader(3, 2, 12);
  // Row 1: white, black, grey 8, 8, 8; then row 0: red, green, blue.
  const Bytes rows = {0xF8, g, 0xF8, 0, 0, 0, 8, 8, 8, 0, 0, 0, 0, 0, 0xF8, 0, g, 0, 0xF8, 0, 0, 0, 0, 0};
  want.insert(want.end(), rows.begin(), rows.end());
  EXPECT_EQ(want, ReadAll("a.bmp"));
  EXPECT_EQ(78u, want.size());
}

TEST_P(Savers, BmpOfWidth4HasNoRowPadding) {
  CBitmapX* b = MakeBitmap16(d, 4, 1, {F().blue, F().blue, F().blue, F().blue});
  b->SaveBMP("b.bmp");
  Bytes want = BmpHeader(4, 1, 12);
  for (int i = 0; i < 4; ++i) want.insert(want.end(), {uint8_t{0xF8}, uint8_t{0}, uint8_t{0}});
  EXPECT_EQ(want, ReadAll("b.bmp"));
}

TEST_P(Savers, BmpAndJpegOfAnAnimationSeeItsOwnEmptyBitmap) {
  // The animation's own fields: format BFMT_BUFFER16, width and height 0, no
  // buffer; its frames (3 x 2 and 5 x 1) are not what these savers see.
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->SetOwner(&d);
  const Bytes empty = BmpHeader(0, 0, 0);
  ASSERT_EQ(54u, empty.size());
  auto expectEmptyPicture = [&](const char* bmp, const char* jpg) {
    ExpectNoReport([&] { anim->SaveBMP(bmp); });
    EXPECT_EQ(empty, ReadAll(bmp));
#if defined(_WIN32)
    // The JPEG library is handed a picture of 0 x 0 pixels, which it does
    // not write.
    ExpectNoReport([&] { anim->SaveJPG(jpg, 90); });
    EXPECT_FALSE(Exists(jpg));
#else
    (void)jpg;
#endif
  };
  {
    SCOPED_TRACE("no frames");
    expectEmptyPicture("none.bmp", "none.jpg");
  }
  anim->AppendFrame(MakeBitmap16(d, 3, 2, {F().red, F().green, F().blue, F().white, 0, F().grey}));
  anim->AppendFrame(MakeBitmap16(d, 5, 1, {1, 2, 3, 4, 5}));
  anim->FirstFrame();
  ASSERT_EQ(3, anim->GetWidth());  // the current frame's
  {
    SCOPED_TRACE("on its first frame");
    expectEmptyPicture("first.bmp", "first.jpg");
  }
  anim->SeekFrame(2);
  ASSERT_TRUE(anim->IsEnd());
  {
    SCOPED_TRACE("at the end position");
    expectEmptyPicture("end.bmp", "end.jpg");
  }
  EXPECT_EQ(2, anim->GetFrameCount()) << "the frames are left as they were";
}

}  // namespace
