// The dirty-cell grid of CDisplay: recording draws cut into the 16 cells,
// and replaying the cells that changed into the render target, each copied
// to the back buffer with UpdateRect. The cell geometry is pure code in
// pixel/grid_cells.h; the replay calls the unclipped MMX blit workers.
#include "graphics2d/display/dirty_grid.h"

#include <algorithm>

#include "core/library_text.h"
#include "graphics2d/blit/pixel/blit_clip.h"
#include "graphics2d/blit/pixel_bitmap.h"
#include "graphics2d/display/display.h"

using zelk::Text;
using zelk::BlitRect;
using zelk::FromRect;
using zelk::ToRect;

namespace {

// A kind no worker draws: what a command of a removed bitmap becomes.
constexpr int32_t kDrawNothing = 0;

}  // namespace

int CDisplay::CreateGrid() {
  m_cellWidth = m_width / 4;
  m_cellHeight = m_height / 4;
  m_gridFullLogged = false;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Zeroed: a slot is compared before it is first written.
      auto* cell = new DirtyCell();
      cell->width = m_cellWidth;
      cell->height = m_cellHeight;
      cell->rect = ToRect(zelk::CellRect(m_cellWidth, m_cellHeight, r, c));
      delete m_cells[4 * r + c];
      m_cells[4 * r + c] = cell;
    }
  }
  return 0;
}

int CDisplay::DeleteGrid() {
  for (DirtyCell*& cell : m_cells) {
    delete cell;
    cell = nullptr;
  }
  return 0;
}

int CDisplay::ClipBitmap(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int* outX,
                         int* outY) {
  if (!src || !dst) return -1;
  zelk::BlitPlacement p;
  if (!zelk::ClipWholeBlit(x, y, src->GetWidth(), src->GetHeight(), dst->GetWidth(),
                           dst->GetHeight(), &p)) {
    return -1;
  }
  if (clip) *clip = ToRect(p.clip);
  if (outX) *outX = p.x;
  if (outY) *outY = p.y;
  return 0;
}

int CDisplay::IntersectCell(int px, int py, int srcLeft, int srcTop, int srcRight, int srcBottom,
                            int cellLeft, int cellTop, int cellRight, int cellBottom, RECT* piece,
                            int* dx, int* dy) {
  BlitRect cut;
  int32_t ox = 0, oy = 0;
  if (!zelk::IntersectCell(px, py, BlitRect{srcLeft, srcTop, srcRight, srcBottom},
                           BlitRect{cellLeft, cellTop, cellRight, cellBottom}, &cut, &ox, &oy)) {
    return 0;
  }
  if (piece) *piece = ToRect(cut);
  if (dx) *dx = ox;
  if (dy) *dy = oy;
  return 1;
}

int CDisplay::AddDirtyDraw(int x, int y, iBitmapX* src, int type, int param) {
  if (!src || !m_renderTarget) return 0;
  // The clip and the cut of ClipBitmap and IntersectCell, called directly:
  // recording runs for every draw of every frame.
  zelk::BlitPlacement placed;
  if (!zelk::ClipWholeBlit(x, y, src->GetWidth(), src->GetHeight(), m_renderTarget->GetWidth(),
                           m_renderTarget->GetHeight(), &placed)) {
    return 0;
  }
  const int64_t bottom = static_cast<int64_t>(placed.y) + (placed.clip.bottom - placed.clip.top);
  for (int i = 0; i < 16; ++i) {
    DirtyCell* cell = m_cells[i];
    if (!cell) continue;
    // A row of cells shares its top and bottom: one test passes over it.
    if (i % 4 == 0 && (placed.y > cell->rect.bottom || cell->rect.top > bottom)) {
      i += 3;
      continue;
    }
    BlitRect piece;
    int32_t dx, dy;
    if (!zelk::IntersectCell(placed.x, placed.y, placed.clip, FromRect(cell->rect), &piece, &dx, &dy))
      continue;
    DrawCommand command{type, src, dx, dy, param, ToRect(piece)};
    if (cell->currentCount < DirtyCell::kCommands) {
      DrawCommand& slot = cell->commands[cell->currentCount];
      if (!zelk::SameCommand(slot, command)) {
        cell->dirty = 1;
        slot = command;
      }
    } else {
      // Counted, not stored: the cell cannot tell whether it changed, so it
      // is replayed (its first commands) every frame this happens.
      if (!m_gridFullLogged) {
        m_gridFullLogged = true;
        ErrorMessage(Text("AddDirtyDraw: more than %d draws in grid cell %d this "
                                       "frame; the rest are not replayed"),
                     DirtyCell::kCommands, i);
      }
      cell->dirty = 1;
    }
    if (cell->currentCount < INT32_MAX) ++cell->currentCount;
  }
  return 0;
}

void CDisplay::ReplayCell(int row, int column, const DirtyCell& cell, int32_t count) {
  iBitmapX* dst = m_renderTarget;
  if (!dst) return;
  for (int32_t i = 0; i < count; ++i) {
    DrawCommand c = cell.commands[i];
    // Empty pieces are recorded and compared, but draw nothing.
    if (!c.bitmap || c.clip.right <= c.clip.left || c.clip.bottom <= c.clip.top) continue;
    const int x = column * m_cellWidth + c.x, y = row * m_cellHeight + c.y;
    switch (c.type) {
      case DRAW_COPYKEY: BltMMXNoClip(x, y, c.bitmap, dst, &c.clip, true); break;
      case DRAW_COPY: BltMMXNoClip(x, y, c.bitmap, dst, &c.clip, false); break;
      case DRAW_ALPHA: BltAlphaMMXNoClip(x, y, c.bitmap, dst, &c.clip, c.param, true); break;
      case DRAW_ALPHACHANNEL: BltAlphaChannelMMXNoClip(x, y, c.bitmap, dst, &c.clip, c.param); break;
      case DRAW_ADD: BltAddMMXNoClip(x, y, c.bitmap, dst, &c.clip, c.param); break;
      case DRAW_SUB: BltSubMMXNoClip(x, y, c.bitmap, dst, &c.clip); break;
      default: break;  // recorded and compared, drawn as nothing
    }
  }
}

void CDisplay::RedrawCells(bool all) {
  for (int i = 0; i < 16; ++i) {
    DirtyCell* cell = m_cells[i];
    if (!cell) continue;
    if (cell->previousCount != cell->currentCount) cell->dirty = 1;
    cell->previousCount = cell->currentCount;
    if (all || cell->dirty) {
      ReplayCell(i / 4, i % 4, *cell, std::min<int32_t>(cell->previousCount, DirtyCell::kCommands));
      cell->dirty = 0;
      RECT rect = cell->rect;
      UpdateRect(&rect);
    }
    cell->currentCount = 0;
  }
}

int CDisplay::RedrawDirty() {
  RedrawCells(false);
  return 0;
}

int CDisplay::RedrawAll() {
  RedrawCells(true);
  return 0;
}

void CDisplay::ForgetGridBitmap(iBitmapX* bitmap) {
  if (!bitmap) return;
  for (DirtyCell* cell : m_cells) {
    if (!cell) continue;
    for (DrawCommand& c : cell->commands) {
      if (c.bitmap != bitmap) continue;
      // The type changes too, so that a new bitmap at the same address
      // never compares equal with what was recorded for this one.
      c.bitmap = nullptr;
      c.type = kDrawNothing;
      cell->dirty = 1;
    }
  }
}
