// Frame draws: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

// The two plain frame draws end in a bool.
int CDisplay::DrawFrameMMXRect(int, int, iBitmapX*, iBitmapX*, RECT*, bool) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFrameMMX(int, int, iBitmapX*, iBitmapX*, bool) { ZELK_NOT_BUILT(-1); }
// The alpha and add forms end in an int instead, which a bool argument converts to without an
// error; the Sub and plain RLE forms take no such argument.
int CDisplay::DrawFrameAlphaMMX(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFrameAlphaChannelMMX(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFrameAddMMX(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFrameSubMMX(int, int, iBitmapX*, iBitmapX*) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFrameRLE(int, int, iBitmapX*, iBitmapX*) { ZELK_NOT_BUILT(-1); }
int CDisplay::DrawFrameRLEAlpha(int, int, iBitmapX*, iBitmapX*, int) { ZELK_NOT_BUILT(-1); }
