// Bitmap transforms: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

int CDisplay::StretchDraw(int, int, int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::RotateDraw(int, int, int, iBitmapX*, iBitmapX*, bool) { ZELK_NOT_BUILT(-1); }
int CDisplay::TileDraw(int, int, int, int, iBitmapX*, iBitmapX*, bool) { ZELK_NOT_BUILT(-1); }
// From here the result is a pointer and the failure value null, which a plain !result test
// catches; the same test does not catch the -1 of the draws above.
iBitmapX* CDisplay::CreateRotatedBitmap(int, iBitmapX*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::CreateScaledBitmap(int, int, iBitmapX*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::CreateMirroredBitmap(iBitmapX*) { ZELK_NOT_BUILT(nullptr); }
iBitmapX* CDisplay::CreateFlippedBitmap(iBitmapX*) { ZELK_NOT_BUILT(nullptr); }
