// The 16-bit pixels of a bitmap, as the pen and the transforms draw into and
// read them.
#ifndef ZELK_BLIT_PIXEL_BITMAP_H
#define ZELK_BLIT_PIXEL_BITMAP_H

#include "ZelkGraphics.h"
#include "graphics2d/blit/pixel/blit_clip.h"
#include "graphics2d/blit/pixel/primitives.h"

namespace zelk {

// The pixel buffer of a bitmap that holds 16-bit pixels (with or without an
// alpha plane) in a buffer of sound geometry. Anything else (null, a
// run-length, 8-bit or surface bitmap, an animation, which holds no pixels of
// its own) gives false: 16-bit stores into it would run past its storage.
inline bool PixelSpanOf(iBitmapX* b, PixelSpan* span) {
  if (!b) return false;
  const int format = b->GetFormat();
  if (format != BFMT_BUFFER16 && format != BFMT_BUFFER16_ALPHA) return false;
  void* buffer = b->GetBuffer();
  const int32_t width = b->GetWidth(), height = b->GetHeight(), pitch = b->GetPitch();
  if (!buffer || width < 0 || height < 0 || pitch < width) return false;
  *span = PixelSpan{static_cast<uint16_t*>(buffer), width, height, pitch};
  return true;
}

// A rectangle of the pure clip code as the Win32 RECT the operations take, and back.
inline RECT ToRect(const BlitRect& r) {
  RECT out;
  out.left = r.left;
  out.top = r.top;
  out.right = r.right;
  out.bottom = r.bottom;
  return out;
}

inline BlitRect FromRect(const RECT& r) {
  return BlitRect{(int32_t)r.left, (int32_t)r.top, (int32_t)r.right, (int32_t)r.bottom};
}

}  // namespace zelk

#endif
