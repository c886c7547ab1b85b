// Layouts of the stretched and tiled draws.
#include "graphics2d/blit/transforms.h"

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

TileGrid MakeTileGrid(int32_t tw, int32_t th, int32_t w, int32_t h) {
  if (tw <= 0 || th <= 0 || w <= 0 || h <= 0) return TileGrid{0, 0, tw, th};
  return TileGrid{(int64_t)(w / tw) + 1, (int64_t)(h / th) + 1, tw, th};
}

}  // namespace zelk
