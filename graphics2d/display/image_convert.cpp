#include "graphics2d/display/image_convert.h"

#include <string.h>

#include "ZelkGraphics.h"

namespace zelk {

bool ComputeGeometry(int32_t width, int32_t height, BitmapGeometry* out) {
  if (width < 0 || height < 0) return false;
  const int64_t pad = (4 - width % 4) % 4;
  const int64_t pitch = width + pad;
  const int64_t elements = pitch * height;
  if (pitch > 0x7FFFFFFF || elements * 2 > 0x7FFFFFFF) return false;
  out->pad = static_cast<int32_t>(pad);
  out->pitch = static_cast<int32_t>(pitch);
  out->elements = static_cast<size_t>(elements);
  return true;
}

void ConvertDecoded(const uint8_t* src, const DecodedLayout& layout, int32_t width, int32_t height,
                    iDisplay* display, uint16_t* dst, int32_t pitch, uint8_t* alpha) {
  const size_t rowBytes = DecodedRowBytes(layout, width);
  // Rows without a pixel (a file may claim 0 x 2^31 - 1) hold nothing to
  // write: no walk over them.
  if (pitch <= 0) return;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s = src + rowBytes * y;
    uint16_t* d = dst + static_cast<size_t>(pitch) * y;
    uint8_t* a = alpha ? alpha + static_cast<size_t>(pitch) * y : nullptr;
    for (int32_t x = 0; x < width; ++x, s += layout.bytesPerPixel) {
      d[x] = display->RGBToColor(s[layout.red], s[layout.green], s[layout.blue]);
      if (a) a[x] = layout.alpha >= 0 ? static_cast<uint8_t>(s[layout.alpha] >> 3) : 0;
    }
    // Pads belong to the buffer, not to the image: they hold 0, so nothing
    // of the heap reaches a saved file or a blit.
    for (int32_t x = width; x < pitch; ++x) d[x] = 0;
    if (a) memset(a + width, 0, static_cast<size_t>(pitch - width));
  }
}

}  // namespace zelk
