// The two 16-bit pixel formats as compile-time traits, so that every kernel
// is instantiated per format with its masks and shifts as constants.
#ifndef ZELK_BLIT_PIXEL_FORMATS_H
#define ZELK_BLIT_PIXEL_FORMATS_H

#include <stdint.h>

namespace zelk {

// One colour channel of a 16-bit pixel: its mask, the index of its lowest bit
// and its bit count.
template <uint16_t Mask, int Shift, int Bits>
struct PixelChannel {
  static constexpr uint16_t kMask = Mask;
  static constexpr int kShift = Shift;
  static constexpr int kBits = Bits;
  // Divisor that narrows an 8-bit component to the channel (8 or 4).
  static constexpr uint32_t kScale = 256u >> Bits;
  // Left shift that puts the channel at the top of a 16-bit lane, where
  // unsigned saturating lane arithmetic clamps it.
  static constexpr int kTop = 16 - Shift - Bits;
  // Right shift from the pixel to the channel widened to 8 bits (negative:
  // a left shift, for blue).
  static constexpr int kDown8 = Shift + Bits - 8;
};

struct Rgb565 {
  static constexpr int32_t kCode = 0x565;
  using Red = PixelChannel<0xF800, 11, 5>;
  using Green = PixelChannel<0x07E0, 5, 6>;
  using Blue = PixelChannel<0x001F, 0, 5>;
  // A pixel spread as (p * 0x10001) & kBlendMask keeps green in the upper
  // half and red and blue in the lower, each with room for a factor up to 32.
  static constexpr uint32_t kBlendMask =
      (uint32_t)Green::kMask << 16 | Red::kMask | Blue::kMask;
};

struct Rgb555 {
  static constexpr int32_t kCode = 0x555;
  using Red = PixelChannel<0x7C00, 10, 5>;
  using Green = PixelChannel<0x03E0, 5, 5>;
  using Blue = PixelChannel<0x001F, 0, 5>;
  static constexpr uint32_t kBlendMask =
      (uint32_t)Green::kMask << 16 | Red::kMask | Blue::kMask;
};

}  // namespace zelk

#endif
