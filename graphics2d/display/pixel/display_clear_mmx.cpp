// The MMX non-temporal fill for iDisplay::ClearStream.
#include "graphics2d/display/pixel/stream_fill.h"

#include <mmintrin.h>
#include <string.h>
#include <xmmintrin.h>

namespace zelk {

// MOVNTQ is an SSE instruction on MMX registers.
__attribute__((target("sse"))) void FillQuadsStream(uint16_t* dst, size_t quads, uint16_t color) {
  __m64 four = _mm_set1_pi16(static_cast<short>(color));
  for (size_t i = 0; i < quads; ++i, dst += 4) _mm_stream_pi(reinterpret_cast<__m64*>(dst), four);
  _mm_empty();
}

}  // namespace zelk
