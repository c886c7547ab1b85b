// Bitmap factory and image loaders: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

// Null is also what the file readers in palettes.cpp return when they refuse their input, so
// callers test one value for both.
iBitmapX* CDisplay::CreateBitmap(int, int, bool) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::CreateBitmapUncleared(int, int, bool) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::LoadBMP(char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::LoadTGA(char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::LoadJPG(char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
// host/text_bitmap.cpp defines this same method; a program can link one of the two definitions,
// not both.
iBitmapX* CDisplay::CreateTextBitmap(HFONT, const char*, COLORREF, COLORREF) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::CloneBitmap(iBitmapX*) { ZELK_NOT_BUILT(nullptr); }
// Takes a folder and no package, unlike the file loaders around it.
iBitmapX* CDisplay::LoadAnimationFolder(const char*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::LoadAnimationBMP(const char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::LoadAnimationTGA(const char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::LoadAnimationJPG(const char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
