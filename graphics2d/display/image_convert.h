// The bitmap factory's layout rule and the conversion of decoded images
// (GRAPHICS_FILE) into the display's 16-bit format (pure).
#ifndef ZELK_GRAPHICS2D_DISPLAY_IMAGE_CONVERT_H
#define ZELK_GRAPHICS2D_DISPLAY_IMAGE_CONVERT_H

#include <stddef.h>
#include <stdint.h>

#include "graphics2d/display/pixel/decoded_layout.h"

class iDisplay;

namespace zelk {

// Rows of a bitmap the display makes: pitch pad (4 - width % 4) % 4 and
// pitch = width + pad, in pixels. False for a negative size or one whose
// 16-bit buffer would not fit in 2^31 bytes.
struct BitmapGeometry {
  int32_t pad = 0;
  int32_t pitch = 0;
  size_t elements = 0;  // pitch x height
};
bool ComputeGeometry(int32_t width, int32_t height, BitmapGeometry* out);

// Writes every image pixel of the decoded rows as the display's colour (and,
// when alpha is given, A >> 3 into it), and 0 into the pad pixels and pad
// alpha bytes of each row.
void ConvertDecoded(const uint8_t* src, const DecodedLayout& layout, int32_t width, int32_t height,
                    iDisplay* display, uint16_t* dst, int32_t pitch, uint8_t* alpha);

}  // namespace zelk

#endif
