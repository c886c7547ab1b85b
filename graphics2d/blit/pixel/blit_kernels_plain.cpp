// The plain kernels, one pixel at a time, and the kernel table lookup.
#include "graphics2d/blit/pixel/blend_pixel.h"
#include "graphics2d/blit/pixel/blit_kernels.h"

namespace zelk {
namespace {

void PlainCopy(const BlitJob& job, int32_t) { CopyRows(job); }

void PlainCopyKey(const BlitJob& job, int32_t) { WalkPlain(job, CopyKeyPixel{}); }

template <class F, bool Key>
void PlainAlpha(const BlitJob& job, int32_t alpha) {
  WalkPlain(job, AlphaPixel<F, Key>{(uint32_t)alpha});
}

template <class F>
void PlainAlphaPlane(const BlitJob& job, int32_t fade) {
  WalkPlain(job, AlphaPlanePixel<F>{fade});
}

template <class F>
void PlainAdd(const BlitJob& job, int32_t fade) {
  WalkPlain(job, AddPixel<F>{8 * (int64_t)fade});
}

template <class F>
void PlainSub(const BlitJob& job, int32_t) {
  WalkPlain(job, SubPixel<F>{});
}

template <class F>
constexpr BlitKernelTable MakePlainTable() {
  return {{PlainCopy, PlainCopyKey, PlainAlpha<F, true>, PlainAlpha<F, false>, PlainAlphaPlane<F>,
           PlainAdd<F>, PlainSub<F>,
           nullptr,    // AddColor: MMX only
           nullptr}};  // SubColor: MMX only
}

}  // namespace

const BlitKernelTable kPlainKernels565 = MakePlainTable<Rgb565>();
const BlitKernelTable kPlainKernels555 = MakePlainTable<Rgb555>();

BlitKernel FindBlitKernel(BlitOp op, BlitForm form, int32_t formatCode) {
  const int i = (int)op;
  if (i < 0 || i >= (int)BlitOp::Count) return nullptr;
  const bool is565 = formatCode == Rgb565::kCode;
  if (form == BlitForm::Mmx) return (is565 ? kMmxKernels565 : kMmxKernels555).op[i];
  return (is565 ? kPlainKernels565 : kPlainKernels555).op[i];
}

void FillPixels16(uint16_t* p, size_t count, uint16_t colour) {
  for (size_t i = 0; i < count; ++i) p[i] = colour;
}

}  // namespace zelk
