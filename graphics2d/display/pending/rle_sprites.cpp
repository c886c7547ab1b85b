// Run-length bitmaps, their file readers and draws: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

// The methods that make or load a bitmap hand over null, the draws -1.
iBitmapX* CDisplay::CreateRLEBitmap(int, int, int, int) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::LoadRLE(const char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::LoadRLE8(const char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
int CDisplay::DrawRLE(int, int, iBitmapX*, iBitmapX*) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawRLEAlpha(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
// The palette comes with each call, whereas Bmp256FromBytes attaches one to its bitmap through
// SetPalette.
int CDisplay::DrawRLE8(int, int, iBitmapX*, iBitmapX*, tagPalette*) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawRLE8Alpha(int, int, iBitmapX*, iBitmapX*, tagPalette*, int) { ZELK_NOT_BUILT(-1); }
