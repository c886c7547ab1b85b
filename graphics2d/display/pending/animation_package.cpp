// Animation-package reader: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

iBitmapX* CDisplay::LoadAnimation(char*, iFilePackage*) { ZELK_NOT_BUILT(nullptr); }
