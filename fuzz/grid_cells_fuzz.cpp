// Any placement of any source on any render target: the clip and the cut
// into the grid's cells give pieces that keep the blit workers' contract
// (inside the source, and placed inside the target), so the replay needs no
// second clip.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "graphics2d/blit/pixel/blit_clip.h"
#include "graphics2d/display/pixel/grid_cells.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t v[6] = {};
  memcpy(v, data, size < sizeof v ? size : sizeof v);
  const int32_t x = v[0], y = v[1];
  // Sources and targets of up to 4095 pixels a side, as bitmaps can be.
  const int32_t w = v[2] & 0xFFF, h = v[3] & 0xFFF, tw = v[4] & 0xFFF, th = v[5] & 0xFFF;
  zelk::BlitPlacement p;
  if (!zelk::ClipWholeBlit(x, y, w, h, tw, th, &p)) return 0;
  const int32_t cw = tw / 4, ch = th / 4;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const zelk::BlitRect cell = zelk::CellRect(cw, ch, r, c);
      zelk::BlitRect piece;
      int32_t dx, dy;
      if (!zelk::IntersectCell(p.x, p.y, p.clip, cell, &piece, &dx, &dy)) continue;
      const zelk::BlitPlacement at{piece, cell.left + dx, cell.top + dy};
      if (!zelk::PlacementFits(at, w, h, tw, th)) abort();
      // Inside its cell too: the cell's copy shows all of it.
      if (at.x + (piece.right - piece.left) > cell.right || at.y + (piece.bottom - piece.top) > cell.bottom)
        abort();
    }
  return 0;
}
