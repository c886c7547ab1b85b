// The per-frame screen copies, four pixels per 64-bit step.
#include <mmintrin.h>
#include <string.h>

#include "graphics2d/display/pixel/screen_copy.h"

namespace zelk {

namespace {

inline __m64 Lanes(uint16_t v) { return _mm_set1_pi16(static_cast<short>(v)); }

// Walks the rows of a block: `group` moves four pixels from s to d, `single`
// one pixel (the columns past the last whole group).
template <int kBytes, class Group, class Single>
void WalkRows(const CopyBlock& b, Group group, Single single) {
  const int32_t groups = b.columns / 4;
  for (int32_t y = 0; y < b.rows; ++y) {
    const uint16_t* s = b.src + static_cast<intptr_t>(y) * b.srcPitch;
    uint8_t* d = b.dst + static_cast<intptr_t>(y) * b.dstPitch;
    for (int32_t g = 0; g < groups; ++g) group(s + 4 * g, d + 4 * kBytes * g);
    for (int32_t x = groups * 4; x < b.columns; ++x) single(s[x], d + kBytes * x);
  }
  _mm_empty();
}

}  // namespace

void CopyRows16MMX(const CopyBlock& b) {
  WalkRows<2>(
      b,
      [](const uint16_t* s, uint8_t* d) {
        __m64 v;
        memcpy(&v, s, 8);
        memcpy(d, &v, 8);
      },
      [](uint16_t p, uint8_t* d) { memcpy(d, &p, 2); });
}

void WidenRows32MMX(const CopyBlock& b, const WidenMasks& m) {
  const __m64 red = Lanes(m.red), green = Lanes(m.green), blue = Lanes(m.blue);
  const __m64 low = Lanes(0x00FF);
  WalkRows<4>(
      b,
      [&](const uint16_t* s, uint8_t* d) {
        __m64 p;
        memcpy(&p, s, 8);
        __m64 r = _mm_and_si64(_mm_srli_pi16(_mm_and_si64(p, red), 8), low);
        __m64 gr = _mm_and_si64(_mm_srli_pi16(_mm_and_si64(p, green), 3), low);
        __m64 bl = _mm_and_si64(_mm_slli_pi16(_mm_and_si64(p, blue), 3), low);
        // Each lane: blue in the low byte, green above it; red in a lane of
        // its own. Interleaving the two gives 0x00RRGGBB per pixel.
        __m64 gb = _mm_or_si64(bl, _mm_slli_pi16(gr, 8));
        __m64 lo = _mm_unpacklo_pi16(gb, r);
        __m64 hi = _mm_unpackhi_pi16(gb, r);
        memcpy(d, &lo, 8);
        memcpy(d + 8, &hi, 8);
      },
      [&](uint16_t p, uint8_t* d) {
        uint32_t v = WidenPixel(p, m);
        memcpy(d, &v, 4);
      });
}

}  // namespace zelk
