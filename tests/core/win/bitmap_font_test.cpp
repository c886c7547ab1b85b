// Bitmap fonts through Zelk.dll under Wine, from hand-made font files on the
// disk and in a zip package.
#include <gtest/gtest.h>
#include <stddef.h>

#include <string>

#include "ZelkCore.h"
#include "tests/support/expected_reports.h"
#include "tests/core/zip_maker.h"
#include "tests/support/win/test_support.h"

using zelk::test::BoxAnswerer;
using zelk::test::FatalBox;
using zelk::test::kFatalTitle;
using zelk::test::MissingEntryText;
using zelk::test::MissingFileText;
using zelk::test::ReadFileBytes;
using zelk::test::ScopedTempDir;
using zelk::test::WriteFileBytes;

namespace {

// The text is spelled as GBK bytes, so the comparison does not depend on the encoding this source
// is saved in.
const std::string kOtherVersion = "\xd7\xd6\xbf\xe2\xb0\xe6\xb1\xbe\xb2\xbb\xb7\xfb\xba\xcf\xa3\xa1";  // 字库版本不符合！

// The font functions take char*, so a literal needs this cast. Writing through the result would be
// undefined behaviour.
char* F(const char* s) { return const_cast<char*>(s); }

// A font file is a four-byte header followed by glyph data, so its length is 4 + glyphBytes. With
// glyphBytes 0 it is just the header.
std::string FontFile(char version, char kind, char w, char h, size_t glyphBytes) {
  std::string file = {version, kind, w, h};
  // The bytes run 0, 1, 2, 0 and so on. A glyph pointer off by one or two bytes therefore fails
  // the comparison with substr(4).
  for (size_t i = 0; i < glyphBytes; ++i) file += static_cast<char>(i % 3);
  return file;
}

// The exported record keeps its 32-bit layout.
static_assert(offsetof(tagFont, glyphs) == 24, "tagFont layout");
static_assert(offsetof(tagFont, fileLength) == 68, "tagFont layout");
static_assert(offsetof(tagFont, spacing) == 72, "tagFont layout");
static_assert(offsetof(tagFont, mode) == 84, "tagFont layout");
static_assert(offsetof(tagFont, colour2) == 92, "tagFont layout");
// colour2 at 92 leaves four bytes up to 96, so neither another field nor padding can be added
// after it.
static_assert(sizeof(tagFont) == 96, "tagFont layout");

TEST(BitmapFontDisk, LoadsAndLogsTheLoad) {
  ScopedTempDir dir;
  std::string file = FontFile(1, 16, 16, 16, 500);
  ASSERT_TRUE(WriteFileBytes("song.fnt", file));
  // The log is opened before the load, whose success line is looked for below, and released before
  // Debug.htm is read.
  CreateDebugMessageOutput();
  tagFont* font = ZF_CreateFont(F("song.fnt"), nullptr);
  ReleaseDebugMessageOutput();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->kind, 16);
  EXPECT_EQ(font->wideWidth, 16);
  EXPECT_EQ(font->height, 16);
  // For kind 16 the narrow width is half the wide width plus one: 16 / 2 + 1 = 9. The narrow size
  // follows as 9 x 16 = 144 and the wide size as 16 x 16 = 256.
  EXPECT_EQ(font->narrowWidth, 9);
  EXPECT_EQ(font->narrowSize, 144);
  EXPECT_EQ(font->wideSize, 256);
  // The length covers the whole file, header included: 4 + 500.
  EXPECT_EQ(font->fileLength, 504);
  EXPECT_EQ(font->spacing, 0);
  EXPECT_EQ(font->mode, 3);
  EXPECT_EQ(font->blendAlpha, 16);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(font->glyphs), 500), file.substr(4));
  // 字库〈song.fnt〉载入成功！<br>
  EXPECT_NE(ReadFileBytes("Debug.htm").find("\xd7\xd6\xbf\xe2\xa1\xb4song.fnt\xa1\xb5\xd4\xd8\xc8\xeb\xb3\xc9\xb9\xa6\xa3\xa1<br>"),
            std::string::npos);
  // A copy made by the game keeps every field.
  tagFont copy = tagFont();
  // The copy shares the glyph pointer with the original, so just the original is passed to
  // ZF_ReleaseFont.
  copy = *font;
  EXPECT_EQ(copy.glyphs, font->glyphs);
  EXPECT_EQ(copy.fileLength, 504);
  ZF_ReleaseFont(font);
  ZF_ReleaseFont(nullptr);
}

TEST(BitmapFontDisk, OtherVersionIsReportedAndStillRead) {
  ScopedTempDir dir;
  ASSERT_TRUE(WriteFileBytes("v2.fnt", FontFile(2, 1, 13, 12, 30)));
  // The answerer must exist before the load, because the box holds up the caller until it is
  // answered.
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  tagFont* font = ZF_CreateFont(F("v2.fnt"), nullptr);
  auto& boxes = answer.Wait();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, FatalBox(kOtherVersion));
  ASSERT_NE(font, nullptr);
  // Kind 1 halves the width and adds nothing: 13 / 2 = 6, rounded down.
  EXPECT_EQ(font->narrowWidth, 6);
  EXPECT_EQ(font->fileLength, 34);
  ZF_ReleaseFont(font);
}

TEST(BitmapFontDisk, MissingAndShortFiles) {
  ScopedTempDir dir;
  {
    // The inner scope ends the answerer here, so the short files below run with nothing waiting to
    // close a box.
    BoxAnswerer answer(kFatalTitle, IDCANCEL);
    EXPECT_EQ(ZF_CreateFont(F("none.fnt"), nullptr), nullptr);
    auto& boxes = answer.Wait();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, FatalBox(MissingFileText("none.fnt")));
  }
  // Shorter than the header: no font and no report (a box would block).
  for (size_t n = 0; n < 4; ++n) {
    ASSERT_TRUE(WriteFileBytes("short.fnt", FontFile(1, 1, 12, 12, 0).substr(0, n)));
    EXPECT_EQ(ZF_CreateFont(F("short.fnt"), nullptr), nullptr) << n;
  }
  // Just the header, and the largest sizes on a tiny file.
  ASSERT_TRUE(WriteFileBytes("header.fnt", FontFile(1, 1, 12, 12, 0)));
  tagFont* header = ZF_CreateFont(F("header.fnt"), nullptr);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->fileLength, 4);
  ZF_ReleaseFont(header);
  // The header bytes count as unsigned: 0xff is 255, giving 255 / 2 + 1 = 128 and 255 x 255 =
  // 65025. The sizes come from the header, although three glyph bytes follow it.
  ASSERT_TRUE(WriteFileBytes("huge.fnt", FontFile(1, 16, '\xff', '\xff', 3)));
  tagFont* huge = ZF_CreateFont(F("huge.fnt"), nullptr);
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->narrowWidth, 128);
  EXPECT_EQ(huge->wideSize, 65025);
  ZF_ReleaseFont(huge);
}

TEST(BitmapFontPackage, LoadsFromAPackageOnly) {
  ScopedTempDir dir;
  std::string file = FontFile(1, 1, 12, 12, 2000);
  ASSERT_TRUE(zelk::test::MakeZip("fonts.zip", {{"font/a.fnt", file, true}}));
  // b.fnt exists on the disk but not in the archive, so a fallback to the disk would return a font
  // and fail the test below.
  ASSERT_TRUE(WriteFileBytes("b.fnt", file));
  iFilePackage* package = CreateFilePackage(F("fonts.zip"));
  // The entry was stored as font/a.fnt; the lookup in the package ignores letter case.
  tagFont* font = ZF_CreateFont(F("FONT/A.FNT"), package);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->fileLength, 2004);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(font->glyphs), 2000), file.substr(4));
  ZF_ReleaseFont(font);
  {
    BoxAnswerer answer(kFatalTitle, IDCANCEL);
    EXPECT_EQ(ZF_CreateFont(F("b.fnt"), package), nullptr);  // never the disk
    auto& boxes = answer.Wait();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, FatalBox(MissingEntryText("b.fnt", "fonts.zip")));
  }
  delete package;
}

TEST(BitmapFontMeasure, ThroughTheLibrary) {
  // The font is built by hand with null glyphs, since measuring needs just the two widths and the
  // spacing.
  tagFont font = tagFont();
  font.narrowWidth = 6;
  font.wideWidth = 12;
  font.spacing = 1;
  EXPECT_EQ(ZF_GetPixelLengthFromString(F("A\xb0\xa1"), &font), 20);  // 6 + 1 + 12 + 1
  // A lead byte without its second byte still counts as a wide character: 6 + 1 + 12 + 1 = 20.
  EXPECT_EQ(ZF_GetPixelLengthFromString(F("A\xb0"), &font), 20);      // lone lead byte
  EXPECT_EQ(ZF_GetPixelLengthFromString(F(""), &font), 0);
}

}  // namespace
