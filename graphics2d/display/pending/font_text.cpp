// Bitmap-font text and formatted GDI text: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

// font_text.cpp defines the same five methods, so a build links either that file or this one.
int CDisplay::DrawGdiTextF(iBitmapX*, int, int, HFONT, DWORD, const char*, ...) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFontTextF(iBitmapX*, int, int, tagFont*, DWORD, const char*, ...) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFontText(iBitmapX*, int, int, tagFont*, DWORD, const char*) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFontTextWrapped(iBitmapX*, int, int, tagFont*, const char*, DWORD, int, int) {
  ZELK_NOT_BUILT(-1);
}
// -1 cannot be taken for a number of lines, while 0 could pass for an empty text.
int CDisplay::CountTextLines(const char*, int) { ZELK_NOT_BUILT(-1); }
