// Moving the 16-bit screen bitmap into the back buffer (pure). The back buffer
// has the primary surface's format: 16 bits per pixel, copied unchanged, or
// X8R8G8B8 on a 32-bit desktop, each pixel widened from 565.
#ifndef ZELK_GRAPHICS2D_DISPLAY_SCREEN_COPY_H
#define ZELK_GRAPHICS2D_DISPLAY_SCREEN_COPY_H

#include <stdint.h>

namespace zelk {

// Channel masks of the 16-bit source; the widening takes the red bits down by
// 8, green down by 3 and blue up by 3 (white 565 becomes 0x00F8FCF8).
struct WidenMasks {
  uint16_t red, green, blue;
};

inline uint32_t WidenPixel(uint16_t p, const WidenMasks& m) {
  uint32_t r = static_cast<uint32_t>(p & m.red) >> 8;
  uint32_t g = static_cast<uint32_t>(p & m.green) >> 3;
  uint32_t b = static_cast<uint32_t>(p & m.blue) << 3;
  return (r << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// One block of rows: `columns` pixels of each of `rows` rows, the source
// `srcPitch` pixels and the destination `dstPitch` bytes from one row to the
// next. Groups of four pixels move as 64-bit steps; the columns left over
// past the last whole group move one by one.
struct CopyBlock {
  const uint16_t* src;
  int32_t srcPitch;
  uint8_t* dst;
  int32_t dstPitch;
  int32_t columns;
  int32_t rows;
};

// Plain forms: the reference.
void CopyRows16(const CopyBlock& b);
void WidenRows32(const CopyBlock& b, const WidenMasks& m);
// MMX forms (the per-frame path); the same pixels.
void CopyRows16MMX(const CopyBlock& b);
void WidenRows32MMX(const CopyBlock& b, const WidenMasks& m);

// The part of rectangle (left, top, right, bottom; right and bottom
// exclusive) that lies inside a width x height area. False when nothing does.
bool ClipToArea(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom, int32_t width,
                int32_t height);

}  // namespace zelk

#endif
