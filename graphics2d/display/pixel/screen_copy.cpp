/*
 * Copies or widens a block of 16-bit pixels row by row, and trims a rectangle to an area.
 */
#include "graphics2d/display/pixel/screen_copy.h"

#include <string.h>

namespace zelk {

void CopyRows16(const CopyBlock& b) {
  for (int32_t y = 0; y < b.rows; ++y) {
    // The source pitch steps in pixels but the destination pitch in bytes, so the two are not
    // interchangeable.
    const uint16_t* s = b.src + static_cast<intptr_t>(y) * b.srcPitch;
    uint8_t* d = b.dst + static_cast<intptr_t>(y) * b.dstPitch;
    // A negative column count would turn into a huge size here.
    memcpy(d, s, static_cast<size_t>(b.columns) * 2);
  }
}

void WidenRows32(const CopyBlock& b, const WidenMasks& m) {
  for (int32_t y = 0; y < b.rows; ++y) {
    const uint16_t* s = b.src + static_cast<intptr_t>(y) * b.srcPitch;
    uint8_t* d = b.dst + static_cast<intptr_t>(y) * b.dstPitch;
    for (int32_t x = 0; x < b.columns; ++x) {
      uint32_t v = WidenPixel(s[x], m);
      memcpy(d + 4 * x, &v, 4);
    }
  }
}

bool ClipToArea(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom, int32_t width,
                int32_t height) {
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > width) right = width;
  if (bottom > height) bottom = height;
  // The edges stay changed even when this is false: left 700 in a width of 640 leaves right at 640
  // or less.
  return left < right && top < bottom;
}

}  // namespace zelk
