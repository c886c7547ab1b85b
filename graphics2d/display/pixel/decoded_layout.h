// How the image readers of the core services lay out their decoded pixels
// (GRAPHICS_FILE), for the factory's memory bitmaps and the surface loaders.
#ifndef ZELK_GRAPHICS2D_DISPLAY_PIXEL_DECODED_LAYOUT_H
#define ZELK_GRAPHICS2D_DISPLAY_PIXEL_DECODED_LAYOUT_H

#include <stddef.h>
#include <stdint.h>

namespace zelk {

struct DecodedLayout {
  int32_t bytesPerPixel;
  int32_t red, green, blue;  // byte offsets within a pixel
  int32_t alpha;             // byte offset of the alpha, or -1
  bool rowsPadded;           // each row followed by width % 4 padding bytes
};
extern const DecodedLayout kTgaLayout;  // A, B, G, R
extern const DecodedLayout kBmpLayout;  // R, G, B
extern const DecodedLayout kJpgLayout;  // B, G, R, rows padded by width % 4 bytes

// Bytes from one decoded row to the next, and in the whole image.
size_t DecodedRowBytes(const DecodedLayout& layout, int32_t width);
size_t DecodedBytes(const DecodedLayout& layout, int32_t width, int32_t height);

}  // namespace zelk

#endif
