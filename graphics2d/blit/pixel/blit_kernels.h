// The blit kernels: pixel loops over raw 16-bit spans, without clipping and
// without any bitmap object. The display's blit operations and the dirty-cell
// grid clip first and then run one kernel, chosen by operation, processor
// form and pixel format from one table.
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

enum class BlitForm : int { Plain, Mmx, Count };

using BlitKernel = void (*)(const BlitJob& job, int32_t param);

// The kernel for op in the given form on a display whose pixel-format code is
// formatCode: 0x565 selects the 565 kernels, any other code the 555 ones (as
// the per-channel arithmetic treats every code but 0x565). Null for the
// colour operations in the plain form, which has none.
BlitKernel FindBlitKernel(BlitOp op, BlitForm form, int32_t formatCode);

// count pixels from p set to colour.
void FillPixels16(uint16_t* p, size_t count, uint16_t colour);

// The kernels of one form and format, indexed by BlitOp; each form's file
// defines its two tables.
struct BlitKernelTable {
  BlitKernel op[(int)BlitOp::Count];
};
extern const BlitKernelTable kPlainKernels565, kPlainKernels555;
extern const BlitKernelTable kMmxKernels565, kMmxKernels555;

}  // namespace zelk

#endif
