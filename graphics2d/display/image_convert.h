// The bitmap factory's layout rule and the conversion of decoded images
// (GRAPHICS_FILE) into the display's 16-bit format (pure).
#ifndef ZELK_GRAPHICS2D_DISPLAY_IMAGE_CONVERT_H
#define ZELK_GRAPHICS2D_DISPLAY_IMAGE_CONVERT_H

#include <stddef.h>
#include <stdint.h>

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

// How a reader of the core services lays out its decoded pixels.
struct DecodedLayout {
  int32_t bytesPerPixel;
  int32_t red, green, blue;  // byte offsets within a pixel
  int32_t alpha;             // byte offset of the alpha, or -1
  bool rowsPadded;           // each row padded to a multiple of 4 bytes
};
extern const DecodedLayout kTgaLayout;  // A, B, G, R
extern const DecodedLayout kBmpLayout;  // R, G, B
extern const DecodedLayout kJpgLayout;  // B, G, R, rows padded by width % 4 bytes

// Bytes the decoded image of a layout holds.
size_t DecodedBytes(const DecodedLayout& layout, int32_t width, int32_t height);

// Writes every image pixel of the decoded rows as the display's colour (and,
// when alpha is given, A >> 3 into it), and 0 into the pad pixels and pad
// alpha bytes of each row.
void ConvertDecoded(const uint8_t* src, const DecodedLayout& layout, int32_t width, int32_t height,
                    iDisplay* display, uint16_t* dst, int32_t pitch, uint8_t* alpha);

}  // namespace zelk

#endif
