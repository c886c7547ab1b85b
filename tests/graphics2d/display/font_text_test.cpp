// Bitmap-font text on a display in memory: the GBK walk and the pen, the
// glyph pixel values, the blend of DrawFontTextF, clipping, glyphs the font
// does not hold, the wrapped lines and their count, the formatting of
// DrawGdiTextF, and the 511 bytes each call draws at most. Hand-made fonts
// give exact pixels.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "core/font_file.h"
#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::MakeFilled16;
using zelk::test::Stored16;

namespace {

constexpr uint16_t kInk = 0x001F, kSecond = 0xF800, kPaper = 0x0000;

// A font file: W 4, H 2 (single-byte glyphs 2 x 2, double-byte 4 x 2), with
// glyphs for 'A', for byte 0x80 and for the double-byte character 0x81 0x41.
// The glyph data ends right after that character's glyph, or before it when
// short is set.
std::vector<uint8_t> SmallFontFile(bool shortData = false) {
  const size_t narrow = 4, wide = 8;
  const size_t dbcs = 128 * narrow + ((0x81 - 128) * 256 + 0x41) * wide;
  std::vector<uint8_t> glyphs(dbcs + (shortData ? wide - 1 : wide), 0);
  const uint8_t a[] = {1, 2, 3, 1};  // value 3 draws nothing
  memcpy(&glyphs[0x41 * narrow], a, sizeof a);
  const uint8_t b80[] = {1, 1, 1, 1};
  memcpy(&glyphs[0x80 * narrow], b80, sizeof b80);
  if (!shortData) {
    const uint8_t d[] = {1, 0, 0, 1, 2, 2, 1, 0};
    memcpy(&glyphs[dbcs], d, sizeof d);
  }
  // Version 1, kind 1, W 4, H 2, then the glyphs.
  glyphs.insert(glyphs.begin(), {1, 1, 4, 2});
  return glyphs;
}

struct Font {
  tagFont font;
  explicit Font(const std::vector<uint8_t>& file) {
    EXPECT_EQ(zelk::FontRead::kOk, zelk::ReadFontFile(file.data(), file.size(), &font));
    font.colour2 = kSecond;
  }
  ~Font() { delete[] font.glyphs; }
};

// The pixels of a width x height bitmap of kPaper with the listed ones set.
std::vector<uint16_t> Expect(int width, int height, int pitch,
                             const std::vector<std::vector<int>>& set) {
  std::vector<uint16_t> out(static_cast<size_t>(pitch) * height, kPaper);
  for (const auto& p : set) out[static_cast<size_t>(p[1]) * pitch + p[0]] = static_cast<uint16_t>(p[2]);
  return out;
}

TEST(FontText, WalksSingleAndDoubleByteCharactersWithThePen) {
  CDisplay d(16, 4, 0x565);
  Font f(SmallFontFile());
  CBitmapX* b = MakeFilled16(d, 16, 4, kPaper);
  EXPECT_EQ(0, d.DrawFontText(b, 1, 1, &f.font, kInk, "A\x81\x41" "A"));
  // 'A' at 1; the double-byte glyph at 1 + 2; the next 'A' at 3 + 4.
  EXPECT_EQ(Expect(16, 4, 16,
                   {{1, 1, kInk}, {2, 1, kSecond}, {2, 2, kInk},
                    {3, 1, kInk}, {6, 1, kInk}, {3, 2, kSecond}, {4, 2, kSecond}, {5, 2, kInk},
                    {7, 1, kInk}, {8, 1, kSecond}, {8, 2, kInk}}),
            Stored16(b));
}

TEST(FontText, SpacingFollowsEveryGlyphAnd0x80IsASingleByte) {
  CDisplay d(16, 4, 0x565);
  Font f(SmallFontFile());
  f.font.spacing = 1;
  CBitmapX* b = MakeFilled16(d, 16, 4, kPaper);
  d.DrawFontText(b, 0, 0, &f.font, kInk, "\x80" "A");
  // 0x80 reads the four bytes at the start of the double-byte table: a 2 x 2
  // block; 'A' then at 0 + 2 + 1.
  EXPECT_EQ(Expect(16, 4, 16,
                   {{0, 0, kInk}, {1, 0, kInk}, {0, 1, kInk}, {1, 1, kInk},
                    {3, 0, kInk}, {4, 0, kSecond}, {4, 1, kInk}}),
            Stored16(b));
}

TEST(FontText, ModeTwoBlendsTheSecondColourOnlyInTheFormattedForm) {
  CDisplay d(8, 2, 0x565);
  Font f(SmallFontFile());
  f.font.mode = 2;
  f.font.blendAlpha = 16;
  CBitmapX* plain = MakeFilled16(d, 8, 2, kPaper);
  CBitmapX* formatted = MakeFilled16(d, 8, 2, kPaper);
  d.DrawFontText(plain, 0, 0, &f.font, kInk, "A");
  d.DrawFontTextF(formatted, 0, 0, &f.font, kInk, "%c", 'A');
  EXPECT_EQ(kSecond, plain->GetPixel(1, 0));
  // 0xF800 half over 0x0000: red 31 becomes 15.
  EXPECT_EQ(0x7800, formatted->GetPixel(1, 0));
  EXPECT_EQ(kInk, formatted->GetPixel(0, 0));
  f.font.mode = 3;
  d.DrawFontTextF(plain, 4, 0, &f.font, kInk, "A");
  EXPECT_EQ(kSecond, plain->GetPixel(5, 0));
}

TEST(FontText, ClipsPointByPoint) {
  CDisplay d(8, 2, 0x565);
  Font f(SmallFontFile());
  CBitmapX* b = MakeFilled16(d, 6, 2, kPaper);  // pitch 8: two pad pixels a row
  // Columns 0 to 2 of the glyph fall left of the bitmap; column 3 stays.
  d.DrawFontText(b, -3, 0, &f.font, kInk, "\x81\x41");
  // The last 'A' starts at x 5: its second column falls on the pad.
  d.DrawFontText(b, 5, 1, &f.font, kInk, "A");
  d.DrawFontText(b, 0, -1, &f.font, kInk, "A");
  EXPECT_EQ(Expect(6, 2, 8, {{0, 0, kInk}, {5, 1, kInk}, {1, 0, kInk}}), Stored16(b));
}

TEST(FontText, AGlyphOutsideTheFontsDataIsSkippedAndThePenStillMoves) {
  CDisplay d(16, 2, 0x565);
  Font f(SmallFontFile(true));
  CBitmapX* b = MakeFilled16(d, 16, 2, kPaper);
  d.DrawFontText(b, 0, 0, &f.font, kInk, "\x81\x41" "A" "\xfe\xfe" "A");
  EXPECT_EQ(Expect(16, 2, 16, {{4, 0, kInk}, {5, 0, kSecond}, {5, 1, kInk},
                               {10, 0, kInk}, {11, 0, kSecond}, {11, 1, kInk}}),
            Stored16(b));
}

TEST(FontText, ALeadByteBeforeTheEndEndsTheWalk) {
  CDisplay d(8, 2, 0x565);
  Font f(SmallFontFile());
  CBitmapX* b = MakeFilled16(d, 8, 2, kPaper);
  // An exact heap copy: a read of the byte after the zero would be caught.
  std::vector<char> text = {'A', '\x81', '\0'};
  d.DrawFontText(b, 0, 0, &f.font, kInk, text.data());
  EXPECT_EQ(Expect(8, 2, 8, {{0, 0, kInk}, {1, 0, kSecond}, {1, 1, kInk}}), Stored16(b));
}

TEST(FontText, NullArgumentsDrawNothing) {
  CDisplay d(8, 2, 0x565);
  Font f(SmallFontFile());
  CBitmapX* b = MakeFilled16(d, 8, 2, kPaper);
  EXPECT_EQ(0, d.DrawFontText(b, 0, 0, nullptr, kInk, "A"));
  EXPECT_EQ(0, d.DrawFontText(b, 0, 0, &f.font, kInk, nullptr));
  EXPECT_EQ(0, d.DrawFontText(nullptr, 0, 0, &f.font, kInk, "A"));
  EXPECT_EQ(0, d.DrawFontTextF(b, 0, 0, nullptr, kInk, "A"));
  EXPECT_EQ(0, d.DrawFontTextWrapped(b, 0, 0, &f.font, nullptr, kInk, 4, 2));
  EXPECT_EQ(0, d.CountTextLines(nullptr, 4));
  EXPECT_EQ(Expect(8, 2, 8, {}), Stored16(b));
}

// ---- long texts: at most 511 bytes a call -------------------------------------------

// Records what the text operations hand to the virtual single-line draws.
class RecordingDisplay : public CDisplay {
 public:
  RecordingDisplay() : CDisplay(64, 64, 0x565) {}
  struct Call {
    int x, y;
    std::string text;
  };
  std::vector<Call> lines, gdi;
  int DrawFontText(iBitmapX* b, int x, int y, tagFont* font, DWORD c, const char* text) override {
    lines.push_back({x, y, text});
    return CDisplay::DrawFontText(b, x, y, font, c, text);
  }
  int DrawGdiText(iBitmapX*, int x, int y, HFONT, char* text, DWORD) override {
    gdi.push_back({x, y, text});
    return 7;
  }
};

// The pixels of n 'A' glyphs from (x, y), one every two columns, and of the
// double-byte glyph at (x, y).
std::vector<std::vector<int>> As(int x, int y, int n) {
  std::vector<std::vector<int>> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({x + 2 * i, y, kInk});
    out.push_back({x + 2 * i + 1, y, kSecond});
    out.push_back({x + 2 * i + 1, y + 1, kInk});
  }
  return out;
}
std::vector<std::vector<int>> Wide(int x, int y) {
  return {{x, y, kInk}, {x + 3, y, kInk}, {x, y + 1, kSecond}, {x + 1, y + 1, kSecond}, {x + 2, y + 1, kInk}};
}
std::vector<std::vector<int>> operator+(std::vector<std::vector<int>> a, const std::vector<std::vector<int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An exact heap copy: a read past its zero would be caught.
std::vector<char> Heap(const std::string& s) { return std::vector<char>(s.c_str(), s.c_str() + s.size() + 1); }

// Each call draws at most 511 bytes, cut before the character that would
// not fit. Drawn from x = -1016, glyph 508 ('A's are 2 columns wide) lands
// on column 0, so a 16-column bitmap shows the last glyphs drawn: glyph 510
// is byte 511, the last that fits.
TEST(FontText, LongTextsDrawTheirFirst511BytesInWholeCharacters) {
  Font f(SmallFontFile());
  // 509 'A's, then double-byte characters: the one at bytes 509 and 510
  // fits, the one at 511 and 512 does not.
  std::string mixed(509, 'A');
  for (int i = 0; i < 20; ++i) mixed += "\x81\x41";
  const std::vector<char> mixedText = Heap(mixed), plain = Heap(std::string(520, 'A'));
  const std::vector<char> twoLines = Heap(std::string(1200, 'A')), oneLine = Heap(std::string(600, 'A'));
  struct Case {
    const char* what;
    std::function<void(CDisplay&, CBitmapX*)> draw;
    std::vector<std::vector<int>> set;
  };
  const Case cases[] = {
      {"single bytes: 511 of 520",
       [&](CDisplay& d, CBitmapX* b) { d.DrawFontText(b, -1016, 0, &f.font, kInk, plain.data()); }, As(0, 0, 3)},
      {"the last double-byte character that fits",
       [&](CDisplay& d, CBitmapX* b) { d.DrawFontText(b, -1016, 0, &f.font, kInk, mixedText.data()); },
       As(0, 0, 1) + Wide(2, 0)},
      {"a formatted result of 1058 bytes",
       [&](CDisplay& d, CBitmapX* b) {
         d.DrawFontTextF(b, -1016, 0, &f.font, kInk, "%s%s", mixedText.data(), mixedText.data());
       },
       As(0, 0, 1) + Wide(2, 0)},
      // One byte more in front: the character at bytes 510 and 511 goes.
      {"a formatted result cut before a split character",
       [&](CDisplay& d, CBitmapX* b) { d.DrawFontTextF(b, -1016, 0, &f.font, kInk, "A%s", mixedText.data()); },
       As(0, 0, 2)},
      // Short enough for one line: drawn as one text, so cut as one.
      {"a wrapped text shorter than its line",
       [&](CDisplay& d, CBitmapX* b) { d.DrawFontTextWrapped(b, -1016, 0, &f.font, oneLine.data(), kInk, 1000, 2); },
       As(0, 0, 3)},
      // 1200 / 600 + 1 = 3 passes: two lines of 600, each cut to 511, and an
      // empty one.
      {"wrapped lines longer than 511 bytes",
       [&](CDisplay& d, CBitmapX* b) { d.DrawFontTextWrapped(b, -1016, 0, &f.font, twoLines.data(), kInk, 600, 2); },
       As(0, 0, 3) + As(0, 2, 3)},
      // 600 / 200 + 1 = 4 passes: the wrap reads the whole text, so the third
      // line (bytes 400 to 599) is drawn too. From x = -392 glyphs 196 to
      // 199 of each line land on columns 0 to 7.
      {"a long text in short lines",
       [&](CDisplay& d, CBitmapX* b) { d.DrawFontTextWrapped(b, -392, 0, &f.font, oneLine.data(), kInk, 200, 2); },
       As(0, 0, 4) + As(0, 2, 4) + As(0, 4, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDisplay d(16, 6, 0x565);
    CBitmapX* b = MakeFilled16(d, 16, 6, kPaper);
    c.draw(d, b);
    EXPECT_EQ(Expect(16, 6, 16, c.set), Stored16(b));
  }
}

TEST(FontText, LongFormattedGdiTextIsCutAsTheFontTextIs) {
  std::string text(509, 'A');
  for (int i = 0; i < 20; ++i) text += "\x81\x41";
  RecordingDisplay r;
  CBitmapX* b = MakeFilled16(r, 8, 2, kPaper);
  EXPECT_EQ(7, r.DrawGdiTextF(b, 1, 2, nullptr, kInk, "%s", text.c_str()));
  ASSERT_EQ(1u, r.gdi.size());
  EXPECT_EQ(text.substr(0, 511), r.gdi[0].text);
  EXPECT_EQ(7, r.DrawGdiTextF(b, 1, 2, nullptr, kInk, "%s", ("x" + text).c_str()));
  ASSERT_EQ(2u, r.gdi.size());
  EXPECT_EQ(("x" + text).substr(0, 510), r.gdi[1].text) << "no half character at the end";
}

TEST(FontText, FormattedTextIsNeverUsedAsAFormatAgain) {
  RecordingDisplay r;
  CBitmapX* b = MakeFilled16(r, 8, 2, kPaper);
  EXPECT_EQ(7, r.DrawGdiTextF(b, 3, 4, nullptr, kInk, "%d%%|%s", 5, "x%sy%n"));
  ASSERT_EQ(1u, r.gdi.size());
  EXPECT_EQ(3, r.gdi[0].x);
  EXPECT_EQ(4, r.gdi[0].y);
  EXPECT_EQ("5%|x%sy%n", r.gdi[0].text);
}

// ---- wrapped text ------------------------------------------------------------------

struct WrapCase {
  const char* text;
  int charsPerLine;
  std::vector<std::string> lines;
};

// Each worked by hand through the passes: len / charsPerLine + 1 passes,
// one more for each carriage return and line feed.
const WrapCase kWraps[] = {
    {"abcdefgh", 4, {"abcd", "efgh", ""}},
    {"abc", 4, {"abc"}},
    {"abcd", 4, {"abcd"}},
    // The lead byte of the first character moves on to the next line.
    {"a\x81\x41\x81\x42", 2, {"a", "\x81\x41", "\x81\x42"}},
    {"ab\r\ncd", 3, {"ab", "", "cd", "", ""}},
    // Short enough for one line: the line ends are drawn as glyphs.
    {"ab\r\n", 8, {"ab\r\n"}},
    // Text left after the last pass is not drawn.
    {"abcdefghij", 3, {"abc", "def", "ghi", "j"}},
    {"abcdefghi", 3, {"abc", "def", "ghi", ""}},
    // No double-byte character fits one place: each pass gives it back.
    {"\x81\x41", 1, {"", "", ""}},
    {"abc", 0, {}},
    {"abc", -2, {}},
};

TEST(FontText, WrappedLinesAndTheirCount) {
  Font f(SmallFontFile());
  for (const WrapCase& w : kWraps) {
    SCOPED_TRACE(std::string(w.text) + " / " + std::to_string(w.charsPerLine));
    RecordingDisplay r;
    CBitmapX* b = MakeFilled16(r, 8, 8, kPaper);
    EXPECT_EQ(0, r.DrawFontTextWrapped(b, 5, 10, &f.font, w.text, kInk, w.charsPerLine, 3));
    ASSERT_EQ(w.lines.size(), r.lines.size());
    for (size_t i = 0; i < w.lines.size(); ++i) {
      EXPECT_EQ(w.lines[i], r.lines[i].text) << i;
      EXPECT_EQ(5, r.lines[i].x);
      EXPECT_EQ(10 + 3 * static_cast<int>(i), r.lines[i].y);
    }
    EXPECT_EQ(static_cast<int>(w.lines.size()), r.CountTextLines(w.text, w.charsPerLine));
  }
}

TEST(FontText, WrappedLinesAreDrawnWithTheFont) {
  CDisplay d(8, 8, 0x565);
  Font f(SmallFontFile());
  CBitmapX* b = MakeFilled16(d, 8, 8, kPaper);
  d.DrawFontTextWrapped(b, 0, 0, &f.font, "AAA", kInk, 2, 4);
  EXPECT_EQ(Expect(8, 8, 8, {{0, 0, kInk}, {1, 0, kSecond}, {1, 1, kInk},
                             {2, 0, kInk}, {3, 0, kSecond}, {3, 1, kInk},
                             {0, 4, kInk}, {1, 4, kSecond}, {1, 5, kInk}}),
            Stored16(b));
}

}  // namespace
