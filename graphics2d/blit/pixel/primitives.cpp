// The filled rectangle of the display's pen.
#include "graphics2d/blit/pixel/primitives.h"

#include "graphics2d/blit/pixel/blit_kernels.h"

namespace zelk {

void FillRow16(uint16_t* p, int32_t count, uint16_t colour) {
  if (count > 0) FillPixels16(p, (size_t)count, colour);
}

void FillRect16(const PixelSpan& span, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                uint16_t colour) {
  const int32_t left = x1 > 0 ? x1 : 0, top = y1 > 0 ? y1 : 0;
  const int32_t right = x2 < span.width ? x2 : span.width;
  const int32_t bottom = y2 < span.height ? y2 : span.height;
  if (left >= right || top >= bottom) return;
  if (left == 0 && right == span.pitch) {
    // Whole rows without pads between them: one run.
    FillPixels16(&span.At(0, top), (size_t)span.pitch * (size_t)(bottom - top), colour);
    return;
  }
  for (int32_t y = top; y < bottom; ++y) FillRow16(&span.At(left, y), right - left, colour);
}

}  // namespace zelk
