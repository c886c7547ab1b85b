// The MMX arithmetic: the blends of blend_pixel.h on four pixels at once in
// 16-bit lanes, and the row walk that runs quads and then the plain tail.
// Only the MMX kernel file includes this (it needs -mmmx).
#ifndef ZELK_BLIT_BLEND_QUAD_MMX_H
#define ZELK_BLIT_BLEND_QUAD_MMX_H

#include <mmintrin.h>
#include <stdint.h>
#include <string.h>

#include "graphics2d/blit/pixel/blend_pixel.h"

namespace zelk {

// Quads need no alignment beyond the pixels' own.
inline __m64 LoadQuad(const uint16_t* p) {
  __m64 v;
  memcpy(&v, p, 8);
  return v;
}

inline void StoreQuad(uint16_t* p, __m64 v) { memcpy(p, &v, 8); }

// Four alpha bytes widened to four 16-bit lanes.
inline __m64 LoadWeights(const uint8_t* a) {
  int32_t w;
  memcpy(&w, a, 4);
  return _mm_unpacklo_pi8(_mm_cvtsi32_si64(w), _mm_setzero_si64());
}

inline __m64 Lanes(uint32_t v) { return _mm_set1_pi16((short)(uint16_t)v); }

template <class C>
inline __m64 ChannelLanes() {
  return Lanes(C::kMask);
}

// Lanes whose source is 0 keep the destination (a branch-free select).
inline __m64 KeepWhereZero(__m64 s, __m64 d, __m64 result) {
  const __m64 zero = _mm_cmpeq_pi16(s, _mm_setzero_si64());
  return _mm_or_si64(_mm_and_si64(zero, d), _mm_andnot_si64(zero, result));
}

// floor((s * t + d * u) / 32) per channel with u = 32 - t, lane by lane
// (exact for weights 0..32: no sum saturates).
// Red is shifted down by 5 before its products, since red * 32 would not fit
// in the lane at its place; the mask then keeps exactly the quotient's bits.
template <class F>
inline __m64 BlendQuad(__m64 s, __m64 d, __m64 t, __m64 u) {
  static_assert(F::Blue::kShift == 0, "blue is taken unmasked at bit 0");
  const __m64 red = ChannelLanes<typename F::Red>();
  const __m64 green = ChannelLanes<typename F::Green>();
  const __m64 blue = ChannelLanes<typename F::Blue>();
  const __m64 r = _mm_and_si64(
      _mm_adds_pu16(_mm_mullo_pi16(_mm_srli_pi16(_mm_and_si64(s, red), 5), t),
                    _mm_mullo_pi16(_mm_srli_pi16(_mm_and_si64(d, red), 5), u)),
      red);
  const __m64 g = _mm_and_si64(
      _mm_srli_pi16(_mm_adds_pu16(_mm_mullo_pi16(_mm_and_si64(s, green), t),
                                  _mm_mullo_pi16(_mm_and_si64(d, green), u)),
                    5),
      green);
  // Blue sits at bit 0: the quotient is at most 31 and needs no mask.
  const __m64 b = _mm_srli_pi16(_mm_adds_pu16(_mm_mullo_pi16(_mm_and_si64(s, blue), t),
                                              _mm_mullo_pi16(_mm_and_si64(d, blue), u)),
                                5);
  return _mm_or_si64(r, _mm_or_si64(g, b));
}

// The channel moved to the top bits of each lane.
template <class C>
inline __m64 ChannelTop(__m64 p) {
  return _mm_slli_pi16(_mm_and_si64(p, ChannelLanes<C>()), C::kTop);
}

// The source channel with 8 * fade taken off its 8-bit value (saturating at
// 0), at the top of each lane: an 8-bit value shifted left by 8 is exactly
// the channel's top position.
template <class C>
inline __m64 FadedChannelTop(__m64 s, __m64 fade8) {
  const __m64 masked = _mm_and_si64(s, ChannelLanes<C>());
  __m64 v;
  if constexpr (C::kDown8 >= 0) {
    v = _mm_srli_pi16(masked, C::kDown8);
  } else {
    v = _mm_slli_pi16(masked, -C::kDown8);
  }
  return _mm_slli_pi16(_mm_subs_pu16(v, fade8), 8);
}

// A top-aligned channel result back at its place.
template <class C>
inline __m64 ChannelBack(__m64 top) {
  return _mm_and_si64(_mm_srli_pi16(top, C::kTop), ChannelLanes<C>());
}

// ---- quad policies: the per-pixel policy (for the tail) plus Quad() ---------

struct CopyKeyQuad : CopyKeyPixel {
  __m64 Quad(__m64 s, __m64 d, __m64) const { return KeepWhereZero(s, d, s); }
};

template <class F, bool Key>
struct AlphaQuad : AlphaPixel<F, Key> {
  __m64 t, u;
  explicit AlphaQuad(uint32_t alpha)
      : AlphaPixel<F, Key>{alpha}, t(Lanes(alpha)), u(Lanes(32u - alpha)) {}
  __m64 Quad(__m64 s, __m64 d, __m64) const {
    const __m64 r = BlendQuad<F>(s, d, t, u);
    return Key ? KeepWhereZero(s, d, r) : r;
  }
};

template <class F>
struct AlphaPlaneQuad : AlphaPlanePixel<F> {
  __m64 fadeLanes, scale;
  explicit AlphaPlaneQuad(int32_t fade)
      : AlphaPlanePixel<F>{fade}, fadeLanes(Lanes((uint32_t)fade)), scale(Lanes(32)) {}
  // No lane is skipped: a weight of 0 gives back the destination exactly.
  __m64 Quad(__m64 s, __m64 d, __m64 a) const {
    const __m64 t = _mm_subs_pu16(a, fadeLanes);
    return BlendQuad<F>(s, d, t, _mm_sub_pi16(scale, t));
  }
};

template <class F, bool Faded>
struct AddQuad : AddPixel<F> {
  __m64 fade8;
  explicit AddQuad(int32_t fade)
      : AddPixel<F>{AddFade8(fade)}, fade8(Lanes(8u * (uint32_t)fade)) {}
  template <class C>
  __m64 Channel(__m64 s, __m64 d) const {
    const __m64 st = Faded ? FadedChannelTop<C>(s, fade8) : ChannelTop<C>(s);
    return ChannelBack<C>(_mm_adds_pu16(st, ChannelTop<C>(d)));
  }
  __m64 Quad(__m64 s, __m64 d, __m64) const {
    return _mm_or_si64(Channel<typename F::Red>(s, d),
                       _mm_or_si64(Channel<typename F::Green>(s, d), Channel<typename F::Blue>(s, d)));
  }
};

template <class F>
struct SubQuad : SubPixel<F> {
  template <class C>
  static __m64 Channel(__m64 s, __m64 d) {
    return ChannelBack<C>(_mm_subs_pu16(ChannelTop<C>(d), ChannelTop<C>(s)));
  }
  __m64 Quad(__m64 s, __m64 d, __m64) const {
    return _mm_or_si64(Channel<typename F::Red>(s, d),
                       _mm_or_si64(Channel<typename F::Green>(s, d), Channel<typename F::Blue>(s, d)));
  }
};

// ---- row walk ---------------------------------------------------------------

// Every row as width / 4 quads, each read and written as one 64-bit value,
// then the width % 4 tail with the plain arithmetic of the same policy.
// SrcStep 0 reads the source quad at the same place for the whole row (the
// colour operations pass four copies of the colour). Ends the MMX state.
template <int SrcStep, class Op>
inline void WalkMmx(const BlitJob& job, const Op& op) {
  uint16_t* d = job.dst;
  const uint16_t* s = job.src;
  const uint8_t* a = job.alpha;
  const int32_t quads = job.width & ~3;
  for (int32_t row = 0; row < job.height; ++row) {
    for (int32_t i = 0; i < quads; i += 4) {
      const __m64 w = Op::kUsesAlpha ? LoadWeights(a + i) : _mm_setzero_si64();
      StoreQuad(d + i, op.Quad(LoadQuad(s + i * SrcStep), LoadQuad(d + i), w));
    }
    BlendRowPlain<SrcStep>(op, d, s, a, quads, job.width);
    d += job.dstPitch;
    s += job.srcPitch;
    if (Op::kUsesAlpha) a += job.srcPitch;
  }
  _mm_empty();
}

}  // namespace zelk

#endif
