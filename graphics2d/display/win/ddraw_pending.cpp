// Surface bitmaps and GDI text on the DirectDraw display: not built yet.
// Each call writes an error line naming itself and gives the failure value
// (the text draws give 0, as they do when no text surface can be made).
#include "graphics2d/display/win/ddraw_display.h"
#include "graphics2d/not_built.h"

int CDDrawDisplay::DrawGdiTextRGB(iBitmapX*, int, int, HFONT, char*, int) { ZELK_NOT_BUILT(0); }
int CDDrawDisplay::DrawGdiTextColorRef(iBitmapX*, int, int, HFONT, char*, COLORREF) { ZELK_NOT_BUILT(0); }
int CDDrawDisplay::DrawGdiText(iBitmapX*, int, int, HFONT, char*, DWORD) { ZELK_NOT_BUILT(0); }
iBitmapX* CDDrawDisplay::CreateSurfaceBitmap(int, int, int) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDDrawDisplay::LoadSurfaceBMP(char*, int, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDDrawDisplay::LoadSurfaceTGA(char*, int, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDDrawDisplay::LoadSurfaceJPG(char*, int, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDDrawDisplay::CreateTextSurface(HFONT, char*, COLORREF, COLORREF) { ZELK_NOT_BUILT(nullptr); }
HRESULT CDDrawDisplay::BltSurface(int, int, iBitmapX*, iBitmapX*, bool) { ZELK_NOT_BUILT(E_FAIL); }
int CDDrawDisplay::TextOutSurface(iBitmapX*, int, int, int, char*, COLORREF) { ZELK_NOT_BUILT(0); }
