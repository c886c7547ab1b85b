// iDisplay::CreateTextBitmap: a line of GDI text rendered into a new 16-bit
// bitmap of exactly the text's extent, background and text colour as given.
#include <string.h>

#include "graphics2d/display/display.h"

// The text is measured first, as its extent sizes both the GDI canvas and the returned bitmap.
// Returns null when a device context or the bitmap can't be had; the font stays the caller's.
iBitmapX* CDisplay::CreateTextBitmap(HFONT font, const char* text, COLORREF background,
                                     COLORREF foreground) {
  if (!text) text = "";
  const int length = static_cast<int>(strlen(text));
  HWND window = GetHWnd();
  HDC screen = GetDC(window);
  if (!screen) return nullptr;
  HDC memory = CreateCompatibleDC(screen);
  if (!memory) {
    ReleaseDC(window, screen);
    return nullptr;
  }
  HGDIOBJ oldFont = font ? SelectObject(memory, font) : nullptr;
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(memory, text, length, &extent);
  // Made from the screen's context: a new memory context holds a monochrome bitmap, and a canvas
  // compatible with that would lose the colours.
  HBITMAP canvas = extent.cx > 0 && extent.cy > 0 ? CreateCompatibleBitmap(screen, extent.cx, extent.cy)
                                                  : nullptr;
  HGDIOBJ oldBitmap = canvas ? SelectObject(memory, canvas) : nullptr;

  iBitmapX* bitmap = CreateBitmapUncleared(extent.cx, extent.cy, false);
  if (bitmap) {
    SetBkColor(memory, background);
    SetTextColor(memory, foreground);
    if (canvas) TextOutA(memory, 0, 0, text, length);
    auto* pixels = static_cast<uint16_t*>(bitmap->GetBuffer());
    const int pitch = bitmap->GetPitch();
    for (int y = 0; y < extent.cy; ++y) {
      // Pitch counts pixels, not bytes: with pitch 8 and width 5, row 2 starts at element 16, and
      // its columns 5 to 7 are zeroed.
      uint16_t* row = pixels + static_cast<size_t>(pitch) * y;
      for (int x = 0; x < extent.cx; ++x) {
        COLORREF c = canvas ? GetPixel(memory, x, y) : background;
        row[x] = RGBToColor(GetRValue(c), GetGValue(c), GetBValue(c));
      }
      for (int x = extent.cx; x < pitch; ++x) row[x] = 0;
    }
  }
  // GDI does not delete a bitmap still selected into a context, so the old one goes back before
  // DeleteObject.
  if (oldBitmap) SelectObject(memory, oldBitmap);
  if (oldFont) SelectObject(memory, oldFont);
  DeleteDC(memory);
  if (canvas) DeleteObject(canvas);
  ReleaseDC(window, screen);
  return bitmap;
}
