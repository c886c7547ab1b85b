// The display's readers of the engine's own files, natively and under Wine,
// on displays in memory of both pixel formats: packages, palettes and 8-bit
// BMP files worked by hand and read from the disk or a zip package; round
// trips through the savers; and files that must be refused, each with its
// report, nothing left half-made in the display's lists.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/core/image_files.h"
#include "tests/core/zip_maker.h"
#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::Bmp;
using zelk::test::AsFailed;
using zelk::test::ExpectNoReport;
using zelk::test::FailedBoxOf;
using zelk::test::Image16;
using zelk::test::MakeBitmap16;
using zelk::test::Stored16;
using zelk::test::TempDir;

namespace {

using Words = std::vector<uint16_t>;

// LoadAnimation, LoadPalette and the BMP loaders are called with a char* name, so literals go
// through this cast. Writing through the result would be undefined behaviour.
char* C(const char* s) { return const_cast<char*>(s); }

// Two bytes a word, so word n of a package starts at byte 2n: 38 words make the 76 bytes that one
// of the broken cases cuts to 75.
std::string FromWords(const Words& words) {
  std::string s;
  for (uint16_t w : words) zelk::test::Put16(s, w);
  return s;
}

// Binary mode keeps a byte 0x0A from growing into two on Windows. Opening truncates, so a name can
// be reused for a shorter file, and the stream closes on return, before a loader opens the file.
void Write(const char* name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

const std::string kBadFormat = "Read File Fromat Error!";
// kBadFormat goes with a null result. This one is reported for a package that is still read and
// returned.
const std::string kBadRecord = "Animation Package Data Error!";
// "错误的读取256色位图！"
const std::string kNotEightBit = "\xb4\xed\xce\xf3\xb5\xc4\xb6\xc1\xc8\xa1" "256\xc9\xab\xce\xbb\xcd\xbc\xa3\xa1";

// Colours in the files (565) and in each display: red, green, blue, and
// 8, 4, 8 (565: 1 << 11 | 1 << 5 | 1; 555: 1 << 10 | 0 | 1).
struct Format {
  int32_t code;
  // The values a pixel has once loaded into the display. The k565 row is also what the packages
  // store, so on the 555 display the expected values differ from the file's.
  uint16_t red, green, blue, dim;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Format.
// Without it a parameter is printed as raw bytes.
void PrintTo(const Format& f, std::ostream* os) { *os << std::hex << f.code; }
const Format k565 = {0x565, 0xF800, 0x07E0, 0x001F, 0x0821};
// dim tells the two conversions apart by its green of 4: 4 >> 2 leaves 1 in the six bits of 565,
// while 4 >> 3 leaves 0 in the five bits of 555.
const Format k555 = {0x555, 0x7C00, 0x03E0, 0x001F, 0x0401};

// A package of two frames, 4 x 1 at (5, 65535) and 2 x 2 at (0, 7), laid
// out by hand: records at words 6 and 20.
Words TwoFrames() {
  // Words 0 and 1 are the magic and the frame count, then come two words of table for each frame.
  // A record is ten words: kind 0x30 at +0, width, height and pad at +1 to +3, the word index of
  // the pixels at +5, the offsets at +6 and +7. The pixels fill words 16 to 19 and 30 to 37 (two
  // rows of 2 + 2 pad), and word 38 is spare. Other tests patch and cut this by index, so adding
  // or moving a word changes what they break.
  return {0x0101, 2,      6,      0,      20,     0,
          0x30,   4,      1,      0,      0,      16,     5, 0xFFFF, 0, 0,
          0xF800, 0x07E0, 0x001F, 0x0821,
          0x30,   2,      2,      2,      0,      30,     0, 7,      0, 0,
          0x001F, 0xF800, 0x1234, 0x1234, 0x07E0, 0x0821, 0x1234, 0x1234,
          0};
}

// GoogleTest builds a new fixture for each test and format, so the counts of owned bitmaps and
// palettes are not carried over from another test. A test can therefore expect exact totals, such
// as 0 after a refused file.
class Readers : public ::testing::TestWithParam<Format> {
 protected:
  Readers() : d(64, 64, GetParam().code) {}
  const Format& F() const { return GetParam(); }
  size_t Bitmaps() const { return d.OwnedBitmaps().size(); }
  size_t Palettes() const { return d.OwnedPalettes().size(); }
  // Declared before the display, so it is destroyed after it: the folder outlives the display that
  // read from it.
  TempDir dir;
  CDisplay d;
};

// The suffix must be unique within the suite. A code other than 0x565 is named "555", so a third
// format needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Displays, Readers, ::testing::Values(k565, k555),
                         [](const ::testing::TestParamInfo<Format>& i) { return i.param.code == 0x565 ? "565" : "555"; });

// ---- animation packages -----------------------------------------------------------

TEST_P(Readers, PackageOfSeveralFramesIsAnAnimationInTableOrder) {
  Write("two.pak", FromWords(TwoFrames()));
  iBitmapX* got = d.LoadAnimation(C("two.pak"), nullptr);
  ASSERT_NE(nullptr, got);
  EXPECT_EQ(BTYPE_ANIMATION, got->GetType());
  auto* anim = dynamic_cast<CAnimation*>(got);
  ASSERT_NE(nullptr, anim);
  ASSERT_EQ(2, anim->GetFrameCount());
  EXPECT_TRUE(anim->IsFirstFrame());
  EXPECT_TRUE(anim->IsPlaying());
  // Frames() keeps the order of the table: the front frame is the record at word 6, the back one
  // the record at word 20.
  const tagAnimationFrame* f0 = anim->Frames().front();
  const tagAnimationFrame* f1 = anim->Frames().back();
  EXPECT_EQ(5, f0->offsetX);
  EXPECT_EQ(65535, f0->offsetY);  // unsigned as stored, not -1
  EXPECT_EQ(0, f1->offsetX);
  EXPECT_EQ(7, f1->offsetY);
  EXPECT_EQ((Words{F().red, F().green, F().blue, F().dim}), Stored16(f0->bitmap));
  // A frame of width 2 reads 4 words a row, its pad words converted too.
  const uint16_t pad = d.ConvertColor565(0x1234);
  EXPECT_EQ((Words{F().blue, F().red, pad, pad, F().green, F().dim, pad, pad}), Stored16(f1->bitmap));
  EXPECT_EQ(3u, Bitmaps());  // both frames and the animation
}

// The record fills words 10 to 19, so pixels taken from right after it would begin with 0xDEAD,
// 0xBEEF. Width 3 with pad 1 takes words 22 to 25. The words 0xAAAA and 0xBBBB, beside the two
// indexes, and the 9s in the offset fields must not affect a single frame.
TEST_P(Readers, OneFramePackageIsAPlainBitmapFromWordIndexFive) {
  // The record at word 10 says its pixels are at word 22 (not right after
  // its header): the reader goes where it says.
  Words w = {0x0101, 1, 10, 0xAAAA, 0, 0, 0, 0, 0, 0,
             0x30,   3, 1,  1,      0xBBBB, 22, 9, 9, 0, 0,
             0xDEAD, 0xBEEF, 0xF800, 0x001F, 0x07E0, 0, 0};
  Write("one.pak", FromWords(w));
  iBitmapX* got = d.LoadAnimation(C("one.pak"), nullptr);
  ASSERT_NE(nullptr, got);
  EXPECT_EQ(BTYPE_BITMAP, got->GetType());
  EXPECT_EQ(nullptr, dynamic_cast<CAnimation*>(got));
  EXPECT_EQ(3, got->GetWidth());
  EXPECT_EQ(1, got->GetHeight());
  EXPECT_EQ((Words{F().red, F().blue, F().green, 0}), Stored16(got));
}

TEST_P(Readers, PackageFromAZipPackageOnlyWhenOneIsGiven) {
  ASSERT_TRUE(zelk::test::MakeZip("a.zip", {{"anim/two.pak", FromWords(TwoFrames()), true}}));
  iFilePackage* zip = CreateFilePackage("a.zip");
  ASSERT_NE(nullptr, zip);
  // The entry is named by its path inside the zip, folder included. The same path with no package
  // is a path on the disk, where the last check expects it to be missing.
  iBitmapX* got = d.LoadAnimation(C("anim/two.pak"), zip);
  ASSERT_NE(nullptr, got);
  EXPECT_EQ(2, got->GetFrameCount());
  // Not on the disk, and a disk file is not looked for in the package.
  Write("disk.pak", FromWords(TwoFrames()));
  iBitmapX* missing = nullptr;
  std::string box = FailedBoxOf([&] { missing = d.LoadAnimation(C("disk.pak"), zip); });
  EXPECT_EQ(nullptr, missing);
  EXPECT_NE(std::string::npos, box.find(zelk::test::MissingEntryText("disk.pak", "a.zip"))) << box;
  box = FailedBoxOf([&] { missing = d.LoadAnimation(C("anim/two.pak"), nullptr); });
  EXPECT_EQ(nullptr, missing);
  EXPECT_NE(std::string::npos, box.find(zelk::test::MissingFileText("anim/two.pak"))) << box;
  delete zip;
}

TEST_P(Readers, BrokenPackagesAreRefusedWithNothingLeftBehind) {
  // Takes the words by value, as cut does, so each case starts from an undamaged package and has
  // one thing wrong with it.
  auto with = [](Words w, size_t at, uint16_t v) {
    w[at] = v;
    return w;
  };
  auto cut = [](Words w, size_t words) {
    w.resize(words);
    return w;
  };
  const Words good = TwoFrames();
  // A package of 21 words with its record at word 10. Word 15 is the record's pixel index, 0xFFF0
  // = 65520, far past the end.
  Words onePastEnd = {0x0101, 1, 10, 0, 0, 0, 0, 0, 0, 0, 0x30, 3, 1, 1, 0, 0xFFF0, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Word 5 is the high half of the second table entry, so 0xFFFF there makes the index 0xFFFF0014.
  // Cut at 25, the file ends inside the second record (words 20 to 29); cut at 37, it loses the
  // last pixel. Word 23 is that record's pad, which must be 2 for width 2. In the last case the
  // record at word 15 would run to word 24 of 21. Its kind word is then 0xFFF0, yet the format
  // report is expected, so the bounds must be checked before the kind.
  const Case cases[] = {
      {"empty", ""},
      {"one byte", std::string(1, '\x01')},
      {"magic 0x0100", FromWords(with(good, 0, 0x0100))},
      {"magic 0x0201", FromWords(with(good, 0, 0x0201))},
      {"no frame count", FromWords({0x0101})},
      {"0 frames", FromWords({0x0101, 0, 0})},
      {"table past the end", FromWords({0x0101, 2, 6, 0})},
      {"record index past the end", FromWords(with(good, 5, 0xFFFF))},
      {"record past the end", FromWords(cut(good, 25))},
      {"pixels past the end", FromWords(cut(good, 37))},
      {"odd byte short of the last pixel", FromWords(cut(good, 38)).substr(0, 75)},
      {"stored pad unlike its width's", FromWords(with(good, 23, 1))},
      {"one frame, pixels past the end", FromWords(onePastEnd)},
      {"one frame, record past the end", FromWords(with(onePastEnd, 2, 15))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("bad.pak", c.bytes);
    // Starts as a value that is neither null nor a real bitmap, so the null expected below has to
    // come from the loader.
    iBitmapX* got = reinterpret_cast<iBitmapX*>(1);
    EXPECT_EQ(AsFailed(kBadFormat), FailedBoxOf([&] { got = d.LoadAnimation(C("bad.pak"), nullptr); }));
    EXPECT_EQ(nullptr, got);
    EXPECT_EQ(0u, Bitmaps());
  }
}

TEST_P(Readers, OneFrameOfAnotherKindIsNullWithoutAWord) {
  // Apart from its kind, 0x35, the package is well formed: 1 x 1 with pad 3 and pixels in words 20
  // to 23 of 27. The kind alone leads to the null.
  Words w = {0x0101, 1, 10, 0, 0, 0, 0, 0, 0, 0, 0x35, 1, 1, 3, 0, 20, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0};
  Write("alpha.pak", FromWords(w));
  iBitmapX* got = reinterpret_cast<iBitmapX*>(1);
  ExpectNoReport([&] { got = d.LoadAnimation(C("alpha.pak"), nullptr); });
  EXPECT_EQ(nullptr, got);
  EXPECT_EQ(0u, Bitmaps());
}

TEST_P(Readers, AFrameOfAnotherKindAmongSeveralIsReportedAndReadAllTheSame) {
  Words w = TwoFrames();
  // Word 20 is the kind of the second record. A single frame of another kind gives null in
  // silence; here the report is raised and both frames still load, so a report does not imply a
  // null result.
  w[20] = 0x31;
  Write("odd.pak", FromWords(w));
  iBitmapX* got = nullptr;
  EXPECT_EQ(AsFailed(kBadRecord), FailedBoxOf([&] { got = d.LoadAnimation(C("odd.pak"), nullptr); }));
  ASSERT_NE(nullptr, got);
  EXPECT_EQ(2, got->GetFrameCount());
}

// ---- round trips through the savers ----------------------------------------------------

TEST_P(Readers, SavedBitmapAndAnimationComeBackWithTheirPixelsAndOffsets) {
  CBitmapX* one = MakeBitmap16(d, 3, 2, {F().red, F().green, F().blue, F().dim, 0, F().red});
  one->SaveAnimation("one.pak");
  iBitmapX* back = d.LoadAnimation(C("one.pak"), nullptr);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(BTYPE_BITMAP, back->GetType());
  EXPECT_EQ(Stored16(one), Stored16(back));

  // The animation goes on the display's list and is given its owner by hand, which the loaders do
  // for what they return. The test does not delete it.
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->SetOwner(&d);
  // The widths 5, 1 and 4 need pads of 3, 3 and 0, so frames with and without pad words go through
  // one file, and 0xFFFF checks that a large offset stays unsigned.
  anim->AppendFrame(MakeBitmap16(d, 5, 1, {F().red, F().red, F().green, F().blue, F().dim}), 3, 4);
  anim->AppendFrame(MakeBitmap16(d, 1, 3, {F().dim, F().blue, F().green}), 0xFFFF, 0);
  anim->AppendFrame(MakeBitmap16(d, 4, 1, {0, 1, 2, 3}), 0, 12);
  anim->FirstFrame();
  anim->SaveAnimation("three.pak");
  auto* again = dynamic_cast<CAnimation*>(d.LoadAnimation(C("three.pak"), nullptr));
  ASSERT_NE(nullptr, again);
  ASSERT_EQ(3, again->GetFrameCount());
  // Walks the source frames in step with the loaded ones. The count of 3 asserted above keeps it
  // from passing the end.
  auto in = anim->Frames().begin();
  for (const tagAnimationFrame* f : again->Frames()) {
    SCOPED_TRACE(f->offsetY);
    EXPECT_EQ((*in)->offsetX, f->offsetX);
    EXPECT_EQ((*in)->offsetY, f->offsetY);
    EXPECT_EQ((*in)->bitmap->GetWidth(), f->bitmap->GetWidth());
    EXPECT_EQ(Stored16((*in)->bitmap), Stored16(f->bitmap));
    ++in;
  }
}

TEST_P(Readers, SavedBmpReadsBackWithTheSamePixels) {
  // Row 1 is row 0 mirrored and row 2 matches neither, so an image read back upside down or
  // mirrored cannot pass.
  CBitmapX* b = MakeBitmap16(d, 5, 3, {F().red, F().green, F().blue, F().dim, 0,          //
                                       0, F().dim, F().blue, F().green, F().red,         //
                                       F().green, F().green, F().red, F().red, F().dim});
  b->SaveBMP("saved.bmp");
  iBitmapX* back = d.LoadBMP(C("saved.bmp"), nullptr);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(5, back->GetWidth());
  EXPECT_EQ(3, back->GetHeight());
  EXPECT_EQ(Image16(b), Image16(back));
}

TEST_P(Readers, SavedRunLengthFilesReadBackAsTheyWereOnEitherDisplay) {
  // The ship's own stream words: op words stay as they are on a 555 display too.
  const Words stream = {RLE_LITERAL | 2 << 8, F().red, F().dim, RLE_RUN | 2 << 8, F().blue, RLE_SKIP | 1 << 8,
                        RLE_END_ROW};
  auto* b16 = new CBitmapX;
  d.AddBitmap(b16);
  b16->SetOwner(&d);
  b16->SetWidth(5);
  b16->SetHeight(1);
  b16->SetFormat(BFMT_RLE16_LITERAL);
  // The data size counts words for this format, 7 here, while Allocate takes bytes, 14. For the
  // 8-bit bitmap below both are the same 8 bytes.
  b16->SetDataSize(static_cast<int>(stream.size()));
  auto* words = static_cast<uint16_t*>(CBitmapX::Allocate(stream.size() * 2));
  std::copy(stream.begin(), stream.end(), words);
  b16->SetBuffer(words);
  b16->SaveRLE("ship.rle");
  iBitmapX* back16 = d.LoadRLE("ship.rle", nullptr);
  ASSERT_NE(nullptr, back16);
  EXPECT_EQ(BFMT_RLE16_LITERAL, back16->GetFormat());
  EXPECT_EQ(5, back16->GetWidth());
  EXPECT_EQ(stream, zelk::test::StreamWords(back16));

  // In the 8-bit stream the kind and the count are a byte each: two literal indices, 1 and 2, then
  // a skip of one cover the width of 3.
  const std::vector<uint8_t> bytes = {RLE_LITERAL, 2, 1, 2, RLE_SKIP, 1, RLE_END_ROW, 0};
  tagPalette* palette = d.CreatePalette(3);
  // The colours are set in the display's own format, so saving and loading must bring back the
  // same values on a 565 and on a 555 display.
  palette->colors[0] = F().red, palette->colors[1] = F().green, palette->colors[2] = F().dim;
  auto* b8 = new CBitmapX;
  d.AddBitmap(b8);
  b8->SetOwner(&d);
  b8->SetWidth(3);
  b8->SetHeight(1);
  b8->SetFormat(BFMT_RLE8);
  b8->SetDataSize(static_cast<int>(bytes.size()));
  auto* indices = static_cast<uint8_t*>(CBitmapX::Allocate(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), indices);
  b8->SetBuffer(indices);
  b8->SetPalette(palette);
  b8->SaveRLE("ship.rle8");
  iBitmapX* back8 = d.LoadRLE8("ship.rle8", nullptr);
  ASSERT_NE(nullptr, back8);
  EXPECT_EQ(bytes, zelk::test::StreamBytes(back8));
  ASSERT_NE(nullptr, back8->GetPalette());
  EXPECT_EQ(3, back8->GetPalette()->count);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(palette->colors[i], back8->GetPalette()->colors[i]) << i;
}

// ---- palettes ------------------------------------------------------------------------------

TEST_P(Readers, CreatePaletteHoldsZerosAndRefusesCountsItCannotHold) {
  tagPalette* p = d.CreatePalette(16);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(16, p->count);
  // The array has 256 entries whatever the count, so an index past the count reads 0, not memory
  // outside the palette.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(0, p->colors[i]) << i;  // past the count too
  ASSERT_EQ(1u, Palettes());
  EXPECT_EQ(p, d.OwnedPalettes().front());
  EXPECT_NE(nullptr, d.CreatePalette(0));
  EXPECT_NE(nullptr, d.CreatePalette(256));
  EXPECT_EQ(nullptr, d.CreatePalette(-1));
  EXPECT_EQ(nullptr, d.CreatePalette(257));
  // The palettes of 16, 0 and 256 entries. The two refused counts added nothing to the list.
  EXPECT_EQ(3u, Palettes());
}

TEST_P(Readers, PaletteFileGivesTheDisplaysColours) {
  std::string file(800, '\0');  // bytes after the 768th are ignored
  file[0] = '\xff';              // 255, 0, 0
  file[4] = '\xff';              // 0, 255, 0
  // Entry i starts at byte 3 * i, red first, so entry 255 is bytes 765 to 767. Its 8, 4, 8 must
  // become dim.
  file[765] = 8, file[766] = 4, file[767] = 8;
  Write("game.pal", file);
  tagPalette* p = d.LoadPalette(C("game.pal"), nullptr);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(256, p->count);
  EXPECT_EQ(F().red, p->colors[0]);
  EXPECT_EQ(F().green, p->colors[1]);
  EXPECT_EQ(0, p->colors[2]);
  EXPECT_EQ(F().dim, p->colors[255]);
  EXPECT_EQ(1u, Palettes());
}

TEST_P(Readers, PaletteFileShorterThan768BytesIsRefused) {
  // One byte short, so only the blue of entry 255 is missing, and still no partly filled palette
  // is returned or listed. Unlike a broken package, the file is refused without a report.
  Write("short.pal", std::string(767, '\x10'));
  tagPalette* p = reinterpret_cast<tagPalette*>(1);
  ExpectNoReport([&] { p = d.LoadPalette(C("short.pal"), nullptr); });
  EXPECT_EQ(nullptr, p);
  EXPECT_EQ(0u, Palettes());
}

// ---- 8-bit BMP files -----------------------------------------------------------------------

// 256 table entries: 0 red, 1 blue, 2 green, 3 as 8, 4, 8; the rest 0.
std::string Table() {
  // Four bytes an entry, in the order blue, green, red, reserved: byte 2 is the red of entry 0,
  // byte 4 the blue of entry 1, byte 9 the green of entry 2.
  std::string t(1024, '\0');
  t[2] = '\xff';
  t[4] = '\xff';
  t[9] = '\xff';
  t[12] = 8, t[13] = 4, t[14] = 8;
  return t;
}

// The file with another size in its information header's size field.
std::string HeaderSized(std::string file, uint32_t size) {
  // The size field follows the 14-byte file header, lowest byte first: 0xFFFFFFF0 is written as F0
  // FF FF FF. The rest of the file stays as it was, so the field no longer agrees with it.
  for (int i = 0; i < 4; ++i) file[14 + i] = static_cast<char>(size >> (8 * i));
  return file;
}

// An 8-bit BMP of width 3 whose information header is `headerSize` bytes:
// the 40 of the first header (biClrUsed 4), then what the longer headers
// hold in a BI_RGB file: no channel masks, the colour space "sRGB" and, in
// the 124-byte one, the rendering intent 4. The colour table holds four
// entries (those of Table()), then the bytes of two more: B, G, R = 248, 0,
// 248 and 0, 252, 0, then zeros; the rows start where 256 entries would end.
std::string ShortTableBmp(uint32_t headerSize, int32_t height, const std::string& rows) {
  // headerSize must be 40, 108 or 124. The blocks below add fixed amounts, so for another value
  // the size field and the header's real length would differ.
  std::string info;
  zelk::test::Put32(info, headerSize);
  zelk::test::Put32(info, 3);
  // A negative height means that the top row is stored first; -3 is written as 0xFFFFFFFD.
  zelk::test::Put32(info, static_cast<uint32_t>(height));
  zelk::test::Put16(info, 1);
  zelk::test::Put16(info, 8);
  zelk::test::Put32(info, 0);
  zelk::test::Put32(info, static_cast<uint32_t>(rows.size()));
  zelk::test::Put32(info, 2835);
  zelk::test::Put32(info, 2835);
  zelk::test::Put32(info, 4);  // biClrUsed
  zelk::test::Put32(info, 0);
  // 16 + 4 + 48 bytes bring the first 40 to 108.
  if (headerSize > 40) {
    info += std::string(16, '\0');           // red, green, blue and alpha masks
    zelk::test::Put32(info, 0x73524742);    // "sRGB"
    info += std::string(36 + 12, '\0');      // end points and gammas
  }
  // 4 + 12 more bytes make 124.
  if (headerSize > 108) {
    zelk::test::Put32(info, 4);  // intent
    info += std::string(12, '\0');  // profile data, size, reserved
  }
  // 16 bytes of Table() are its four entries. With the 8 bytes of the next two they make 24, and
  // zeros fill the rest up to 1024.
  std::string table = Table().substr(0, 16) + zelk::test::Bytes({0xF8, 0, 0xF8, 0, 0, 0xFC, 0, 0});
  table.resize(1024, '\0');
  std::string s = "BM";
  zelk::test::Put32(s, static_cast<uint32_t>(14 + info.size() + table.size() + rows.size()));
  zelk::test::Put32(s, 0);
  // bfOffBits, the start of the rows: 14 + 40 + 1024 = 1078 for the shortest header and 1162 for
  // the longest.
  zelk::test::Put32(s, static_cast<uint32_t>(14 + info.size() + table.size()));
  return s + info + table + rows;
}

TEST_P(Readers, Bmp256Of3x2IsBottomRowFirstWithFFPadsAndItsPalette) {
  // Stored rows of 4 bytes: the bottom row (1, 2, 3) first.
  Write("small.bmp", Bmp(3, 2, 8, Table(), zelk::test::Bytes({1, 2, 3, 0x55, 0, 1, 2, 0x66})));
  iBitmapX* b = d.LoadBMP256(C("small.bmp"), nullptr);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(BFMT_BUFFER8, b->GetFormat());
  EXPECT_EQ(BTYPE_BITMAP, b->GetType());
  EXPECT_EQ(3, b->GetWidth());
  EXPECT_EQ(2, b->GetHeight());
  EXPECT_EQ(4, b->GetPitch());
  EXPECT_FALSE(b->HasAlpha());
  const auto* px = static_cast<const uint8_t*>(b->GetBuffer());
  // The file's pad bytes are 0x55 and 0x66, so the 0xFF here shows that the reader fills the pad
  // itself instead of copying it.
  EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 0xFF, 1, 2, 3, 0xFF}), std::vector<uint8_t>(px, px + 8));
  tagPalette* p = b->GetPalette();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(256, p->count);
  EXPECT_EQ(F().red, p->colors[0]);
  EXPECT_EQ(F().blue, p->colors[1]);
  EXPECT_EQ(F().green, p->colors[2]);
  EXPECT_EQ(F().dim, p->colors[3]);
  EXPECT_EQ(0, p->colors[4]);
  ASSERT_EQ(1u, Bitmaps());
  ASSERT_EQ(1u, Palettes());
  EXPECT_EQ(b, d.OwnedBitmaps().front());
  EXPECT_EQ(p, d.OwnedPalettes().front());
}

TEST_P(Readers, Bmp256ColourTableFollowsAnInformationHeaderOfAnyLength) {
  // 40 bytes (the first header), 108 and 124 (the two that paint programs
  // write now): the table starts at byte 54, 122 or 138, and all 256 entries
  // are read from there, the table's own four and the bytes after them.
  for (uint32_t headerSize : {40u, 108u, 124u}) {
    SCOPED_TRACE(headerSize);
    const std::string file = ShortTableBmp(headerSize, 2, zelk::test::Bytes({1, 2, 3, 0x55, 0, 4, 5, 0x66}));
    // Checks the builder before the reader: 1086, 1154 and 1170 bytes for the three headers.
    ASSERT_EQ(14 + headerSize + 1024 + 8, file.size());
    Write("long.bmp", file);
    iBitmapX* b = d.LoadBMP256(C("long.bmp"), nullptr);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(3, b->GetWidth());
    EXPECT_EQ(2, b->GetHeight());
    const auto* px = static_cast<const uint8_t*>(b->GetBuffer());
    EXPECT_EQ((std::vector<uint8_t>{0, 4, 5, 0xFF, 1, 2, 3, 0xFF}), std::vector<uint8_t>(px, px + 8));
    tagPalette* p = b->GetPalette();
    ASSERT_NE(nullptr, p);
    // Entry 4 is 248, 0, 248, and 248 >> 3 is 31, so it equals full red and full blue together:
    // 0xF81F or 0x7C1F. Entry 5 has green 252, which is 63 in six bits and 31 in five, full green
    // in both formats.
    const std::vector<uint16_t> want = {F().red, F().blue, F().green, F().dim,
                                        static_cast<uint16_t>(F().red | F().blue), F().green, 0, 0};
    EXPECT_EQ(want, std::vector<uint16_t>(p->colors, p->colors + 8));
    EXPECT_EQ(0, p->colors[255]);
    // A bitmap and its palette are on separate lists and are removed separately. The palette
    // pointer was fetched earlier, since the bitmap cannot be asked for it after this call.
    d.RemoveBitmap(b);
    d.RemovePalette(p);
  }
  EXPECT_EQ(0u, Bitmaps());
  EXPECT_EQ(0u, Palettes());
}

TEST_P(Readers, Bmp256StoredTopDownIsTheBitmapOfItsBottomUpTwin) {
  // Rows (0, 1, 2), (3, 4, 5), (6, 7, 8) from the top: stored top first
  // under a negative height, bottom first under a positive one.
  const std::string top = zelk::test::Bytes({0, 1, 2, 0x11}), middle = zelk::test::Bytes({3, 4, 5, 0x22}),
                    bottom = zelk::test::Bytes({6, 7, 8, 0x33});
  for (uint32_t headerSize : {40u, 124u}) {
    SCOPED_TRACE(headerSize);
    // Both files hold the same picture. The sign of the height and the order of the rows change
    // together, so a reader that ignored the sign would return this one upside down.
    Write("down.bmp", ShortTableBmp(headerSize, -3, top + middle + bottom));
    Write("up.bmp", ShortTableBmp(headerSize, 3, bottom + middle + top));
    iBitmapX* down = d.LoadBMP256(C("down.bmp"), nullptr);
    iBitmapX* up = d.LoadBMP256(C("up.bmp"), nullptr);
    ASSERT_NE(nullptr, down);
    ASSERT_NE(nullptr, up);
    const std::vector<uint8_t> want = {0, 1, 2, 0xFF, 3, 4, 5, 0xFF, 6, 7, 8, 0xFF};
    for (iBitmapX* b : {down, up}) {
      EXPECT_EQ(BFMT_BUFFER8, b->GetFormat());
      EXPECT_EQ(3, b->GetWidth());
      EXPECT_EQ(3, b->GetHeight());
      EXPECT_EQ(4, b->GetPitch());
      const auto* px = static_cast<const uint8_t*>(b->GetBuffer());
      EXPECT_EQ(want, std::vector<uint8_t>(px, px + want.size()));
      ASSERT_NE(nullptr, b->GetPalette());
    }
    // Compares the whole structure, the count and all the entries, not just the colours that the
    // pixels use.
    EXPECT_EQ(0, memcmp(down->GetPalette(), up->GetPalette(), sizeof(tagPalette)));
    EXPECT_EQ(static_cast<uint16_t>(F().red | F().blue), down->GetPalette()->colors[4]);
    d.RemoveBitmap(down);
    d.RemoveBitmap(up);
  }
}

TEST_P(Readers, Bmp256OfAnotherDepthIsReportedAndLeavesNothing) {
  // A sound file of 24 bits a pixel. The wrong depth has a report of its own, while the damaged
  // files of the next test give null in silence.
  Write("rgb.bmp", Bmp(1, 1, 24, "", zelk::test::Bytes({1, 2, 3, 0})));
  iBitmapX* b = reinterpret_cast<iBitmapX*>(1);
  EXPECT_EQ(AsFailed(kNotEightBit), FailedBoxOf([&] { b = d.LoadBMP256(C("rgb.bmp"), nullptr); }));
  EXPECT_EQ(nullptr, b);
  EXPECT_EQ(0u, Bitmaps());
  EXPECT_EQ(0u, Palettes());
}

TEST_P(Readers, Bmp256FilesItCannotReadAreNullWithoutAWord) {
  const std::string rows = zelk::test::Bytes({1, 2, 3, 0, 0, 1, 2, 0});
  std::string farRows = Bmp(3, 2, 8, Table(), rows);
  // Bytes 10 and 11 are the low half of bfOffBits, which becomes 0xFFF0 = 65520 in a file of 1086
  // bytes.
  farRows[10] = '\xf0', farRows[11] = '\xff';  // bfOffBits past the end
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Several cases guard the arithmetic. INT32_MIN has no positive counterpart in 32 bits, and
  // 0x7FFFFFFF rows of 4 bytes need almost 8 GiB. A header size of 0xFFFFFFF0 plus 14 plus 1024
  // wraps in 32 bits to 1022, which would seem to lie inside the file. After the 108-byte header
  // 1000 + 8 bytes are left, fewer than the table's 1024. In "rows past the end" just the last pad
  // byte is missing, and that is enough for refusal.
  const Case cases[] = {
      {"not BM", "BA" + Bmp(3, 2, 8, Table(), rows).substr(2)},
      {"run-length compressed", Bmp(3, 2, 8, Table(), rows, 1)},
      {"shorter than its headers", Bmp(3, 2, 8, Table(), rows).substr(0, 40)},
      {"width 0", Bmp(0, 2, 8, Table(), rows)},
      {"negative width", Bmp(-3, 2, 8, Table(), rows)},
      {"height 0", Bmp(3, 0, 8, Table(), rows)},
      {"the most negative height", Bmp(3, INT32_MIN, 8, Table(), rows)},
      {"a huge top-down height", Bmp(3, -0x7FFFFFFF, 8, Table(), rows)},
      {"colour table after a 108-byte header past the end", Bmp(3, 2, 8, Table().substr(0, 1000), rows, 0, 108)},
      {"a header size past the end", HeaderSized(Bmp(3, 2, 8, Table(), rows), 0xFFFFFFF0u)},
      {"colour table past the end", Bmp(3, 2, 8, "", "").substr(0, 200)},
      {"rows past the end", Bmp(3, 2, 8, Table(), rows.substr(0, 7))},
      {"pixel offset past the end", farRows},
      {"a huge height", Bmp(3, 0x7FFFFFFF, 8, Table(), rows)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("bad.bmp", c.bytes);
    iBitmapX* b = reinterpret_cast<iBitmapX*>(1);
    ExpectNoReport([&] { b = d.LoadBMP256(C("bad.bmp"), nullptr); });
    EXPECT_EQ(nullptr, b);
    EXPECT_EQ(0u, Bitmaps());
    EXPECT_EQ(0u, Palettes());
  }
}

TEST_P(Readers, Bmp256AndPaletteFromAPackage) {
  // Exactly 768 bytes, the shortest palette file that is accepted.
  std::string pal(768, '\0');
  pal[0] = '\xff';
  ASSERT_TRUE(zelk::test::MakeZip("p.zip", {{"img/small.bmp", Bmp(1, 1, 8, Table(), zelk::test::Bytes({2, 0, 0, 0}))},
                                            {"img/game.pal", pal, true}}));
  iFilePackage* zip = CreateFilePackage("p.zip");
  ASSERT_NE(nullptr, zip);
  iBitmapX* b = d.LoadBMP256(C("img/small.bmp"), zip);
  ASSERT_NE(nullptr, b);
  // The one pixel keeps its index 2 as stored; its colour is in the bitmap's palette.
  EXPECT_EQ(2, static_cast<const uint8_t*>(b->GetBuffer())[0]);
  tagPalette* p = d.LoadPalette(C("img/game.pal"), zip);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(F().red, p->colors[0]);
  delete zip;
}

}  // namespace
