// The per-pixel arithmetic of every blend, written once. The plain kernels
// run it for every pixel; the MMX kernels run it for the last width % 4
// pixels of each row, so both forms share one definition of each result.
#ifndef ZELK_BLIT_BLEND_PIXEL_H
#define ZELK_BLIT_BLEND_PIXEL_H

#include <stdint.h>
#include <string.h>

#include "graphics2d/blit/pixel/blit_kernels.h"
#include "graphics2d/blit/pixel/pixel_formats.h"

namespace zelk {

// floor((s * t + d * (32 - t)) / 32) per channel, all three channels at once:
// each pixel is spread with the blend mask so that one multiplication weights
// every channel without carrying into the next.
template <class F>
inline uint16_t BlendPixel(uint32_t s, uint32_t d, uint32_t t) {
  const uint32_t ss = (s * 0x10001u) & F::kBlendMask;
  const uint32_t sd = (d * 0x10001u) & F::kBlendMask;
  const uint32_t r = ((ss * t + sd * (32u - t)) >> 5) & F::kBlendMask;
  return (uint16_t)(r | (r >> 16));
}

// The channel widened to 8 bits: its bits at the top, zeros below.
template <class C>
inline uint32_t Widen8(uint32_t p) {
  if constexpr (C::kDown8 >= 0) {
    return (p >> C::kDown8) & (uint32_t)(C::kMask >> C::kDown8);
  } else {
    return (p & C::kMask) << -C::kDown8;
  }
}

// An 8-bit component back to the channel at its place.
template <class C>
inline uint32_t Narrow8(uint32_t v) {
  return (v / C::kScale) << C::kShift;
}

// max(0, v) and min(v, 255) without a branch.
inline int32_t AtLeast0(int32_t v) { return v & ~(v >> 31); }
inline int32_t AtMost255(int32_t v) {
  const int32_t over = v - 255;
  return 255 + (over & (over >> 31));
}

// 8 x fade as the additive blend applies it, held to [-256, 256]: from 32 up
// every 8-bit value fades to 0, and from -32 down every sum reaches 255, so
// the clamp changes no result and the per-pixel arithmetic stays 32-bit.
inline int32_t AddFade8(int32_t fade) {
  return 8 * (fade > 32 ? 32 : fade < -32 ? -32 : fade);
}

// min(255, max(0, s - fade8) + d) on the channel's 8-bit values.
template <class C>
inline uint32_t AddChannel(uint32_t s, uint32_t d, int32_t fade8) {
  const int32_t v = AtLeast0((int32_t)Widen8<C>(s) - fade8) + (int32_t)Widen8<C>(d);
  return Narrow8<C>((uint32_t)AtMost255(v));
}

template <class C>
inline uint32_t SubChannel(uint32_t s, uint32_t d) {
  return Narrow8<C>((uint32_t)AtLeast0((int32_t)Widen8<C>(d) - (int32_t)Widen8<C>(s)));
}

// ---- per-pixel policies: Pixel(source, destination, alpha byte) -> result ----

struct CopyKeyPixel {
  static constexpr bool kUsesAlpha = false;
  uint16_t Pixel(uint16_t s, uint16_t d, uint8_t) const { return s != 0 ? s : d; }
};

template <class F, bool Key>
struct AlphaPixel {
  static constexpr bool kUsesAlpha = false;
  uint32_t alpha;
  uint16_t Pixel(uint16_t s, uint16_t d, uint8_t) const {
    if (Key && s == 0) return d;
    return BlendPixel<F>(s, d, alpha);
  }
};

template <class F>
struct AlphaPlanePixel {
  static constexpr bool kUsesAlpha = true;
  int32_t fade;
  uint16_t Pixel(uint16_t s, uint16_t d, uint8_t a) const {
    if (a == 0) return d;  // cheap transparent areas
    if (fade >= (int32_t)a) return d;  // weight a - fade of 0 or less
    return BlendPixel<F>(s, d, (uint32_t)a - (uint32_t)fade);
  }
};

template <class F>
struct AddPixel {
  static constexpr bool kUsesAlpha = false;
  int32_t fade8;  // AddFade8 of the fade
  uint16_t Pixel(uint16_t s, uint16_t d, uint8_t) const {
    return (uint16_t)(AddChannel<typename F::Red>(s, d, fade8) |
                      AddChannel<typename F::Green>(s, d, fade8) |
                      AddChannel<typename F::Blue>(s, d, fade8));
  }
};

template <class F>
struct SubPixel {
  static constexpr bool kUsesAlpha = false;
  uint16_t Pixel(uint16_t s, uint16_t d, uint8_t) const {
    return (uint16_t)(SubChannel<typename F::Red>(s, d) | SubChannel<typename F::Green>(s, d) |
                      SubChannel<typename F::Blue>(s, d));
  }
};

// ---- row walks --------------------------------------------------------------

// Pixels [from, width) of one row with the per-pixel policy. SrcStep 0 reads
// one source pixel for the whole row (the colour operations).
template <int SrcStep, class Op>
inline void BlendRowPlain(const Op& op, uint16_t* d, const uint16_t* s, const uint8_t* a,
                          int32_t from, int32_t width) {
  for (int32_t i = from; i < width; ++i) {
    const uint8_t w = Op::kUsesAlpha ? a[i] : 0;
    d[i] = op.Pixel(s[i * SrcStep], d[i], w);
  }
}

// Every row of the job, top to bottom, one pixel at a time.
template <class Op>
inline void WalkPlain(const BlitJob& job, const Op& op) {
  uint16_t* d = job.dst;
  const uint16_t* s = job.src;
  const uint8_t* a = job.alpha;
  for (int32_t row = 0; row < job.height; ++row) {
    BlendRowPlain<1>(op, d, s, a, 0, job.width);
    d += job.dstPitch;
    s += job.srcPitch;
    if (Op::kUsesAlpha) a += job.srcPitch;
  }
}

// The unkeyed copy of both forms: each row one memory block. memmove, since
// source and destination may be one bitmap.
inline void CopyRows(const BlitJob& job) {
  if (job.width <= 0 || job.height <= 0) return;
  const size_t rowBytes = (size_t)job.width * 2;
  if (job.srcPitch == job.width && job.dstPitch == job.width) {
    memmove(job.dst, job.src, rowBytes * (size_t)job.height);  // rows are contiguous
    return;
  }
  uint16_t* d = job.dst;
  const uint16_t* s = job.src;
  for (int32_t row = 0; row < job.height; ++row) {
    memmove(d, s, rowBytes);
    d += job.dstPitch;
    s += job.srcPitch;
  }
}

}  // namespace zelk

#endif
