// The non-temporal fill of iDisplay::ClearStream with 16-byte stores.
#include <emmintrin.h>

#include "graphics2d/display/pixel/stream_fill.h"

namespace zelk {

void FillStreamSse2(uint16_t* dst, size_t count, uint16_t color) {
  // Plain stores up to a 16-byte boundary and after the last whole block.
  while (count != 0 && ((uintptr_t)dst & 15) != 0) {
    *dst++ = color;
    --count;
  }
  const __m128i eight = _mm_set1_epi16(static_cast<short>(color));
  for (; count >= 8; count -= 8, dst += 8) _mm_stream_si128(reinterpret_cast<__m128i*>(dst), eight);
  while (count-- != 0) *dst++ = color;
}

}  // namespace zelk
