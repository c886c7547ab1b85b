// The records of the dirty-cell redraw grid: the display's render target cut
// into 4 x 4 cells, each with the draws recorded in it this frame.
#ifndef ZELK_GRAPHICS2D_DISPLAY_DIRTY_GRID_H
#define ZELK_GRAPHICS2D_DISPLAY_DIRTY_GRID_H

#include <stdint.h>

#include "ZelkGraphics.h"
#include "graphics2d/display/pixel/grid_cells.h"

// One recorded piece of a draw, relative to its cell.
struct DrawCommand {
  int32_t type;
  iBitmapX* bitmap;  // not owned
  int32_t x, y;
  int32_t param;
  RECT clip;  // the piece's source rectangle, right and bottom exclusive
};

struct DirtyCell {
  static constexpr int kCommands = zelk::kCellCommands;
  DrawCommand commands[kCommands];
  int32_t previousCount;
  int32_t currentCount;
  int32_t width, height;
  RECT rect;  // the cell on the render target
  uint8_t dirty;
};

#endif
