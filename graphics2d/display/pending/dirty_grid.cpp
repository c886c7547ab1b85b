// Dirty-cell redraw grid: not built yet.
#include "graphics2d/display/display.h"
#include "graphics2d/not_built.h"

// The int results of the grid calls use -1, as the blits do.
int CDisplay::AddDirtyDraw(int, int, iBitmapX*, int, int) { ZELK_NOT_BUILT(-1); }
int CDisplay::RedrawDirty() { ZELK_NOT_BUILT(-1); }
int CDisplay::RedrawAll() { ZELK_NOT_BUILT(-1); }
int CDisplay::ClipBitmap(int, int, iBitmapX*, iBitmapX*, RECT*, int*, int*) { ZELK_NOT_BUILT(-1); }
// Hands over 0 where its neighbours hand over -1, so a caller testing the result as a condition
// sees false.
int CDisplay::IntersectCell(int, int, int, int, int, int, int, int, int, int, RECT*, int*, int*) {
  ZELK_NOT_BUILT(0);
}
