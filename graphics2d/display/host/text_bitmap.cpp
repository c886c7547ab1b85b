// The host build has no GDI to render text with.
#include "graphics2d/display/display.h"

iBitmapX* CDisplay::CreateTextBitmap(HFONT, const char*, COLORREF, COLORREF) { return nullptr; }
