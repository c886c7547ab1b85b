/*
 * Turns the image readers' 8-bit channels into 16-bit texture pixels. ConvertToA4R4G4B4 picks the
 * source row size and a small pixel reader by layout, and ConvertRows walks both images with them.
 * Source and target rows advance separately, because a locked texture's pitch need not equal its
 * pixel width.
 */
#include "render3d/texture_rules.h"

#include <string.h>

namespace zelk {

// A power of two has a single bit set, so size & (size - 1) is 0: 64 & 63 is 0, while 96 & 95 is
// 64.
bool IsValidTextureSize(int32_t size) { return size >= 2 && size <= 1024 && (size & (size - 1)) == 0; }

// Keeps the high four bits of each channel: r 0xFF, g 0x80, b 0x10, a 0xFF give 0xFF81.
uint16_t A4R4G4B4FromRgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return static_cast<uint16_t>((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
}

size_t SourceRowBytes(ImageLayout layout, int32_t width) {
  const size_t w = static_cast<size_t>(width);
  switch (layout) {
    case ImageLayout::kTga:
      return 4 * w;
    case ImageLayout::kJpeg:
      // Rounds up to a multiple of 4: width 5 has 15 bytes of pixels and a row of 16.
      return (3 * w + 3) / 4 * 4;
    case ImageLayout::kBmp:
      break;
  }
  return 3 * w;
}

namespace {

// Every row from src, rowBytes apart, into dst, pitchBytes apart; `pixel`
// reads one source pixel of `step` bytes.
template <typename Pixel>
void ConvertRows(const uint8_t* src, size_t rowBytes, size_t step, int32_t width, int32_t height, uint8_t* dst,
                 int32_t pitchBytes, Pixel pixel) {
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * rowBytes;
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * pitchBytes;
    for (int32_t x = 0; x < width; ++x, s += step) {
      const uint16_t p = pixel(s);
      // Copied as bytes, so dst needs no 16-bit alignment.
      memcpy(d + 2 * static_cast<size_t>(x), &p, 2);
    }
  }
}

}  // namespace

void ConvertToA4R4G4B4(ImageLayout layout, const uint8_t* src, int32_t width, int32_t height, bool hasAlpha,
                       uint8_t* dst, int32_t pitchBytes) {
  const size_t rowBytes = SourceRowBytes(layout, width);
  switch (layout) {
    case ImageLayout::kBmp:
      ConvertRows(src, rowBytes, 3, width, height, dst, pitchBytes,
                  [](const uint8_t* s) { return A4R4G4B4FromRgb(s[0], s[1], s[2], 0xFF); });
      break;
    case ImageLayout::kJpeg:
      ConvertRows(src, rowBytes, 3, width, height, dst, pitchBytes,
                  [](const uint8_t* s) { return A4R4G4B4FromRgb(s[2], s[1], s[0], 0xFF); });
      break;
    case ImageLayout::kTga:
      // In memory A, B, G, R; opaque unless the image has its own alpha.
      ConvertRows(src, rowBytes, 4, width, height, dst, pitchBytes, [hasAlpha](const uint8_t* s) {
        return A4R4G4B4FromRgb(s[3], s[2], s[1], hasAlpha ? s[0] : 0xFF);
      });
      break;
  }
}

}  // namespace zelk
