#include "graphics2d/display/pixel/grid_cells.h"

namespace zelk {
namespace {

// One axis: the span [lo, hi) of the source placed at pos against the cell
// [cellLo, cellHi). Wide sums: no placement can overflow.
void CutAxis(int64_t pos, int64_t lo, int64_t hi, int64_t cellLo, int64_t cellHi, int32_t* outLo,
             int32_t* outHi, int32_t* offset) {
  const int64_t length = hi - lo;
  if (pos > cellLo) {
    *offset = static_cast<int32_t>(pos - cellLo);
    *outLo = static_cast<int32_t>(lo);
  } else {
    *offset = 0;
    *outLo = static_cast<int32_t>(lo + (cellLo - pos));
  }
  *outHi = static_cast<int32_t>(cellHi < pos + length ? lo + (cellHi - pos) : hi);
}

}  // namespace

BlitRect CellRect(int32_t width, int32_t height, int r, int c) {
  return BlitRect{c * width, r * height, c * width + width, r * height + height};
}

bool IntersectCell(int32_t px, int32_t py, const BlitRect& src, const BlitRect& cell,
                   BlitRect* piece, int32_t* dx, int32_t* dy) {
  const int64_t w = static_cast<int64_t>(src.right) - src.left;
  const int64_t h = static_cast<int64_t>(src.bottom) - src.top;
  if (px > cell.right || py > cell.bottom || cell.top > py + h || cell.left > px + w) return false;
  CutAxis(px, src.left, src.right, cell.left, cell.right, &piece->left, &piece->right, dx);
  CutAxis(py, src.top, src.bottom, cell.top, cell.bottom, &piece->top, &piece->bottom, dy);
  return true;
}

}  // namespace zelk
