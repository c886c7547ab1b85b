// Layouts of the stretched and tiled draws, and the stretch's row gather.
#include "graphics2d/blit/pixel/transforms.h"

namespace zelk {

StretchAxis MakeStretchAxis(int32_t source, int32_t target) {
  // The accumulator reaches source x target before target pixel `target - 1`
  // (and at once for an empty source).
  const int32_t count = (source > 0 && target > 1) ? target - 1 : 0;
  return StretchAxis{source, target, count};
}

IndexRange VisibleRange(int64_t origin, int64_t count, int64_t extent) {
  int64_t first = origin < 0 ? -origin : 0;
  int64_t end = extent - origin;
  if (end > count) end = count;
  if (first > end) first = end;
  // Both now lie in [0, count] or end is below 0: clamp into the 32-bit range.
  if (end < 0) end = 0, first = 0;
  return IndexRange{(int32_t)first, (int32_t)end};
}

TileLayout MakeTileLayout(int32_t tw, int32_t th, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t dstWidth, int32_t dstHeight) {
  TileLayout t{0, 0, 0, 0, tw, th, 0, 0, 0, 0};
  if (tw <= 0 || th <= 0 || w <= 0 || h <= 0) return t;
  const IndexRange cols = VisibleRange(x, w, dstWidth), rows = VisibleRange(y, h, dstHeight);
  if (cols.first >= cols.end || rows.first >= rows.end) return t;
  t.windowLeft = cols.first;
  t.windowTop = rows.first;
  t.windowWidth = cols.end - cols.first;
  t.windowHeight = rows.end - rows.first;
  t.firstColumn = cols.first / tw;
  t.endColumn = (cols.end - 1) / tw + 1;
  t.firstRow = rows.first / th;
  t.endRow = (rows.end - 1) / th + 1;
  return t;
}

void GatherRow(uint16_t* out, const uint16_t* row, const int32_t* columns, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const uint16_t a = row[columns[i]], b = row[columns[i + 1]];
    const uint16_t c = row[columns[i + 2]], d = row[columns[i + 3]];
    out[i] = a;
    out[i + 1] = b;
    out[i + 2] = c;
    out[i + 3] = d;
  }
  for (; i < n; ++i) out[i] = row[columns[i]];
}

}  // namespace zelk
