// The blit kernels: pixel loops over raw 16-bit spans, without clipping and
// without any bitmap object. The display's blit operations and the dirty-cell
// grid clip first and then run one kernel, chosen by operation, processor
// form and pixel format from one table. Three forms give the same pixels:
// plain (one pixel at a time, the reference), MMX (four) and SSE2 (eight).
#ifndef ZELK_BLIT_KERNELS_H
#define ZELK_BLIT_KERNELS_H

#include <stddef.h>
#include <stdint.h>

namespace zelk {

// One clipped blit: width x height pixels from src to dst. Pitches are in
// elements (pixels, and alpha bytes, which share the source's pitch). The
// caller guarantees that both areas lie inside their buffers.
struct BlitJob {
  uint16_t* dst;
  int32_t dstPitch;
  const uint16_t* src;
  int32_t srcPitch;
  const uint8_t* alpha;  // alpha plane at the first source pixel, or null
  int32_t width;
  int32_t height;
};

enum class BlitOp : int {
  Copy,        // rows copied as memory blocks
  CopyKey,     // source value 0 is transparent
  Alpha,       // param alpha 0..32, source value 0 transparent
  AlphaNoKey,  // param alpha 0..32, source value 0 blended as black
  AlphaPlane,  // param fade, weight max(plane - fade, 0); needs job.alpha
  Add,         // param fade: min(max, max(0, s - fade steps) + d) per channel
  Sub,         // max(0, d - s) per channel
  AddColor,    // MMX only: param colour added to every dst pixel; src unused
  SubColor,    // MMX only: param colour taken from every dst pixel; src unused
  Count
};

enum class BlitForm : int { Plain, Mmx, Sse2, Count };

using BlitKernel = void (*)(const BlitJob& job, int32_t param);

// The kernel for op in the given form on a display whose pixel-format code is
// formatCode: 0x565 selects the 565 kernels, any other code the 555 ones (as
// the per-channel arithmetic treats every code but 0x565). Null for the
// colour operations in the plain form, which has none. Mmx is what the
// display's MMX operations run: the SSE2 kernels on a processor with SSE2
// (chosen once, when the library loads), the MMX ones otherwise.
BlitKernel FindBlitKernel(BlitOp op, BlitForm form, int32_t formatCode);

// Exactly the kernel of the given form, so that the forms can be compared;
// null for every SSE2 kernel on a processor without SSE2.
BlitKernel FindFormKernel(BlitOp op, BlitForm form, int32_t formatCode);

// Whether the processor has SSE2, read once when the library loads.
bool BlitSse2Available();

// count pixels from p set to colour, with the widest stores the processor
// has: the string store for long runs, 16-byte stores (SSE2) or 32-bit ones
// for short.
void FillPixels16(uint16_t* p, size_t count, uint16_t colour);

// The kernels of one form and format, indexed by BlitOp; each form's file
// defines its two tables.
struct BlitKernelTable {
  BlitKernel op[(int)BlitOp::Count];
};
extern const BlitKernelTable kPlainKernels565, kPlainKernels555;
extern const BlitKernelTable kMmxKernels565, kMmxKernels555;
extern const BlitKernelTable kSse2Kernels565, kSse2Kernels555;

// The short fill with 16-byte stores, from the SSE2 form's file; only on a
// processor with SSE2.
void FillPixels16Sse2(uint16_t* p, size_t count, uint16_t colour);

}  // namespace zelk

#endif
