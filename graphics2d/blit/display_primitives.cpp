// The drawing primitives of CDisplay. PutPixel and FillRect write the
// bitmap's pixels; the line, the rectangle and the circle plot every point
// through the display's own PutPixel, which clips it. A bitmap without 16-bit
// pixels of its own is not drawn into.
#include "graphics2d/blit/pixel_bitmap.h"
#include "graphics2d/blit/pixel/primitives.h"
#include "graphics2d/display/display.h"

using zelk::PixelSpan;

int CDisplay::PutPixel(iBitmapX* bitmap, int x, int y, DWORD color) {
  PixelSpan s;
  if (zelk::PixelSpanOf(bitmap, &s) && s.Contains(x, y)) s.At(x, y) = (uint16_t)color;
  return 0;
}

int CDisplay::PutPixelAlpha(iBitmapX* bitmap, int x, int y, DWORD color, int alpha) {
  PixelSpan s;
  if (zelk::PixelSpanOf(bitmap, &s) && s.Contains(x, y)) {
    uint16_t& p = s.At(x, y);
    p = zelk::BlendUnder(color, p, (uint32_t)alpha, m_blendMask);
  }
  return 0;
}

int CDisplay::Line(iBitmapX* bitmap, int x1, int y1, int x2, int y2, DWORD color) {
  PixelSpan s;
  if (!zelk::PixelSpanOf(bitmap, &s)) return 0;
  zelk::TraceLine(x1, y1, x2, y2, s.width, s.height,
                  [&](int32_t x, int32_t y) { PutPixel(bitmap, x, y, color); });
  return 0;
}

int CDisplay::Rectangle(iBitmapX* bitmap, int left, int top, int right, int bottom, DWORD color) {
  Line(bitmap, left, top, right, top, color);
  Line(bitmap, left, top, left, bottom, color);
  Line(bitmap, right, top, right, bottom, color);
  Line(bitmap, left, bottom, right, bottom, color);
  return 0;
}

int CDisplay::FillRect(iBitmapX* bitmap, int x1, int y1, int x2, int y2, DWORD color) {
  PixelSpan s;
  if (zelk::PixelSpanOf(bitmap, &s)) zelk::FillRect16(s, x1, y1, x2, y2, (uint16_t)color);
  return 0;
}

int CDisplay::Circle(iBitmapX* bitmap, int cx, int cy, int r, DWORD color) {
  PixelSpan s;
  if (!zelk::PixelSpanOf(bitmap, &s)) return 0;
  zelk::TraceCircle(cx, cy, r, [&](int32_t x, int32_t y) { PutPixel(bitmap, x, y, color); });
  return 0;
}
