/*
 * Describes decoded pixels as tables of byte offsets, so one conversion loop can read every
 * layout, and derives row and image sizes from them.
 */
#include "graphics2d/display/pixel/decoded_layout.h"

namespace zelk {

const DecodedLayout kTgaLayout = {4, 3, 2, 1, 0, false};
const DecodedLayout kBmpLayout = {3, 0, 1, 2, -1, false};
const DecodedLayout kJpgLayout = {3, 2, 1, 0, -1, true};

size_t DecodedRowBytes(const DecodedLayout& layout, int32_t width) {
  size_t row = static_cast<size_t>(width) * layout.bytesPerPixel;
  // Width 5 at 3 bytes per pixel gives 15 + 1 = 16, a multiple of 4.
  if (layout.rowsPadded) row += static_cast<size_t>(width % 4);
  return row;
}

size_t DecodedBytes(const DecodedLayout& layout, int32_t width, int32_t height) {
  return DecodedRowBytes(layout, width) * static_cast<size_t>(height);
}

}  // namespace zelk
