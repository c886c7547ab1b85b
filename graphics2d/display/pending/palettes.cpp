// Palettes and 256-colour images: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

iBitmapX* CDisplay::LoadBMP256(char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
tagPalette* CDisplay::CreatePalette(int) { ZELK_NOT_BUILT(nullptr); }
tagPalette* CDisplay::LoadPalette(char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
