// Drawing primitives: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

// PlotGlyph in font_text.cpp calls this and PutPixelAlpha for the glyph's pixels and ignores their
// results, so a -1 from here does not reach the callers of the text draws.
int CDisplay::PutPixel(iBitmapX*, int, int, DWORD) { ZELK_NOT_BUILT(-1); }
int CDisplay::PutPixelAlpha(iBitmapX*, int, int, DWORD, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::Line(iBitmapX*, int, int, int, int, DWORD) { ZELK_NOT_BUILT(-1); }
int CDisplay::Rectangle(iBitmapX*, int, int, int, int, DWORD) { ZELK_NOT_BUILT(-1); }
int CDisplay::FillRect(iBitmapX*, int, int, int, int, DWORD) { ZELK_NOT_BUILT(-1); }
int CDisplay::Circle(iBitmapX*, int, int, int, DWORD) { ZELK_NOT_BUILT(-1); }
