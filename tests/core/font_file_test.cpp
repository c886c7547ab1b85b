// The bitmap-font file and text measuring, natively, from hand-made files.
#include "core/font_file.h"

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <vector>

namespace {

using zelk::FontGlyph;
using zelk::FontRead;
using zelk::ReadFontFile;

std::vector<uint8_t> FontBytes(uint8_t version, uint8_t kind, uint8_t w, uint8_t h, size_t glyphBytes) {
  std::vector<uint8_t> file = {version, kind, w, h};
  for (size_t i = 0; i < glyphBytes; ++i) file.push_back(static_cast<uint8_t>(i * 7 + 3));
  return file;
}

// A record read from bytes, released at scope end.
struct Font {
  tagFont font;
  FontRead result;
  explicit Font(const std::vector<uint8_t>& file) {
    zelk::SetFontDefaults(&font);
    // An exact heap copy, so a read past the file is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[file.size()]);
    if (!file.empty()) memcpy(bytes.get(), file.data(), file.size());
    result = ReadFontFile(bytes.get(), file.size(), &font);
  }
  ~Font() { delete[] font.glyphs; }
};

TEST(FontFile, SizesFromTheHeader) {
  struct Case {
    uint8_t kind, w, h;
    int32_t narrowWidth, narrowSize, wideSize;
  } cases[] = {
      {16, 16, 16, 9, 144, 256},  // 16 / 2 + 1 = 9, 9 x 16, 16 x 16
      {1, 16, 16, 8, 128, 256},
      {1, 13, 12, 6, 72, 156},    // 13 / 2 = 6
      {16, 13, 12, 7, 84, 156},
      {0, 0, 0, 0, 0, 0},
      {1, 255, 255, 127, 32385, 65025},
      {16, 255, 255, 128, 32640, 65025},
  };
  for (const Case& c : cases) {
    Font f(FontBytes(1, c.kind, c.w, c.h, 5));
    EXPECT_EQ(f.result, FontRead::kOk);
    EXPECT_EQ(f.font.kind, c.kind);
    EXPECT_EQ(f.font.wideWidth, c.w);
    EXPECT_EQ(f.font.height, c.h);
    EXPECT_EQ(f.font.narrowWidth, c.narrowWidth) << int(c.kind) << " " << int(c.w);
    EXPECT_EQ(f.font.narrowSize, c.narrowSize);
    EXPECT_EQ(f.font.wideSize, c.wideSize);
  }
}

TEST(FontFile, KeepsDefaultsAndCopiesTheGlyphData) {
  std::vector<uint8_t> file = FontBytes(1, 1, 12, 12, 300);
  Font f(file);
  ASSERT_EQ(f.result, FontRead::kOk);
  EXPECT_EQ(f.font.fileLength, 304);
  EXPECT_EQ(f.font.spacing, 0);
  EXPECT_EQ(f.font.spare1, 1);
  EXPECT_EQ(f.font.spare2, 16);
  EXPECT_EQ(f.font.mode, 3);
  EXPECT_EQ(f.font.blendAlpha, 16);
  EXPECT_EQ(f.font.colour2, 0);
  ASSERT_NE(f.font.glyphs, nullptr);
  EXPECT_EQ(memcmp(f.font.glyphs, file.data() + 4, 300), 0);
}

TEST(FontFile, OtherVersionIsStillRead) {
  Font f(FontBytes(2, 16, 16, 16, 10));
  EXPECT_EQ(f.result, FontRead::kOtherVersion);
  EXPECT_EQ(f.font.narrowWidth, 9);
  EXPECT_EQ(f.font.fileLength, 14);
  EXPECT_EQ(f.font.glyphs[0], 3);
}

TEST(FontFile, ShorterThanTheHeaderFails) {
  for (size_t n = 0; n < 4; ++n) {
    std::vector<uint8_t> file = {1, 16, 16, 16};
    file.resize(n);
    Font f(file);
    EXPECT_EQ(f.result, FontRead::kTooShort) << n;
    EXPECT_EQ(f.font.glyphs, nullptr);
    EXPECT_EQ(f.font.wideWidth, 12);  // untouched defaults
  }
  Font header(FontBytes(1, 1, 12, 12, 0));  // a header and no glyphs
  EXPECT_EQ(header.result, FontRead::kOk);
  EXPECT_EQ(header.font.fileLength, 4);
  EXPECT_EQ(FontGlyph(header.font, 'A', 0), nullptr);
}

TEST(FontFile, GlyphAddressesStayInsideTheData) {
  // W 2, H 1, kind 1: w = 1, one byte per single glyph, two per double glyph.
  // Single b at b; double (L, T) at 128 + ((L - 128) * 256 + T) * 2:
  // (0x81, 0x40) at 128 + (256 + 64) * 2 = 768, bytes 768 and 769.
  Font f(FontBytes(1, 1, 2, 1, 770));
  ASSERT_EQ(f.result, FontRead::kOk);
  EXPECT_EQ(FontGlyph(f.font, 'A', 0), f.font.glyphs + 65);
  EXPECT_EQ(FontGlyph(f.font, 0x80, 0), f.font.glyphs + 128);  // start of the double table
  EXPECT_EQ(FontGlyph(f.font, 0x81, 0x40), f.font.glyphs + 768);
  EXPECT_EQ(FontGlyph(f.font, 0x81, 0x41), nullptr);  // 770 and 771 are not there
  EXPECT_EQ(FontGlyph(f.font, 0xFF, 0xFF), nullptr);

  Font shorter(FontBytes(1, 1, 2, 1, 769));
  EXPECT_EQ(FontGlyph(shorter.font, 0x81, 0x40), nullptr);

  // The largest sizes on a tiny file, and a game's own hostile values.
  Font big(FontBytes(1, 16, 255, 255, 8));
  EXPECT_EQ(FontGlyph(big.font, 0, 0), nullptr);
  EXPECT_EQ(FontGlyph(big.font, 0xFF, 0xFF), nullptr);
  big.font.narrowSize = -1;
  EXPECT_EQ(FontGlyph(big.font, 0, 0), nullptr);
}

TEST(FontMeasure, AddsWidthAndSpacingPerCharacter) {
  tagFont font;
  zelk::SetFontDefaults(&font);  // narrow 6, wide 12
  font.spacing = 1;
  struct Case {
    const char* text;
    long length;
  } cases[] = {
      {"", 0},
      {"A\xb0\xa1", 20},   // 6 + 1 + 12 + 1
      {"\x80", 7},         // 0x80 is a single-byte character
      {"\x81\x40\x81", 26},  // a lone lead byte at the end counts as double: 13 + 13
      {"ab", 14},
  };
  for (const Case& c : cases) {
    // An exact heap copy: the walk must stop at the terminating zero.
    size_t n = strlen(c.text) + 1;
    std::unique_ptr<char[]> text(new char[n]);
    memcpy(text.get(), c.text, n);
    EXPECT_EQ(ZF_GetPixelLengthFromString(text.get(), &font), c.length) << c.text;
  }
  EXPECT_EQ(ZF_GetPixelLengthFromString(nullptr, &font), 0);
  char a[] = "a";
  EXPECT_EQ(ZF_GetPixelLengthFromString(a, nullptr), 0);
}

TEST(FontRelease, NullAndAReadFont) {
  ZF_ReleaseFont(nullptr);
  tagFont* font = new tagFont;
  zelk::SetFontDefaults(font);
  std::vector<uint8_t> file = FontBytes(1, 1, 12, 12, 20);
  ASSERT_EQ(ReadFontFile(file.data(), file.size(), font), FontRead::kOk);
  ZF_ReleaseFont(font);  // ASan reports a leak or a bad free
}

TEST(FontRecord, AssignmentCopiesAllOfIt) {
  tagFont a;
  zelk::SetFontDefaults(&a);
  memset(a.reserved, 0x5A, sizeof a.reserved);
  a.spacing = 3;
  a.colour2 = 0xF800;
  a.fileLength = 99;
  tagFont b = tagFont();
  b = a;
  EXPECT_EQ(b.spacing, 3);
  EXPECT_EQ(b.colour2, 0xF800);
  EXPECT_EQ(b.fileLength, 99);
  EXPECT_EQ(b.mode, 3);
  EXPECT_EQ(memcmp(b.reserved, a.reserved, sizeof a.reserved), 0);
}

}  // namespace
