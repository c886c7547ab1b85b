// The geometry of the dirty-cell grid (pure): the 4 x 4 cells of a render
// target, the piece of a placed source rectangle that falls into a cell, and
// the compare of two recorded pieces.
#ifndef ZELK_GRAPHICS2D_DISPLAY_PIXEL_GRID_CELLS_H
#define ZELK_GRAPHICS2D_DISPLAY_PIXEL_GRID_CELLS_H

#include <stdint.h>

#include "graphics2d/blit/pixel/blit_clip.h"

namespace zelk {

constexpr int kGridSide = 4;
constexpr int kGridCells = kGridSide * kGridSide;
// Commands a cell holds between two redraws.
constexpr int kCellCommands = 100;

// The cell of row r and column c, for cells of width x height pixels.
BlitRect CellRect(int32_t width, int32_t height, int r, int c);

// The part of the source rectangle src placed at (px, py) that falls into the
// cell: piece (in source pixels) and its offset (dx, dy) from the cell's
// top-left corner. False when they do not meet; a placement that only
// touches the cell's edge meets it with an empty piece.
inline bool IntersectCell(int32_t px, int32_t py, const BlitRect& src, const BlitRect& cell,
                          BlitRect* piece, int32_t* dx, int32_t* dy);

// Two recorded pieces are the same when their nine words are: the
// rectangle, the bitmap, the offset, the type and the parameter.
template <class Command>
bool SameCommand(const Command& a, const Command& b) {
  return a.clip.left == b.clip.left && a.clip.top == b.clip.top && a.clip.right == b.clip.right &&
         a.clip.bottom == b.clip.bottom && a.bitmap == b.bitmap && a.x == b.x && a.y == b.y &&
         a.type == b.type && a.param == b.param;
}

// ---- inline bodies (recording runs them for every cell of every draw)

namespace grid_detail {

// One axis: the span [lo, hi) of the source placed at pos against the cell
// [cellLo, cellHi). Wide sums: no placement can overflow.
inline void CutAxis(int64_t pos, int64_t lo, int64_t hi, int64_t cellLo, int64_t cellHi,
                    int32_t* outLo, int32_t* outHi, int32_t* offset) {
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

}  // namespace grid_detail

inline bool IntersectCell(int32_t px, int32_t py, const BlitRect& src, const BlitRect& cell,
                          BlitRect* piece, int32_t* dx, int32_t* dy) {
  const int64_t w = static_cast<int64_t>(src.right) - src.left;
  const int64_t h = static_cast<int64_t>(src.bottom) - src.top;
  if (px > cell.right || py > cell.bottom || cell.top > py + h || cell.left > px + w) return false;
  grid_detail::CutAxis(px, src.left, src.right, cell.left, cell.right, &piece->left, &piece->right, dx);
  grid_detail::CutAxis(py, src.top, src.bottom, cell.top, cell.bottom, &piece->top, &piece->bottom, dy);
  return true;
}

}  // namespace zelk

#endif
