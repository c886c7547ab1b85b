// Host build: there is no DirectDraw, so no surface has a colour key to set.
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/not_built.h"

void CBitmapX::SetSurfaceColorKey(COLORREF) {
  if (m_format == BFMT_SURFACE) ZELK_NOT_BUILT();
}

uint32_t CBitmapX::MatchSurfaceColor(COLORREF) { return 0; }
