// The layout of bitmap-font text (pure): the GBK byte walk with the pen, the
// glyph pixels a font holds for a character, and the line passes of wrapped
// text. The display plots what these give through its own pixel operations.
#ifndef ZELK_GRAPHICS2D_DISPLAY_PIXEL_FONT_LAYOUT_H
#define ZELK_GRAPHICS2D_DISPLAY_PIXEL_FONT_LAYOUT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <limits>

#include "ZelkCore.h"

namespace zelk {

// The text operations work on a copy of at most 511 bytes and a zero.
constexpr size_t kTextBuffer = 512;

// A byte above this leads a double-byte character; 0x80 itself is a
// single-byte character.
constexpr uint8_t kLastSingleByte = 0x80;

// Copies the first len bytes of text into out (kTextBuffer bytes), cut so that
// no double-byte character is split; returns the length copied.
size_t CopyTextBounded(char* out, const char* text, size_t len);
// The same for a zero-terminated text.
size_t CopyTextBounded(char* out, const char* text);

// The glyph bytes of a character (lead 0 to 0x80 alone, or lead and trail),
// *columns set to its width; null when the font's glyph data does not hold
// all height x columns bytes of it.
const uint8_t* GlyphPixels(const tagFont& font, uint8_t lead, uint8_t trail, int32_t* columns);

// Walks text to its terminating zero from pen position x: fn(pen, lead,
// trail, wide) for each character, the pen then moving by the glyph's width
// and the font's spacing. A lead byte right before the zero ends the walk.
template <class Fn>
void WalkGlyphs(const char* text, const tagFont& font, int64_t x, Fn fn) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  while (*p) {
    const uint8_t lead = *p;
    if (lead > kLastSingleByte) {
      if (!p[1]) break;
      fn(x, lead, p[1], true);
      x += font.wideWidth;
      p += 2;
    } else {
      fn(x, lead, static_cast<uint8_t>(0), false);
      x += font.narrowWidth;
      ++p;
    }
    x += font.spacing;
  }
}

// Plots the glyph's pixels of value 1 and 2 at (x, y): plot(px, py, value)
// for each, row after row. Points that lie outside the int range (so outside
// every bitmap) are left out.
template <class Plot>
void PlotGlyph(const uint8_t* glyph, int32_t rows, int32_t columns, int64_t x, int64_t y,
               Plot plot) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  for (int32_t r = 0; r < rows; ++r) {
    const int64_t py = y + r;
    for (int32_t c = 0; c < columns; ++c) {
      const uint8_t v = *glyph++;
      if (v != 1 && v != 2) continue;
      const int64_t px = x + c;
      if (px < kMin || px > kMax || py < kMin || py > kMax) continue;
      plot(static_cast<int32_t>(px), static_cast<int32_t>(py), v);
    }
  }
}

// The line passes of wrapped text, charsPerLine bytes a line at most:
// line(start, length) for each line, in order (the bytes of text from start;
// a line may be empty). Returns the number of lines: 0 for charsPerLine
// below 1 (nothing is laid out); 1, the whole text as one line, when it is
// no longer than charsPerLine; otherwise len / charsPerLine + 1 passes, plus
// one for each carriage return and line feed met. Text left after the last
// pass is not laid out.
template <class Line>
int32_t WrapLines(const char* text, int32_t charsPerLine, Line line);

// The number of lines WrapLines lays out.
int32_t CountWrappedLines(const char* text, int32_t charsPerLine);

// ---- template bodies

template <class Line>
int32_t WrapLines(const char* text, int32_t charsPerLine, Line line) {
  if (!text || charsPerLine < 1) return 0;
  const size_t len = strlen(text);
  if (len <= static_cast<size_t>(charsPerLine)) {
    line(text, len);
    return 1;
  }
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  // 64-bit: a text can hold more line ends than an int counts.
  int64_t passes = static_cast<int64_t>(len / static_cast<size_t>(charsPerLine)) + 1;
  int64_t done = 0;
  for (; done < passes; ++done) {
    const uint8_t* start = p;
    size_t taken = 0;
    bool lead = false;
    while (taken < static_cast<size_t>(charsPerLine)) {
      const uint8_t b = *p;
      if (b == 0) break;
      if (b == '\r' || b == '\n') {
        ++p;
        ++passes;  // a line end takes a pass of its own
        break;
      }
      lead = b > kLastSingleByte ? !lead : false;
      ++taken;
      ++p;
    }
    // A lead byte without its trail starts the next line instead.
    if (lead) {
      --taken;
      --p;
    }
    line(reinterpret_cast<const char*>(start), taken);
  }
  return passes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(passes);
}

}  // namespace zelk

#endif
