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

template <int32_t Code, class R, class G, class B>
struct PixelFormat16 {
  static constexpr int32_t kCode = Code;
  using Red = R;
  using Green = G;
  using Blue = B;
  // A pixel spread as (p * 0x10001) & kBlendMask keeps green in the upper
  // half and red and blue in the lower, each with room for a factor up to 32.
  static constexpr uint32_t kBlendMask = (uint32_t)G::kMask << 16 | R::kMask | B::kMask;
};

using Rgb565 = PixelFormat16<0x565, PixelChannel<0xF800, 11, 5>, PixelChannel<0x07E0, 5, 6>,
                             PixelChannel<0x001F, 0, 5>>;
using Rgb555 = PixelFormat16<0x555, PixelChannel<0x7C00, 10, 5>, PixelChannel<0x03E0, 5, 5>,
                             PixelChannel<0x001F, 0, 5>>;

}  // namespace zelk

#endif
