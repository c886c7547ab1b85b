// The MMX kernels: four pixels per step, the plain arithmetic for each row's
// tail. Compiled with -mmmx.
#include "graphics2d/blit/pixel/blend_quad_mmx.h"
#include "graphics2d/blit/pixel/blit_kernels.h"

namespace zelk {
namespace {

// The unkeyed copy moves memory blocks; MMX has nothing to add to it.
void MmxCopy(const BlitJob& job, int32_t) { CopyRows(job); }

void MmxCopyKey(const BlitJob& job, int32_t) { WalkMmx<1>(job, CopyKeyQuad{}); }

template <class F, bool Key>
void MmxAlpha(const BlitJob& job, int32_t alpha) {
  WalkMmx<1>(job, AlphaQuad<F, Key>((uint32_t)alpha));
}

template <class F>
void MmxAlphaPlane(const BlitJob& job, int32_t fade) {
  WalkMmx<1>(job, AlphaPlaneQuad<F>(fade));
}

template <class F>
void MmxAdd(const BlitJob& job, int32_t fade) {
  // Without a fade the source needs no reduction.
  if (fade == 0) {
    WalkMmx<1>(job, AddQuad<F, false>(0));
  } else {
    WalkMmx<1>(job, AddQuad<F, true>(fade));
  }
}

template <class F>
void MmxSub(const BlitJob& job, int32_t) {
  WalkMmx<1>(job, SubQuad<F>{});
}

// The colour in the source's role: four copies read at every quad.
template <class Op>
void WithColour(const BlitJob& job, int32_t colour, const Op& op) {
  const uint16_t c = (uint16_t)colour;
  const uint16_t four[4] = {c, c, c, c};
  BlitJob j = job;
  j.src = four;
  j.srcPitch = 0;
  j.alpha = nullptr;
  WalkMmx<0>(j, op);
}

template <class F>
void MmxAddColor(const BlitJob& job, int32_t colour) {
  WithColour(job, colour, AddQuad<F, false>(0));
}

template <class F>
void MmxSubColor(const BlitJob& job, int32_t colour) {
  WithColour(job, colour, SubQuad<F>{});
}

template <class F>
constexpr BlitKernelTable MakeMmxTable() {
  return {{MmxCopy, MmxCopyKey, MmxAlpha<F, true>, MmxAlpha<F, false>, MmxAlphaPlane<F>, MmxAdd<F>,
           MmxSub<F>, MmxAddColor<F>, MmxSubColor<F>}};
}

}  // namespace

const BlitKernelTable kMmxKernels565 = MakeMmxTable<Rgb565>();
const BlitKernelTable kMmxKernels555 = MakeMmxTable<Rgb555>();

}  // namespace zelk
