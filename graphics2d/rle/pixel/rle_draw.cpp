/*
 * Turns the run-time choice of colour format, stream and pixel rule into one instantiation of
 * WalkRle, so that these are settled before the walk starts. DrawRle checks the pointers, limits
 * alpha and picks the format; DrawIn then splits by stream, and Draw16 or Draw8 wraps the stream
 * as a pixel source and pairs it with a rule. Clipping stays an ordinary argument.
 */
#include "graphics2d/rle/pixel/rle_draw.h"

#include "graphics2d/blit/pixel/pixel_formats.h"

namespace zelk::rle {
namespace {

template <class F>
void Draw16(const RleJob& job, bool runs, RleRule rule, bool clipped, int32_t alpha) {
  const Words src{static_cast<const uint16_t*>(job.stream)};
  if (rule == RleRule::Alpha) {
    const AlphaRule<F, Words> blend{src, {(uint32_t)alpha}};
    if (runs) {
      WalkRle<Words, true>(job, src, blend, clipped);
    } else {
      WalkRle<Words, false>(job, src, blend, clipped);
    }
  } else if (runs) {
    WalkRle<Words, true>(job, src, CopyRule<Words>{src}, clipped);
  } else {
    // Unlike CopyRule, the soft copy takes the colour format as a parameter, which is why F is
    // needed even without alpha.
    WalkRle<Words, false>(job, src, SoftCopyRule<F>{src}, clipped);
  }
}

template <class F>
void Draw8(const RleJob& job, RleRule rule, bool clipped, int32_t alpha) {
  const Indices src{static_cast<const uint8_t*>(job.stream), job.palette};
  if (rule == RleRule::Alpha) {
    WalkRle<Indices, true>(job, src, AlphaRule<F, Indices>{src, {(uint32_t)alpha}}, clipped);
  } else {
    WalkRle<Indices, true>(job, src, CopyRule<Indices>{src}, clipped);
  }
}

template <class F>
void DrawIn(const RleJob& job, RleStream stream, RleRule rule, bool clipped, int32_t alpha) {
  if (stream == RleStream::Runs8) {
    Draw8<F>(job, rule, clipped, alpha);
  } else {
    Draw16<F>(job, stream == RleStream::Runs16, rule, clipped, alpha);
  }
}

}  // namespace

void DrawRle(const RleJob& job, RleStream stream, RleRule rule, bool clipped, int32_t formatCode,
             int32_t alpha) {
  if (!job.stream || !job.dst || (stream == RleStream::Runs8 && !job.palette)) return;
  // Must come before the casts to uint32_t, where a negative alpha would turn huge: -5 becomes 0
  // and 40 becomes 32.
  alpha = ClampAlpha(alpha);
  if (formatCode == Rgb565::kCode) {
    DrawIn<Rgb565>(job, stream, rule, clipped, alpha);
  } else {
    DrawIn<Rgb555>(job, stream, rule, clipped, alpha);
  }
}

}  // namespace zelk::rle
