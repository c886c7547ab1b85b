// Making and deleting the cells of the dirty-cell grid.
#include "graphics2d/display/dirty_grid.h"

#include "graphics2d/display/display.h"

int CDisplay::CreateGrid() {
  m_cellWidth = m_width / 4;
  m_cellHeight = m_height / 4;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      auto* cell = new DirtyCell;  // command slots are filled as draws are recorded
      cell->dirty = 0;
      cell->previousCount = 0;
      cell->currentCount = 0;
      cell->width = m_cellWidth;
      cell->height = m_cellHeight;
      cell->rect = {c * m_cellWidth, r * m_cellHeight, c * m_cellWidth + m_cellWidth,
                    r * m_cellHeight + m_cellHeight};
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
