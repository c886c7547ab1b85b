// The SSE2 kernels: eight pixels per step in 16-bit lanes, with the plain
// form's results. A group of eight that the blend would leave as it is (every
// weight 0, every source pixel the key or 0) is skipped, and one that it would
// turn into the source (every weight full) is copied. A row's last width % 8
// pixels run through the same arithmetic on a padded group.
//
// Compiled with -msse2. Every helper here has internal linkage, so that no
// SSE2 code can stand in for an inline function that the other forms share
// (processors without SSE2 must never run it).
#include <emmintrin.h>
#include <string.h>

#include <type_traits>

#include "graphics2d/blit/pixel/blit_kernels.h"
#include "graphics2d/blit/pixel/pixel_formats.h"

namespace zelk {
namespace {

inline __m128i Load8(const uint16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store8(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Lanes8(uint32_t v) { return _mm_set1_epi16((short)(uint16_t)v); }
inline int ZeroLanes(__m128i v) {
  return _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_setzero_si128()));
}
constexpr int kAllLanes = 0xFFFF;

// Eight alpha bytes widened to eight 16-bit lanes.
inline __m128i Weights8(const uint8_t* a) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                           _mm_setzero_si128());
}

// Lanes where zero is set keep d, the others take r.
inline __m128i Select(__m128i zero, __m128i d, __m128i r) {
  return _mm_or_si128(_mm_and_si128(zero, d), _mm_andnot_si128(zero, r));
}

// ---- arithmetic -------------------------------------------------------------

// The channel's value at bit 0 of each lane.
template <class C>
inline __m128i ChannelLow(__m128i p) {
  const __m128i v = _mm_srli_epi16(p, C::kShift);
  if constexpr (C::kShift + C::kBits == 16) return v;  // nothing above it
  return _mm_and_si128(v, Lanes8((uint32_t)C::kMask >> C::kShift));
}

// floor((s t + d (32 - t)) / 32) = d + floor((s - d) t / 32): one
// multiplication, rounding down with the arithmetic shift. A channel below
// the lane's sign bit (and off bit 0) works in place: (s - d) at its place
// fits a signed lane, and the high half of its product with t x 2^(11 -
// shift) is floor((s - d) t / 32). The others work at bit 0, where (s - d) t
// fits a signed lane for weights 0..32.
template <class C>
inline __m128i BlendChannel(__m128i s, __m128i d, __m128i t) {
  if constexpr (C::kMask < 0x8000 && C::kShift > 0) {
    const __m128i mask = Lanes8(C::kMask);
    const __m128i dc = _mm_and_si128(d, mask);
    const __m128i diff = _mm_sub_epi16(_mm_and_si128(s, mask), dc);
    const __m128i q = _mm_mulhi_epi16(diff, _mm_slli_epi16(t, 11 - C::kShift));
    return _mm_add_epi16(dc, _mm_slli_epi16(q, C::kShift));
  } else {
    const __m128i sc = ChannelLow<C>(s), dc = ChannelLow<C>(d);
    const __m128i v =
        _mm_add_epi16(dc, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sc, dc), t), 5));
    return _mm_slli_epi16(v, C::kShift);
  }
}

template <class F>
inline __m128i Blend8(__m128i s, __m128i d, __m128i t) {
  return _mm_or_si128(BlendChannel<typename F::Red>(s, d, t),
                      _mm_or_si128(BlendChannel<typename F::Green>(s, d, t),
                                   BlendChannel<typename F::Blue>(s, d, t)));
}

// The channel at the top bits of each lane, where saturating lane arithmetic
// clamps it, and back. The top channel needs no shift; the channel at bit 0
// needs no mask, the shift drops everything above it.
template <class C>
inline __m128i ChannelTop(__m128i p) {
  if constexpr (C::kShift == 0) return _mm_slli_epi16(p, C::kTop);
  const __m128i masked = _mm_and_si128(p, Lanes8(C::kMask));
  if constexpr (C::kTop == 0) return masked;
  return _mm_slli_epi16(masked, C::kTop);
}
template <class C>
inline __m128i ChannelBack(__m128i top) {
  if constexpr (C::kShift == 0) return _mm_srli_epi16(top, C::kTop);
  return _mm_and_si128(_mm_srli_epi16(top, C::kTop), Lanes8(C::kMask));
}

// The source channel's 8-bit value less 8 x fade (saturating at 0), at the
// top of each lane: an 8-bit value shifted left by 8 is the channel's top.
template <class C>
inline __m128i FadedChannelTop(__m128i s, __m128i fade8) {
  const __m128i masked = _mm_and_si128(s, Lanes8(C::kMask));
  __m128i v;
  if constexpr (C::kDown8 >= 0) {
    v = _mm_srli_epi16(masked, C::kDown8);
  } else {
    v = _mm_slli_epi16(masked, -C::kDown8);
  }
  return _mm_slli_epi16(_mm_subs_epu16(v, fade8), 8);
}

// ---- group policies: Group(d, s, a) reads and writes eight pixels ------------

struct CopyKeyGroup {
  static constexpr bool kUsesAlpha = false;
  void Group(uint16_t* d, const uint16_t* s, const uint8_t*) const {
    const __m128i sv = Load8(s);
    const __m128i zero = _mm_cmpeq_epi16(sv, _mm_setzero_si128());
    if (_mm_movemask_epi8(zero) == kAllLanes) return;
    // No branch on a mix of keyed and drawn pixels: it would not be predicted.
    Store8(d, Select(zero, Load8(d), sv));
  }
};

template <class F, bool Key>
struct AlphaGroup {
  static constexpr bool kUsesAlpha = false;
  __m128i t;
  void Group(uint16_t* d, const uint16_t* s, const uint8_t*) const {
    const __m128i sv = Load8(s);
    if (!Key) {
      Store8(d, Blend8<F>(sv, Load8(d), t));
      return;
    }
    const __m128i zero = _mm_cmpeq_epi16(sv, _mm_setzero_si128());
    if (_mm_movemask_epi8(zero) == kAllLanes) return;
    const __m128i dv = Load8(d);
    Store8(d, Select(zero, dv, Blend8<F>(sv, dv, t)));
  }
};

template <class F>
struct AlphaPlaneGroup {
  static constexpr bool kUsesAlpha = true;
  __m128i fade;
  // A full weight gives the source's channel bits.
  static __m128i Bits() { return Lanes8(F::Red::kMask | F::Green::kMask | F::Blue::kMask); }
  // Weights that are all 0 or all 32 (both multiples of 32) skip or copy.
  static void Weighed(uint16_t* d, const uint16_t* s, __m128i t) {
    if (ZeroLanes(_mm_and_si128(t, Lanes8(31))) == kAllLanes) {
      const int zero = ZeroLanes(t);
      if (zero == kAllLanes) return;
      if (zero == 0 && ZeroLanes(_mm_sub_epi16(t, Lanes8(32))) == kAllLanes) {
        Store8(d, _mm_and_si128(Load8(s), Bits()));
        return;
      }
    }
    Store8(d, Blend8<F>(Load8(s), Load8(d), t));
  }
  void Group(uint16_t* d, const uint16_t* s, const uint8_t* a) const {
    Weighed(d, s, _mm_subs_epu16(Weights8(a), fade));
  }
  // Two groups with one load of their weights and, in the common case, one
  // test of both.
  void Pair(uint16_t* d, const uint16_t* s, const uint8_t* a) const {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i t0 = _mm_subs_epu16(_mm_unpacklo_epi8(w, _mm_setzero_si128()), fade);
    const __m128i t1 = _mm_subs_epu16(_mm_unpackhi_epi8(w, _mm_setzero_si128()), fade);
    if (ZeroLanes(_mm_and_si128(_mm_or_si128(t0, t1), Lanes8(31))) == kAllLanes) {
      Weighed(d, s, t0);
      Weighed(d + 8, s + 8, t1);
      return;
    }
    Store8(d, Blend8<F>(Load8(s), Load8(d), t0));
    Store8(d + 8, Blend8<F>(Load8(s + 8), Load8(d + 8), t1));
  }
};

template <class F, bool Faded>
struct AddGroup {
  static constexpr bool kUsesAlpha = false;
  __m128i fade8;
  template <class C>
  __m128i Channel(__m128i s, __m128i d) const {
    const __m128i st = Faded ? FadedChannelTop<C>(s, fade8) : ChannelTop<C>(s);
    return ChannelBack<C>(_mm_adds_epu16(st, ChannelTop<C>(d)));
  }
  void Group(uint16_t* d, const uint16_t* s, const uint8_t*) const {
    const __m128i sv = Load8(s);
    if (ZeroLanes(sv) == kAllLanes) return;  // adds nothing
    const __m128i dv = Load8(d);
    Store8(d, _mm_or_si128(Channel<typename F::Red>(sv, dv),
                           _mm_or_si128(Channel<typename F::Green>(sv, dv),
                                        Channel<typename F::Blue>(sv, dv))));
  }
};

template <class F>
struct SubGroup {
  static constexpr bool kUsesAlpha = false;
  template <class C>
  static __m128i Channel(__m128i s, __m128i d) {
    return ChannelBack<C>(_mm_subs_epu16(ChannelTop<C>(d), ChannelTop<C>(s)));
  }
  void Group(uint16_t* d, const uint16_t* s, const uint8_t*) const {
    const __m128i sv = Load8(s);
    if (ZeroLanes(sv) == kAllLanes) return;  // takes nothing away
    const __m128i dv = Load8(d);
    Store8(d, _mm_or_si128(Channel<typename F::Red>(sv, dv),
                           _mm_or_si128(Channel<typename F::Green>(sv, dv),
                                        Channel<typename F::Blue>(sv, dv))));
  }
};

// ---- row walk ---------------------------------------------------------------

// The last n (< 8) pixels of a row through the group arithmetic: copied into
// a group of eight, the rest of it zero (transparent, weight 0), and back.
template <int SrcStep, class Op>
inline void TailGroup(const Op& op, uint16_t* d, const uint16_t* s, const uint8_t* a, int32_t n) {
  uint16_t dg[8] = {}, sg[8] = {};
  uint8_t ag[8] = {};
  memcpy(dg, d, (size_t)n * 2);
  memcpy(sg, s, (size_t)(SrcStep ? n : 8) * 2);
  if (Op::kUsesAlpha) memcpy(ag, a, (size_t)n);
  op.Group(dg, sg, ag);
  memcpy(d, dg, (size_t)n * 2);
}

// Whether a policy also takes two groups at once (Pair).
template <class Op, class = void>
struct HasPairs : std::false_type {};
template <class Op>
struct HasPairs<Op, std::void_t<decltype(&Op::Pair)>> : std::true_type {};

// Every row of the job as width / 8 groups (in pairs where the policy takes
// them) and a padded tail. SrcStep 0 reads the same eight source pixels at
// every group (the colour operations pass eight copies of the colour).
template <int SrcStep, class Op>
void Walk8(const BlitJob& job, const Op& op) {
  uint16_t* d = job.dst;
  const uint16_t* s = job.src;
  const uint8_t* a = job.alpha;
  const int32_t groups = job.width & ~7;
  const int32_t tail = job.width - groups;
  for (int32_t row = 0; row < job.height; ++row) {
    int32_t i = 0;
    if constexpr (HasPairs<Op>::value) {
      for (; i + 16 <= groups; i += 16) op.Pair(d + i, s + i * SrcStep, a + i);
    }
    for (; i < groups; i += 8) op.Group(d + i, s + i * SrcStep, a + i);
    if (tail) TailGroup<SrcStep>(op, d + groups, s + groups * SrcStep, a + groups, tail);
    d += job.dstPitch;
    s += job.srcPitch;
    if (Op::kUsesAlpha) a += job.srcPitch;
  }
}

// ---- kernels ----------------------------------------------------------------

// A row copied inline, without a call per row.
inline void CopyRow(uint16_t* d, const uint16_t* s, int32_t n) {
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i a = Load8(s + i), b = Load8(s + i + 8);
    Store8(d + i, a);
    Store8(d + i + 8, b);
  }
  if (i + 8 <= n) {
    Store8(d + i, Load8(s + i));
    i += 8;
  }
  if (i + 4 <= n) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i)));
    i += 4;
  }
  for (; i < n; ++i) d[i] = s[i];
}

// The bytes from the job's first pixel to its last one in a buffer of the
// given pitch.
inline bool Overlap(uintptr_t a, uintptr_t aEnd, uintptr_t b, uintptr_t bEnd) {
  return a < bEnd && b < aEnd;
}

void Sse2Copy(const BlitJob& job, int32_t param) {
  if (job.width <= 0 || job.height <= 0) return;
  const uintptr_t d = (uintptr_t)job.dst, s = (uintptr_t)job.src;
  const uintptr_t dEnd = d + ((size_t)(job.height - 1) * job.dstPitch + job.width) * 2;
  const uintptr_t sEnd = s + ((size_t)(job.height - 1) * job.srcPitch + job.width) * 2;
  // Contiguous rows are one block for the C library; areas that share bytes
  // keep the plain form's memory moves.
  const bool contiguous = job.srcPitch == job.width && job.dstPitch == job.width;
  if (contiguous || Overlap(d, dEnd, s, sEnd)) {
    kPlainKernels565.op[(int)BlitOp::Copy](job, param);
    return;
  }
  uint16_t* dp = job.dst;
  const uint16_t* sp = job.src;
  for (int32_t row = 0; row < job.height; ++row) {
    CopyRow(dp, sp, job.width);
    dp += job.dstPitch;
    sp += job.srcPitch;
  }
}

void Sse2CopyKey(const BlitJob& job, int32_t) { Walk8<1>(job, CopyKeyGroup{}); }

template <class F, bool Key>
void Sse2Alpha(const BlitJob& job, int32_t alpha) {
  // Every bit of a 565 pixel is a channel bit: weight 0 leaves every pixel as
  // it is and weight 32 gives the source's.
  if constexpr (F::kCode == 0x565) {
    if (alpha == 0) return;
    if (alpha == 32) return Key ? Sse2CopyKey(job, 0) : Sse2Copy(job, 0);
  }
  Walk8<1>(job, AlphaGroup<F, Key>{Lanes8((uint32_t)alpha)});
}

template <class F>
void Sse2AlphaPlane(const BlitJob& job, int32_t fade) {
  // Fades beyond the lanes' range weigh every pixel 0, as in the plain form.
  const uint32_t f = fade < 0 ? 0u : fade > 65535 ? 65535u : (uint32_t)fade;
  Walk8<1>(job, AlphaPlaneGroup<F>{Lanes8(f)});
}

template <class F>
void Sse2Add(const BlitJob& job, int32_t fade) {
  if (fade == 0) {
    Walk8<1>(job, AddGroup<F, false>{_mm_setzero_si128()});
    return;
  }
  // From a fade of 32 on every source value fades to 0, as in the plain form
  // (no 8-bit value reaches 256); a negative fade is a large one in the lanes.
  const uint32_t fade8 = fade > 32 ? 256u : 8u * (uint32_t)fade;
  Walk8<1>(job, AddGroup<F, true>{Lanes8(fade8)});
}

template <class F>
void Sse2Sub(const BlitJob& job, int32_t) {
  Walk8<1>(job, SubGroup<F>{});
}

// The colour in the source's role: eight copies read at every group.
template <class Op>
void WithColour(const BlitJob& job, int32_t colour, const Op& op) {
  uint16_t eight[8];
  for (uint16_t& c : eight) c = (uint16_t)colour;
  BlitJob j = job;
  j.src = eight;
  j.srcPitch = 0;
  j.alpha = nullptr;
  Walk8<0>(j, op);
}

template <class F>
void Sse2AddColor(const BlitJob& job, int32_t colour) {
  WithColour(job, colour, AddGroup<F, false>{_mm_setzero_si128()});
}

template <class F>
void Sse2SubColor(const BlitJob& job, int32_t colour) {
  WithColour(job, colour, SubGroup<F>{});
}

template <class F>
constexpr BlitKernelTable MakeSse2Table() {
  return {{Sse2Copy, Sse2CopyKey, Sse2Alpha<F, true>, Sse2Alpha<F, false>, Sse2AlphaPlane<F>,
           Sse2Add<F>, Sse2Sub<F>, Sse2AddColor<F>, Sse2SubColor<F>}};
}

}  // namespace

const BlitKernelTable kSse2Kernels565 = MakeSse2Table<Rgb565>();
const BlitKernelTable kSse2Kernels555 = MakeSse2Table<Rgb555>();

void FillPixels16Sse2(uint16_t* p, size_t count, uint16_t colour) {
  if (count < 8) {
    for (size_t i = 0; i < count; ++i) p[i] = colour;
    return;
  }
  // Both ends unaligned, the middle in aligned stores; every lane holds the
  // colour, so the overlapping stores agree.
  const __m128i v = Lanes8(colour);
  uint16_t* const last = p + count - 8;
  Store8(p, v);
  Store8(last, v);
  uintptr_t a = ((uintptr_t)p + 16) & ~(uintptr_t)15;
  const uintptr_t end = (uintptr_t)last;
  for (; a + 64 <= end; a += 64) {
    __m128i* q = reinterpret_cast<__m128i*>(a);
    _mm_store_si128(q, v);
    _mm_store_si128(q + 1, v);
    _mm_store_si128(q + 2, v);
    _mm_store_si128(q + 3, v);
  }
  for (; a < end; a += 16) _mm_store_si128(reinterpret_cast<__m128i*>(a), v);
}

}  // namespace zelk
