// The literal alpha draw in MMX: each literal blended four pixels at a time,
// its last one to three pixels with the plain arithmetic. Compiled with -mmmx.
#include "graphics2d/blit/pixel/blend_quad_mmx.h"
#include "graphics2d/rle/pixel/rle_draw.h"

namespace zelk::rle {
namespace {

// The alpha rule of the plain walk, with literals in quads.
template <class F>
struct AlphaQuadRule : AlphaRule<F, Words> {
  AlphaQuad<F, false> quad;
  AlphaQuadRule(Words src, uint32_t alpha) : AlphaRule<F, Words>{src, {alpha}}, quad(alpha) {}
  void Literal(uint16_t* d, const uint16_t* s, int32_t from, int32_t to, int32_t) const {
    const int32_t n = to - from, quads = n & ~3;
    for (int32_t k = 0; k < quads; k += 4) {
      StoreQuad(d + k, quad.Quad(LoadQuad(s + k), LoadQuad(d + k), _mm_setzero_si64()));
    }
    for (int32_t k = quads; k < n; ++k) d[k] = quad.Pixel(s[k], d[k], 0);
  }
  void Finish() const { _mm_empty(); }
};

template <class F>
void Draw(const RleJob& job, bool clipped, int32_t alpha) {
  const Words src{static_cast<const uint16_t*>(job.stream)};
  WalkRle<Words, false>(job, src, AlphaQuadRule<F>(src, (uint32_t)alpha), clipped);
}

}  // namespace

void DrawRleLiteralAlphaMmx(const RleJob& job, bool clipped, int32_t formatCode, int32_t alpha) {
  if (!job.stream || !job.dst) return;
  alpha = ClampAlpha(alpha);
  if (formatCode == Rgb565::kCode) {
    Draw<Rgb565>(job, clipped, alpha);
  } else {
    Draw<Rgb555>(job, clipped, alpha);
  }
}

}  // namespace zelk::rle
