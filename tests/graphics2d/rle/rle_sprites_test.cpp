// The display's run-length bitmaps on 565 and 555 displays in memory,
// natively and under Wine: empty bitmaps for the game to fill, the RLE16 and
// RLE8 readers (files written here byte by byte from their layouts, on the
// disk and in a zip package) and what they refuse, and the four draws:
// their dispatch, the palette they take, what they refuse, and encoded
// sprites drawn exactly as the keyed and alpha blits draw the bitmaps they
// came from.
#include <gtest/gtest.h>

#include <string.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/core/zip_maker.h"
#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::FailedBoxOf;
using zelk::test::MakeBitmap16;
using zelk::test::MakeFilled16;
using zelk::test::Stored16;
using zelk::test::StreamBytes;
using zelk::test::StreamWords;
using zelk::test::TempDir;

namespace {

// Must match the library's message letter for letter, misspelling included, because the tests look
// for it as a substring of the box text.
const std::string kFormatError = "Read RLE Fromat Error!";

// ---- files by hand ----------------------------------------------------------

void Put32(std::string& s, int64_t v) {
  // Writes the low four bytes, lowest first, so 0x00120501 becomes 01 05 12 00. The 64-bit
  // parameter lets a caller pass 0x80000008 without a sign change, and the unsigned cast keeps the
  // shift well defined for negative values: -1 gives four FF bytes.
  for (int i = 0; i < 4; ++i) s += (char)((uint64_t)v >> (8 * i));
}
// Low byte first as well; bits above 16 are dropped.
void Put16(std::string& s, uint32_t v) {
  s += (char)v;
  s += (char)(v >> 8);
}

// An RLE16 file: the header with data size `size`, then `words`.
std::string Rle16File(int32_t w, int32_t h, int64_t size, int32_t format, const std::vector<uint16_t>& words) {
  // The header is five 32-bit fields, so the stream starts at byte 20. The size counts 16-bit
  // words, not bytes, and is written as given even when it disagrees with the words that follow;
  // the refusal cases depend on that.
  std::string s;
  Put32(s, 0x00120501);
  Put32(s, w);
  Put32(s, h);
  Put32(s, size);
  Put32(s, format);
  for (uint16_t v : words) Put16(s, v);
  return s;
}

// Fills in the true word count. The 8 words of kFileStream give a size of 8 and a file of 20 + 16
// = 36 bytes.
std::string Rle16File(int32_t w, int32_t h, int32_t format, const std::vector<uint16_t>& words) {
  return Rle16File(w, h, (int64_t)words.size(), format, words);
}

// An RLE8 file: header, palette flag, count, the colours given, the stream.
std::string Rle8File(int32_t w, int32_t h, int64_t size, int32_t format, int32_t flag, int32_t count,
                     const std::vector<uint16_t>& colours, const std::vector<uint8_t>& bytes) {
  // Seven 32-bit fields put the colours at byte 28 and the stream at 28 + 2 * colours. Unlike
  // RLE16, the size here counts bytes. Neither size nor count is checked against the vectors, so a
  // test can make them disagree.
  std::string s;
  Put32(s, 0x00120502);
  Put32(s, w);
  Put32(s, h);
  Put32(s, size);
  Put32(s, format);
  Put32(s, flag);
  Put32(s, count);
  for (uint16_t c : colours) Put16(s, c);
  s.append(bytes.begin(), bytes.end());
  return s;
}

// Binary mode matters on Windows: the op word 0x0A11 contains a 0A byte, which text mode would
// expand to 0D 0A and so shift the rest of the stream. The file is closed when out goes out of
// scope, so it is complete before a reader opens it.
void Write(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

// For library calls that take a plain char* where the tests have a literal.
char* C(const char* s) { return const_cast<char*>(s); }

// A stream bitmap of the display holding `words`.
iBitmapX* Stream16(CDisplay& d, int32_t w, int32_t h, int32_t format, const std::vector<uint16_t>& words) {
  // The size passed is in words, hence the doubling in the copy. A refused bitmap comes back as
  // null, and an empty vector skips the copy because its data() may be null.
  iBitmapX* b = d.CreateRLEBitmap(w, h, (int)words.size(), format);
  if (b && !words.empty()) memcpy(b->GetBuffer(), words.data(), words.size() * 2);
  return b;
}

// CreateRLEBitmap sizes the buffer in words, so the byte count is rounded up: 5 bytes ask for 3
// words. SetDataSize then puts back the exact byte count, which is the unit RLE8 streams use;
// without it an odd stream would report the wrong length.
iBitmapX* Stream8(CDisplay& d, int32_t w, int32_t h, int32_t format, const std::vector<uint8_t>& bytes) {
  iBitmapX* b = d.CreateRLEBitmap(w, h, (int)(bytes.size() + 1) / 2, format);
  if (!b) return nullptr;
  b->SetDataSize((int)bytes.size());
  if (!bytes.empty()) memcpy(b->GetBuffer(), bytes.data(), bytes.size());
  return b;
}

// Compares addresses, so it tells whether this very object is in the display's list, not an equal
// one.
bool Owns(CDisplay& d, iBitmapX* b) {
  for (iBitmapX* o : d.OwnedBitmaps())
    if (o == b) return true;
  return false;
}

// Runs every test once per display format. The parameter is the format itself, 0x565 or 0x555, and
// some tests also use it as the random seed. dir_ is declared before display_, so the directory is
// set up first and outlives the display.
class RleSprites : public ::testing::TestWithParam<int> {
 protected:
  RleSprites() : display_(64, 48, GetParam()) {}
  bool Is565() const { return GetParam() == 0x565; }
  // Red and green sit in different bits on the two formats, so expected values must come from
  // these helpers. Blue is the low five bits on both and can be a constant.
  uint16_t Red() const { return Is565() ? 0xF800 : 0x7C00; }
  uint16_t Green() const { return Is565() ? 0x07E0 : 0x03E0; }
  static constexpr uint16_t kBlue = 0x001F;

  TempDir dir_;
  CDisplay display_;
};

// The generator only names the instances, so a failing test shows 565 or 555 in its name instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Formats, RleSprites, ::testing::Values(0x565, 0x555),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0x565 ? "565" : "555"; });

// ---- empty bitmaps ------------------------------------------------------------------

TEST_P(RleSprites, CreateRLEBitmapGivesAnEmptyStreamThatDrawsNothing) {
  // With a data size of 0 the stream lacks even the 16 row ends its height calls for, so the draw
  // below has to stop at the data size and not count rows.
  iBitmapX* b = display_.CreateRLEBitmap(16, 16, 0, BFMT_RLE16);
  ASSERT_NE(nullptr, b);
  EXPECT_TRUE(Owns(display_, b));
  EXPECT_EQ(BTYPE_BITMAP, b->GetType());
  EXPECT_EQ(BFMT_RLE16, b->GetFormat());
  EXPECT_EQ(16, b->GetWidth());
  EXPECT_EQ(16, b->GetHeight());
  // The pitch is in pixels and equals the width, although the buffer holds a stream and no rows.
  EXPECT_EQ(16, b->GetPitch());
  EXPECT_EQ(0, b->GetDataSize());
  EXPECT_EQ(nullptr, b->GetPalette());
  EXPECT_FALSE(b->HasAlpha());
  iBitmapX* dst = MakeFilled16(display_, 20, 20, 0x1234);
  const std::vector<uint16_t> before = Stored16(dst);
  EXPECT_EQ(0, display_.DrawRLE(2, 2, b, dst));
  EXPECT_EQ(before, Stored16(dst));

  // A cleared stream of 3 words draws nothing until the game writes one.
  iBitmapX* w = display_.CreateRLEBitmap(2, 1, 3, BFMT_RLE16);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(3, w->GetDataSize());
  EXPECT_EQ((std::vector<uint16_t>{0, 0, 0}), StreamWords(w));
  EXPECT_EQ(0, display_.DrawRLE(1, 1, w, dst));
  EXPECT_EQ(before, Stored16(dst));
  // An op word has its count in the high byte and its kind in the low byte: 0x0211 is a run of 2
  // taking one pixel word, and 0x0031 ends the row. Drawn at (1, 1), the run covers x 1 and 2 and
  // leaves x 3 alone.
  const uint16_t stream[3] = {0x0211, 0x4321, 0x0031};
  memcpy(w->GetBuffer(), stream, sizeof stream);
  display_.DrawRLE(1, 1, w, dst);
  EXPECT_EQ(0x4321, dst->GetPixel(1, 1));
  EXPECT_EQ(0x4321, dst->GetPixel(2, 1));
  EXPECT_EQ(0x1234, dst->GetPixel(3, 1));
}

// The count of owned bitmaps is compared afterwards, so a refusal must also leave nothing behind
// in the display's list.
TEST_P(RleSprites, CreateRLEBitmapRefusesWhatItCannotHold) {
  const size_t before = display_.OwnedBitmaps().size();
  // A pixel format over a stream buffer would be read as pixels it lacks.
  EXPECT_EQ(nullptr, display_.CreateRLEBitmap(16, 16, 4, BFMT_BUFFER16));
  EXPECT_EQ(nullptr, display_.CreateRLEBitmap(16, 16, 4, BFMT_BUFFER8));
  EXPECT_EQ(nullptr, display_.CreateRLEBitmap(16, 16, -1, BFMT_RLE16));
  EXPECT_EQ(before, display_.OwnedBitmaps().size());
  for (int format : {BFMT_RLE16, BFMT_RLE16_LITERAL, BFMT_RLE8, BFMT_RLE8_LITERAL})
    EXPECT_NE(nullptr, display_.CreateRLEBitmap(1, 1, 2, format)) << format;
}

// ---- RLE16 files -----------------------------------------------------------------------

// 10 x 2: row 0 literal 2 (red, green), skip 8; row 1 run 10 (blue). In 565.
const std::vector<uint16_t> kFileStream = {0x0221, 0xF800, 0x07E0, 0x0841, 0x0031, 0x0A11, 0x001F, 0x0031};

TEST_P(RleSprites, LoadRLEReadsTheFileAndConvertsOnlyPixelWords) {
  // The data size of 8 counts op words and pixel words together. A reader has to walk the ops to
  // know which words are colours: in 0x0221, F800, 07E0 only the last two are.
  Write("ship.rle", Rle16File(10, 2, BFMT_RLE16_LITERAL, kFileStream));
  iBitmapX* b = display_.LoadRLE("ship.rle", nullptr);
  ASSERT_NE(nullptr, b);
  EXPECT_TRUE(Owns(display_, b));
  EXPECT_EQ(10, b->GetWidth());
  EXPECT_EQ(2, b->GetHeight());
  EXPECT_EQ(8, b->GetDataSize());
  EXPECT_EQ(BFMT_RLE16_LITERAL, b->GetFormat());  // the file's
  EXPECT_EQ(BTYPE_BITMAP, b->GetType());
  EXPECT_EQ(10, b->GetPitch());
  // On 565 the stream is the file's 16 bytes from offset 20; on 555 the
  // pixel words are converted and the op words stay.
  const std::vector<uint16_t> want = {0x0221, Red(), Green(), 0x0841, 0x0031, 0x0A11, kBlue, 0x0031};
  EXPECT_EQ(want, StreamWords(b));
}

TEST_P(RleSprites, AFileDrawsTheSamePictureOnBothFormats) {
  Write("ship.rle", Rle16File(10, 2, BFMT_RLE16, kFileStream));
  iBitmapX* b = display_.LoadRLE("ship.rle", nullptr);
  ASSERT_NE(nullptr, b);
  iBitmapX* dst = MakeFilled16(display_, 12, 3, 0x0421);
  EXPECT_EQ(0, display_.DrawRLE(1, 1, b, dst));
  // The sprite lands at (1, 1) in an image 12 wide, so its first row starts at index 13 and its
  // second at 25. The skip of 8 leaves x 3 to 10 of the first row as background.
  std::vector<uint16_t> want(12 * 3, 0x0421);
  want[12 + 1] = Red();
  want[12 + 2] = Green();
  for (int x = 1; x <= 10; ++x) want[24 + x] = kBlue;
  EXPECT_EQ(want, zelk::test::Image16(dst));
}

// The file is just the 20-byte header. A zero size is valid, and callers still get a buffer
// pointer that is not null.
TEST_P(RleSprites, AnEmptyStreamLoads) {
  Write("none.rle", Rle16File(0, 0, BFMT_RLE16, {}));
  iBitmapX* b = display_.LoadRLE("none.rle", nullptr);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(0, b->GetDataSize());
  EXPECT_NE(nullptr, b->GetBuffer());
}

// ---- RLE8 files ------------------------------------------------------------------------

// 3 x 1: literal 3 of indices 2, 1, 0.
const std::vector<uint8_t> kIndices = {0x21, 3, 2, 1, 0, 0x31, 0};

TEST_P(RleSprites, LoadRLE8ReadsThePaletteInTheDisplaysFormat) {
  // The three colours take 6 bytes, which puts the stream at 28 + 6 = 34. Its 7 bytes are an odd
  // length, so a reader that rounds to words would show up in the data size or the bytes.
  Write("p.rle8", Rle8File(3, 1, 7, BFMT_RLE8_LITERAL, 1, 3, {0xF800, 0x07E0, 0x001F}, kIndices));
  const size_t palettes = display_.OwnedPalettes().size();
  iBitmapX* b = display_.LoadRLE8("p.rle8", nullptr);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(3, b->GetWidth());
  EXPECT_EQ(1, b->GetHeight());
  EXPECT_EQ(7, b->GetDataSize());
  EXPECT_EQ(BFMT_RLE8_LITERAL, b->GetFormat());
  EXPECT_EQ(kIndices, StreamBytes(b));  // from offset 34
  tagPalette* p = b->GetPalette();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(palettes + 1, display_.OwnedPalettes().size());
  // The loaded palette is also registered with the display, as the last one in its list.
  EXPECT_EQ(p, display_.OwnedPalettes().back());
  EXPECT_EQ(3, p->count);
  EXPECT_EQ(Red(), p->colors[0]);
  EXPECT_EQ(Green(), p->colors[1]);
  EXPECT_EQ(kBlue, p->colors[2]);
  // Entries past the file's count are zero, so an index beyond it draws colour 0 and not leftover
  // memory.
  for (int i = 3; i < 256; ++i) EXPECT_EQ(0, p->colors[i]) << i;
  // Drawn with that palette: blue, green, red.
  iBitmapX* dst = MakeFilled16(display_, 4, 1, 0x0421);
  EXPECT_EQ(0, display_.DrawRLE8(0, 0, b, dst, p));
  // The indices are 2, 1, 0, so the colours come out in reverse palette order. The fourth pixel
  // lies past the sprite and keeps the background.
  EXPECT_EQ((std::vector<uint16_t>{kBlue, Green(), Red(), 0x0421}), zelk::test::Image16(dst));
}

TEST_P(RleSprites, LoadRLE8WithoutAPaletteFlagReadsTheStreamAtOffset28) {
  // Only a flag of exactly 1 means a palette. Were 2 or -1 treated as true, the count of 77 would
  // claim 154 bytes of colours that the file does not have.
  for (int32_t flag : {0, 2, -1}) {
    // The count is ignored, whatever it holds.
    Write("n.rle8", Rle8File(3, 1, 7, BFMT_RLE8, flag, 77, {}, kIndices));
    // Taken again on each pass, to show that loading without a palette adds none to the display.
    const size_t palettes = display_.OwnedPalettes().size();
    iBitmapX* b = display_.LoadRLE8("n.rle8", nullptr);
    ASSERT_NE(nullptr, b) << flag;
    EXPECT_EQ(nullptr, b->GetPalette());
    EXPECT_EQ(kIndices, StreamBytes(b));
    EXPECT_EQ(palettes, display_.OwnedPalettes().size());
  }
  // Flag 1 with no colours: an empty palette, the stream at offset 28.
  Write("z.rle8", Rle8File(3, 1, 7, BFMT_RLE8, 1, 0, {}, kIndices));
  iBitmapX* b = display_.LoadRLE8("z.rle8", nullptr);
  ASSERT_NE(nullptr, b);
  ASSERT_NE(nullptr, b->GetPalette());
  EXPECT_EQ(0, b->GetPalette()->count);
  EXPECT_EQ(kIndices, StreamBytes(b));
}

TEST_P(RleSprites, SavedStreamsReadBackAsTheyWere) {
  // Keyed bitmaps encoded by the library, saved by it and read back: the
  // same stream on either format, palette and all for 8 bits.
  std::mt19937 rng(GetParam());
  std::vector<uint16_t> px(13 * 5);
  // About two pixels in three are 0, the key, which gives the encoders skips to write. The rest
  // lie in 1 to 0x7FFF, so they are never the key by accident and keep the top bit clear, as 555
  // pixels need.
  for (uint16_t& p : px) p = rng() % 3 ? 0 : (uint16_t)(1 + rng() % 0x7FFF);
  tagPalette* palette = display_.CreatePalette(3);
  ASSERT_NE(nullptr, palette);
  palette->colors[1] = Red();
  palette->colors[2] = kBlue;
  std::vector<uint8_t> indices(px.size());
  // The remainder keeps each index below the palette's count of 3. A key pixel maps to index 0,
  // and so does any colour divisible by 3.
  for (size_t i = 0; i < px.size(); ++i) indices[i] = (uint8_t)(px[i] % 3);
  // Fresh bitmaps are made on each pass because compressing replaces the pixels with a stream,
  // which the other encoder could not start from.
  for (bool runs : {true, false}) {
    CBitmapX* b16 = MakeBitmap16(display_, 13, 5, px);
    CBitmapX* b8 = zelk::test::MakeBitmap8(display_, 13, 5, indices, palette);
    for (CBitmapX* b : {b16, b8}) {
      if (runs) {
        b->CompressRLE();
      } else {
        b->CompressRLELiteral();
      }
    }
    // One save method serves both depths, while reading back needs the matching loader. LoadRLE
    // converts pixel words from 565, so on a 555 display the streams can only match if saving
    // converted them to 565.
    b16->SaveRLE("s16.rle");
    b8->SaveRLE("s8.rle");
    iBitmapX* r16 = display_.LoadRLE("s16.rle", nullptr);
    iBitmapX* r8 = display_.LoadRLE8("s8.rle", nullptr);
    ASSERT_NE(nullptr, r16);
    ASSERT_NE(nullptr, r8);
    EXPECT_EQ(StreamWords(b16), StreamWords(r16)) << runs;
    EXPECT_EQ(b16->GetFormat(), r16->GetFormat());
    EXPECT_EQ(StreamBytes(b8), StreamBytes(r8)) << runs;
    ASSERT_NE(nullptr, r8->GetPalette());
    EXPECT_EQ(3, r8->GetPalette()->count);
    // Palette colours go through the same conversion as pixel words, so red is the entry that
    // would differ on 555 if either direction were left out.
    EXPECT_EQ(Red(), r8->GetPalette()->colors[1]);
    EXPECT_EQ(kBlue, r8->GetPalette()->colors[2]);
  }
}

// ---- what the readers refuse -----------------------------------------------------------

TEST_P(RleSprites, WrongMagicIsAFormatError) {
  // Both files are well formed and each is handed to the other reader, so they are refused for
  // being the wrong kind and not for damage.
  Write("a.rle8", Rle8File(3, 1, 7, BFMT_RLE8, 0, 0, {}, kIndices));
  Write("a.rle", Rle16File(10, 2, BFMT_RLE16, kFileStream));
  // A marker that is never dereferenced. It differs from null, so the check below proves that the
  // loader returned null and that the call did not end before assigning.
  iBitmapX* got = reinterpret_cast<iBitmapX*>(1);
  std::string box = FailedBoxOf([&] { got = display_.LoadRLE("a.rle8", nullptr); });
  EXPECT_EQ(nullptr, got);
  EXPECT_NE(std::string::npos, box.find(kFormatError)) << box;
  got = reinterpret_cast<iBitmapX*>(1);
  box = FailedBoxOf([&] { got = display_.LoadRLE8("a.rle", nullptr); });
  EXPECT_EQ(nullptr, got);
  EXPECT_NE(std::string::npos, box.find(kFormatError)) << box;
}

TEST_P(RleSprites, FilesThatDoNotHoldWhatTheirHeaderSaysAreFormatErrors) {
  // The intact files are 36 bytes (20 + 16) and 41 bytes (28 + 6 + 7); the cut cases are prefixes
  // of these.
  const std::string good16 = Rle16File(10, 2, BFMT_RLE16, kFileStream);
  const std::string good8 = Rle8File(3, 1, 7, BFMT_RLE8, 1, 3, {1, 2, 3}, kIndices);
  // Each case breaks one rule. The size 2^31 + 8 is there because doubling it in 32 bits wraps to
  // 16, exactly the bytes present, so the check must not rely on the wrapped product. The file
  // with 257 colours really holds them all, so it fails on the palette's limit of 256 and not for
  // being short. Cutting at 28 + 5 splits the third colour in half.
  struct Case {
    const char* what;
    bool eightBit;
    std::string bytes;
  } cases[] = {
      {"empty", false, ""},
      {"three bytes", false, good16.substr(0, 3)},
      {"a header cut short", false, good16.substr(0, 19)},
      {"one stream word short", false, good16.substr(0, good16.size() - 2)},
      {"an odd byte short", false, good16.substr(0, good16.size() - 1)},
      {"a data size past the bytes", false, Rle16File(10, 2, 9, BFMT_RLE16, kFileStream)},
      {"a huge data size", false, Rle16File(10, 2, 0x7FFFFFFF, BFMT_RLE16, kFileStream)},
      {"a negative data size", false, Rle16File(10, 2, -1, BFMT_RLE16, kFileStream)},
      {"a data size of 2^31 + 8", false, Rle16File(10, 2, 0x80000008LL, BFMT_RLE16, kFileStream)},
      {"a negative width", false, Rle16File(-10, 2, BFMT_RLE16, kFileStream)},
      {"a negative height", false, Rle16File(10, -2, BFMT_RLE16, kFileStream)},
      {"a pixel format", false, Rle16File(10, 2, BFMT_BUFFER16, kFileStream)},
      {"an 8-bit format", false, Rle16File(10, 2, BFMT_RLE8, kFileStream)},
      {"an RLE8 header cut short", true, good8.substr(0, 27)},
      {"colours cut short", true, good8.substr(0, 28 + 5)},
      {"the stream one byte short", true, good8.substr(0, good8.size() - 1)},
      {"257 colours", true, Rle8File(3, 1, 7, BFMT_RLE8, 1, 257, std::vector<uint16_t>(257, 1), kIndices)},
      {"a negative colour count", true, Rle8File(3, 1, 7, BFMT_RLE8, 1, -1, {}, kIndices)},
      {"a huge colour count", true, Rle8File(3, 1, 7, BFMT_RLE8, 1, 0x7FFFFFFF, {}, kIndices)},
      {"an RLE8 data size past the bytes", true, Rle8File(3, 1, 8, BFMT_RLE8, 0, 0, {}, kIndices)},
      {"a 16-bit format", true, Rle8File(3, 1, 7, BFMT_RLE16, 0, 0, {}, kIndices)},
  };
  for (const Case& k : cases) {
    Write("bad.rle", k.bytes);
    iBitmapX* got = reinterpret_cast<iBitmapX*>(1);
    // The error box is caught for each case separately, and the label in the messages tells which
    // of them failed.
    const std::string box = FailedBoxOf([&] {
      got = k.eightBit ? display_.LoadRLE8("bad.rle", nullptr) : display_.LoadRLE("bad.rle", nullptr);
    });
    EXPECT_EQ(nullptr, got) << k.what;
    EXPECT_NE(std::string::npos, box.find(kFormatError)) << k.what << ": " << box;
  }
}

TEST_P(RleSprites, PackageOrDiskNeverBoth) {
  // The same bytes go into the package under one name and onto the disk under another, so each
  // name exists in one place only and a fallback to the other place would be noticed.
  const std::string file = Rle16File(10, 2, BFMT_RLE16, kFileStream);
  ASSERT_TRUE(zelk::test::MakeZip("art.zip", {{"sprites/ship.rle", file, true}}));
  Write("disk.rle", file);
  std::unique_ptr<iFilePackage> pack(CreateFilePackage(C("art.zip")));
  ASSERT_NE(nullptr, pack);
  iBitmapX* b = display_.LoadRLE("sprites/ship.rle", pack.get());
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(8, b->GetDataSize());
  iBitmapX* got = reinterpret_cast<iBitmapX*>(1);
  // disk.rle is an RLE16 file given to the RLE8 reader, yet the expected message is the missing
  // entry: the lookup in the package fails before any content is read.
  std::string box = FailedBoxOf([&] { got = display_.LoadRLE8("disk.rle", pack.get()); });
  EXPECT_EQ(nullptr, got);
  EXPECT_NE(std::string::npos, box.find(zelk::test::MissingEntryText("disk.rle", pack->GetPackageName()))) << box;
  got = reinterpret_cast<iBitmapX*>(1);
  // Without a package the name is a disk path, and the entry inside the zip does not count.
  box = FailedBoxOf([&] { got = display_.LoadRLE("sprites/ship.rle", nullptr); });
  EXPECT_EQ(nullptr, got);
  EXPECT_NE(std::string::npos, box.find(zelk::test::MissingFileText("sprites/ship.rle"))) << box;
}

// ---- the draws -------------------------------------------------------------------------

TEST_P(RleSprites, EachOperationDrawsItsKindOnly) {
  iBitmapX* dst = MakeFilled16(display_, 8, 2, 0x0421);
  const std::vector<uint16_t> before = Stored16(dst);
  tagPalette palette{};
  palette.count = 256;
  iBitmapX* pixels = MakeFilled16(display_, 2, 1, 0x7777);
  iBitmapX* rle16 = Stream16(display_, 2, 1, BFMT_RLE16, {0x0211, 0x7777, 0x0031});
  // In RLE8 the kind and the count are separate bytes: 0x11, 2, 9 is a run of two pixels of index
  // 9, and 0x31, 0 ends the row.
  iBitmapX* rle8 = Stream8(display_, 2, 1, BFMT_RLE8, {0x11, 2, 9, 0x31, 0});
  iBitmapX* rle8lit = Stream8(display_, 2, 1, BFMT_RLE8_LITERAL, {0x21, 2, 9, 9, 0x31, 0});
  // The draw runs while the arguments are evaluated, so the comparison sees its effect. A refused
  // draw returns 0 just like a successful one, which is why the destination must be compared as
  // well. It is never reset, so one stray write would fail the later checks too.
  auto nothing = [&](const char* what, int result) {
    EXPECT_EQ(0, result) << what;
    EXPECT_EQ(before, Stored16(dst)) << what;
  };
  for (int x : {0, -1}) {  // inside, and across the left edge
    nothing("a pixel bitmap to DrawRLE", display_.DrawRLE(x, 0, pixels, dst));
    nothing("an RLE8 stream to DrawRLE", display_.DrawRLE(x, 0, rle8, dst));
    nothing("an RLE8 stream to DrawRLEAlpha", display_.DrawRLEAlpha(x, 0, rle8lit, dst, 16));
    nothing("an RLE16 stream to DrawRLE8", display_.DrawRLE8(x, 0, rle16, dst, &palette));
    nothing("a pixel bitmap to DrawRLE8Alpha", display_.DrawRLE8Alpha(x, 0, pixels, dst, &palette, 16));
    nothing("no palette", display_.DrawRLE8(x, 0, rle8, dst, nullptr));
    nothing("no palette, alpha", display_.DrawRLE8Alpha(x, 0, rle8, dst, nullptr, 16));
    nothing("no source", display_.DrawRLE(x, 0, nullptr, dst));
    nothing("no source, 8-bit", display_.DrawRLE8(x, 0, nullptr, dst, &palette));
    nothing("a stream as the destination", display_.DrawRLE(x, 0, rle16, rle16));
    nothing("no destination", display_.DrawRLEAlpha(x, 0, rle16, nullptr, 16));
  }
  // The palette passed, not the bitmap's own.
  tagPalette own{};
  // Index 9 has a different colour in each palette, so the pixels read back show which one was
  // used.
  own.colors[9] = 0x1111;
  rle8->SetPalette(&own);
  palette.colors[9] = 0x001F;
  EXPECT_EQ(0, display_.DrawRLE8(0, 0, rle8, dst, &palette));
  EXPECT_EQ(0x001F, dst->GetPixel(0, 0));
  EXPECT_EQ(0x001F, dst->GetPixel(1, 0));
  // The literal of two covers x 5 and 6 on the second row; the second of them is read.
  EXPECT_EQ(0, display_.DrawRLE8(5, 1, rle8lit, dst, &palette));
  EXPECT_EQ(0x001F, dst->GetPixel(6, 1));
}

TEST_P(RleSprites, TheLiteralFormatIsDrawnWithSoftEndsAndTheRunFormatWithout) {
  // Half is white blended evenly with the black ground, each channel rounded down: on 565, 31, 63,
  // 31 become 15, 31, 15, which packs to 0x7BEF.
  const uint16_t white = Is565() ? 0xFFFF : 0x7FFF, half = Is565() ? 0x7BEF : 0x3DEF;
  // Both bitmaps carry this same literal of 3, so only the format tag can account for a difference
  // in the result.
  const std::vector<uint16_t> s = {0x0321, white, white, white, 0x0031};
  iBitmapX* lit = Stream16(display_, 3, 1, BFMT_RLE16_LITERAL, s);
  iBitmapX* runs = Stream16(display_, 3, 1, BFMT_RLE16, s);
  for (int x : {0, -1}) {
    iBitmapX* a = MakeFilled16(display_, 4, 1, 0);
    iBitmapX* b = MakeFilled16(display_, 4, 1, 0);
    display_.DrawRLE(x, 0, lit, a);
    display_.DrawRLE(x, 0, runs, b);
    // The soft pixels are the literal's own first and last, not the first and last visible. At x
    // -1 the soft first pixel is cut off, the middle one shows at full white on the edge, and only
    // the last is halved.
    const std::vector<uint16_t> soft = x == 0 ? std::vector<uint16_t>{half, white, half, 0}
                                              : std::vector<uint16_t>{white, half, 0, 0};
    const std::vector<uint16_t> plain = x == 0 ? std::vector<uint16_t>{white, white, white, 0}
                                               : std::vector<uint16_t>{white, white, 0, 0};
    EXPECT_EQ(soft, zelk::test::Image16(a)) << x;
    EXPECT_EQ(plain, zelk::test::Image16(b)) << x;
  }
}

TEST_P(RleSprites, WorkersCalledDirectlyStayInsideTheDestination) {
  // The unclipped workers, given a sprite that is not wholly inside, draw it clipped.
  iBitmapX* wide = Stream16(display_, 10, 1, BFMT_RLE16, {0x0A11, 0x5555, 0x0031});
  // Drawn from x -2, the run of 10 spans -2 to 7, so two pixels fall off on either side of the
  // 6-wide bitmap. Its rows are stored 8 words apart, and the 0xBEEF in the two spare words shows
  // any write past the right edge.
  iBitmapX* dst = MakeBitmap16(display_, 6, 2, std::vector<uint16_t>(12, 0x0421), 0xBEEF);
  EXPECT_EQ(0, display_.DrawRLENoClip(-2, 1, wide, dst));
  // Both workers cover the same six pixels with the same colour, so one expected picture serves
  // for both.
  EXPECT_EQ(0, display_.DrawRLEAlphaNoClip(-2, 1, wide, dst, 32));
  EXPECT_EQ((std::vector<uint16_t>{0x0421, 0x0421, 0x0421, 0x0421, 0x0421, 0x0421, 0xBEEF, 0xBEEF,
                                   0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0xBEEF, 0xBEEF}),
            Stored16(dst));
}

// Random keyed bitmaps, encoded by the library, drawn at places inside and
// across every edge: the run-length draws give exactly the pixels of the
// keyed copy and the constant-alpha blit of the bitmap itself.
TEST_P(RleSprites, EncodedSpritesDrawAsTheirBitmapsBlit) {
  // Seeded with the format, so a failing round repeats exactly on the next run.
  std::mt19937 rng(GetParam());
  // For a 40 x 24 destination. At -100 the sprite is wholly outside, since it is at most 23 wide;
  // at (35, 20) it crosses the right edge from width 6 and the bottom from height 5.
  const int places[][2] = {{3, 2}, {-5, 4}, {30, -3}, {35, 20}, {-3, -2}, {-100, 0}, {0, 0}};
  for (int round = 0; round < 12; ++round) {
    const int w = 1 + (int)(rng() % 23), h = 1 + (int)(rng() % 9);
    std::vector<uint16_t> px((size_t)w * h);
    for (uint16_t& p : px) {
      const uint32_t r = rng();
      // A third of the pixels are the key, a third one fixed colour so that runs longer than one
      // turn up, and a third random in 1 to 0x7FFF, never 0. The shift takes the colour from other
      // bits than the ones that chose the case.
      p = r % 3 == 0 ? 0 : r % 3 == 1 ? 0x2345 : (uint16_t)(1 + (r >> 8) % 0x7FFF);
    }
    // Compressing works in place, so each encoder gets its own copy and the original stays as
    // pixels for the blits to draw from.
    iBitmapX* original = MakeBitmap16(display_, w, h, px);
    iBitmapX* runs = MakeBitmap16(display_, w, h, px);
    iBitmapX* literals = MakeBitmap16(display_, w, h, px);
    runs->CompressRLE();
    literals->CompressRLELiteral();
    ASSERT_EQ(BFMT_RLE16, runs->GetFormat());
    ASSERT_EQ(BFMT_RLE16_LITERAL, literals->GetFormat());
    // From 0 to 32 inclusive, so both ends of the range can come up.
    const int alpha = (int)(rng() % 33);
    for (const auto& at : places) {
      std::vector<uint16_t> ground(40 * 24);
      for (uint16_t& p : ground) p = (uint16_t)rng();
      // Each pair sets a run-length draw against the blit it must equal. The literal sprite
      // appears only in the alpha draws, because plain DrawRLE softens the ends of its literals
      // and would not match a keyed copy. The lambdas capture by reference, which holds because
      // they are used within the same pass.
      struct Pair {
        const char* what;
        std::function<void(iBitmapX*)> rle, blit;
      } pairs[] = {
          {"copy", [&](iBitmapX* d) { display_.DrawRLE(at[0], at[1], runs, d); },
           [&](iBitmapX* d) { display_.BltMMX(at[0], at[1], original, d, true); }},
          {"alpha", [&](iBitmapX* d) { display_.DrawRLEAlpha(at[0], at[1], runs, d, alpha); },
           [&](iBitmapX* d) { display_.BltAlpha(at[0], at[1], original, d, alpha); }},
          {"literal alpha", [&](iBitmapX* d) { display_.DrawRLEAlpha(at[0], at[1], literals, d, alpha); },
           [&](iBitmapX* d) { display_.BltAlphaMMX(at[0], at[1], original, d, alpha); }},
          {"frame", [&](iBitmapX* d) { display_.DrawFrameRLEAlpha(at[0], at[1], literals, d, alpha); },
           [&](iBitmapX* d) { display_.BltAlpha(at[0], at[1], original, d, alpha); }},
      };
      for (const Pair& p : pairs) {
        // Both targets start from the same random ground, and the comparison takes in the 0xBEEF
        // padding, so a write outside the visible width fails too.
        iBitmapX* a = MakeBitmap16(display_, 40, 24, ground, 0xBEEF);
        iBitmapX* b = MakeBitmap16(display_, 40, 24, ground, 0xBEEF);
        p.rle(a);
        p.blit(b);
        ASSERT_EQ(Stored16(b), Stored16(a)) << p.what << " round " << round << " at " << at[0] << "," << at[1];
        // The display owns each bitmap it makes. Without this, the 12 rounds, 7 places and 4 pairs
        // would leave 672 of them until the test ends.
        display_.RemoveBitmap(a);
        display_.RemoveBitmap(b);
      }
    }
  }
}

}  // namespace
