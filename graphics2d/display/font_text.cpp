// Bitmap-font text and the formatted GDI text of CDisplay. The layout (the
// GBK walk, the glyph bytes, the wrapped lines) is pure code in
// pixel/font_layout.h; here each glyph pixel goes through PutPixel or
// PutPixelAlpha, which clip it to the target point by point.
#include <stdarg.h>

#include "core/text_format.h"
#include "graphics2d/display/display.h"
#include "graphics2d/display/pixel/font_layout.h"

void CDisplay::PlotGlyph(int64_t x, int64_t y, BYTE lead, BYTE trail, iBitmapX* target,
                         tagFont* font, DWORD color, DWORD color2, bool blend, int alpha) {
  if (!font) return;
  int32_t columns = 0;
  const uint8_t* glyph = zelk::GlyphPixels(*font, lead, trail, &columns);
  // A glyph the font's data does not hold draws nothing.
  if (!glyph) return;
  zelk::PlotGlyph(glyph, font->height, columns, x, y, [&](int32_t px, int32_t py, uint8_t v) {
    if (v == 1) {
      PutPixel(target, px, py, color);
    } else if (blend) {
      PutPixelAlpha(target, px, py, color2, alpha);
    } else {
      PutPixel(target, px, py, color2);
    }
  });
}

int CDisplay::DrawGlyph(int x, int y, BYTE ch, iBitmapX* target, tagFont* font, DWORD color,
                        DWORD color2) {
  // Only the single-byte table: a byte above 0x80 would address the other.
  if (ch <= zelk::kLastSingleByte)
    PlotGlyph(x, y, ch, 0, target, font, color, color2, false, 0);
  return 0;
}

int CDisplay::DrawGlyphDBCS(int x, int y, BYTE lead, BYTE trail, iBitmapX* target, tagFont* font,
                            DWORD color, DWORD color2) {
  if (lead > zelk::kLastSingleByte)
    PlotGlyph(x, y, lead, trail, target, font, color, color2, false, 0);
  return 0;
}

int CDisplay::DrawGlyphAlpha(int x, int y, BYTE ch, iBitmapX* target, tagFont* font, DWORD color,
                             DWORD color2, int alpha) {
  if (ch <= zelk::kLastSingleByte)
    PlotGlyph(x, y, ch, 0, target, font, color, color2, true, alpha);
  return 0;
}

int CDisplay::DrawGlyphDBCSAlpha(int x, int y, BYTE lead, BYTE trail, iBitmapX* target,
                                 tagFont* font, DWORD color, DWORD color2, int alpha) {
  if (lead > zelk::kLastSingleByte)
    PlotGlyph(x, y, lead, trail, target, font, color, color2, true, alpha);
  return 0;
}

void CDisplay::DrawFontLine(iBitmapX* target, int x, int y, tagFont* font, DWORD color,
                            const char* text, bool blend) {
  if (!font || !text) return;
  char line[zelk::kTextBuffer];
  zelk::CopyTextBounded(line, text);
  zelk::WalkGlyphs(line, *font, x, [&](int64_t pen, uint8_t lead, uint8_t trail, bool) {
    PlotGlyph(pen, y, lead, trail, target, font, color, font->colour2, blend, font->blendAlpha);
  });
}

int CDisplay::DrawFontText(iBitmapX* target, int x, int y, tagFont* font, DWORD color,
                           const char* text) {
  // The font's mode is not consulted here: value 2 is always drawn plainly.
  DrawFontLine(target, x, y, font, color, text, false);
  return 0;
}

int CDisplay::DrawFontTextF(iBitmapX* target, int x, int y, tagFont* font, DWORD color,
                            const char* format, ...) {
  char text[zelk::kTextBuffer];
  va_list args;
  va_start(args, format);
  zelk::FormatGbk(text, sizeof text, format, args);
  va_end(args);
  DrawFontLine(target, x, y, font, color, text, font && font->mode == 2);
  return 0;
}

int CDisplay::DrawFontTextWrapped(iBitmapX* target, int x, int y, tagFont* font, const char* text,
                                  DWORD color, int charsPerLine, int lineHeight) {
  int64_t lineY = y;
  zelk::WrapLines(text, charsPerLine, [&](const char* start, size_t length) {
    // Lines beyond the int range lie outside every bitmap.
    if (lineY >= INT32_MIN && lineY <= INT32_MAX) {
      char line[zelk::kTextBuffer];
      zelk::CopyTextBounded(line, start, length);
      DrawFontText(target, x, static_cast<int>(lineY), font, color, line);
    }
    lineY += lineHeight;
  });
  return 0;
}

int CDisplay::CountTextLines(const char* text, int charsPerLine) {
  return zelk::CountWrappedLines(text, charsPerLine);
}

int CDisplay::DrawGdiTextF(iBitmapX* target, int x, int y, HFONT font, DWORD color,
                           const char* format, ...) {
  char text[zelk::kTextBuffer];
  va_list args;
  va_start(args, format);
  zelk::FormatGbk(text, sizeof text, format, args);
  va_end(args);
  return DrawGdiText(target, x, y, font, text, color);
}
