/*
 * Multiplies out cell edges: 160 x 120, row 1, column 2 gives (320, 120, 480, 240).
 */
#include "graphics2d/display/pixel/grid_cells.h"

namespace zelk {

BlitRect CellRect(int32_t width, int32_t height, int r, int c) {
  return BlitRect{c * width, r * height, c * width + width, r * height + height};
}

}  // namespace zelk
