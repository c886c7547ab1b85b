// The plain kernels, one pixel at a time, the kernel table lookup with the
// processor form chosen at load, and the fill.
#include <string.h>

#include "core/processor_features.h"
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
  WalkPlain(job, AddPixel<F>{AddFade8(fade)});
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

namespace {

// Read once, when the library loads.
const bool kSse2 = (ProcessorFeatureBits() & kFeatureSse2) != 0;

const BlitKernelTable& FormTable(BlitForm form, bool is565) {
  switch (form) {
    case BlitForm::Mmx:
      return is565 ? kMmxKernels565 : kMmxKernels555;
    case BlitForm::Sse2:
      return is565 ? kSse2Kernels565 : kSse2Kernels555;
    default:
      return is565 ? kPlainKernels565 : kPlainKernels555;
  }
}

}  // namespace

bool BlitSse2Available() { return kSse2; }

BlitKernel FindFormKernel(BlitOp op, BlitForm form, int32_t formatCode) {
  const int i = (int)op;
  if (i < 0 || i >= (int)BlitOp::Count) return nullptr;
  if (form == BlitForm::Sse2 && !kSse2) return nullptr;
  return FormTable(form, formatCode == Rgb565::kCode).op[i];
}

BlitKernel FindBlitKernel(BlitOp op, BlitForm form, int32_t formatCode) {
  // The MMX operations take the eight-pixel form where the processor has it.
  if (form == BlitForm::Mmx && kSse2) form = BlitForm::Sse2;
  return FindFormKernel(op, form, formatCode);
}

namespace {

// From this many pixels on, the string store fills faster than any loop: the
// processor widens it to whole cache lines.
constexpr size_t kStringFillPixels = 1024;

// count pixels with 32-bit stores: one pixel first when p is not on a 32-bit
// boundary, then pairs, then the odd pixel.
void FillPairs(uint16_t* p, size_t count, uint16_t colour) {
  if (count != 0 && ((uintptr_t)p & 2u) != 0) {
    *p++ = colour;
    --count;
  }
  const uint32_t pair = (uint32_t)colour * 0x10001u;
  for (; count >= 2; count -= 2, p += 2) memcpy(p, &pair, sizeof pair);
  if (count != 0) *p = colour;
}

#if defined(__i386__) || defined(__x86_64__)
// The string store of 32-bit pairs (64-bit on x86-64) from a boundary of
// their size.
void FillString(uint16_t* p, size_t count, uint16_t colour) {
  const uint32_t pair = (uint32_t)colour * 0x10001u;
  if (((uintptr_t)p & 2u) != 0) {
    *p++ = colour;
    --count;
  }
#if defined(__x86_64__)
  if (((uintptr_t)p & 4u) != 0) {
    memcpy(p, &pair, sizeof pair);
    p += 2;
    count -= 2;
  }
  const uint64_t quad = (uint64_t)pair << 32 | pair;
  size_t n = count / 4;
  __asm__ volatile("rep stosq" : "+D"(p), "+c"(n) : "a"(quad) : "memory");
  FillPairs(p, count % 4, colour);
#else
  size_t n = count / 2;
  __asm__ volatile("rep stosl" : "+D"(p), "+c"(n) : "a"(pair) : "memory");
  if (count % 2 != 0) *p = colour;
#endif
}
#endif

}  // namespace

void FillPixels16(uint16_t* p, size_t count, uint16_t colour) {
#if defined(__i386__) || defined(__x86_64__)
  if (count >= kStringFillPixels) {
    FillString(p, count, colour);
    return;
  }
#endif
  if (kSse2) {
    FillPixels16Sse2(p, count, colour);
    return;
  }
  FillPairs(p, count, colour);
}

}  // namespace zelk
