// The pixel work of the surface bitmaps (pure): decoded images written into a
// locked surface of 16 or 32 bits per pixel, the clip of a blit between
// surfaces, and GDI text taken from a text surface into a 16-bit bitmap.
#ifndef ZELK_GRAPHICS2D_DISPLAY_PIXEL_SURFACE_PIXELS_H
#define ZELK_GRAPHICS2D_DISPLAY_PIXEL_SURFACE_PIXELS_H

#include <stdint.h>
#include <string.h>

#include "graphics2d/display/pixel/decoded_layout.h"
#include "graphics2d/display/pixel/screen_copy.h"

namespace zelk {

// A locked surface: its first pixel, row length in bytes, size in pixels and
// bytes per pixel (2, or 4 for X8R8G8B8).
struct SurfaceRows {
  uint8_t* pixels;
  int32_t pitch;
  int32_t width;
  int32_t height;
  int32_t bytes;
};

// Writes the decoded image (width x height in `layout`) into the surface, each
// pixel as toColour(r, g, b), a 16-bit display colour; on a 4-byte surface
// widened as the screen copy widens the screen bitmap, so the image looks the
// same either way. Only what both the image and the surface hold is written;
// a surface of another pixel size is left alone.
template <typename ToColour>
void WriteDecodedToSurface(const uint8_t* src, const DecodedLayout& layout, int32_t width, int32_t height,
                           const SurfaceRows& dst, const WidenMasks& masks, ToColour toColour) {
  if (dst.bytes != 2 && dst.bytes != 4) return;
  if (dst.pitch < 0 || static_cast<int64_t>(dst.pitch) < static_cast<int64_t>(dst.width) * dst.bytes) return;
  const size_t rowBytes = DecodedRowBytes(layout, width);
  const int32_t columns = width < dst.width ? width : dst.width;
  const int32_t rows = height < dst.height ? height : dst.height;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* s = src + rowBytes * static_cast<size_t>(y);
    uint8_t* d = dst.pixels + static_cast<intptr_t>(y) * dst.pitch;
    for (int32_t x = 0; x < columns; ++x, s += layout.bytesPerPixel, d += dst.bytes) {
      const uint16_t colour = toColour(s[layout.red], s[layout.green], s[layout.blue]);
      if (dst.bytes == 2) {
        memcpy(d, &colour, 2);
      } else {
        const uint32_t wide = WidenPixel(colour, masks);
        memcpy(d, &wide, 4);
      }
    }
  }
}

// The blit of a source surface to (x, y) of a destination surface: the whole
// source when it lies strictly inside, else the source rectangle (left, top,
// right, bottom; right and bottom exclusive) that is visible, placed at
// (x, y) moved inside. False when nothing is visible.
struct SurfaceBlt {
  bool whole;
  int32_t x, y;
  int32_t left, top, right, bottom;
};
bool PlanSurfaceBlt(int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                    int32_t dstHeight, SurfaceBlt* out);

// The part of a text of textWidth x textHeight drawn at (x, y) that falls
// inside a destination of dstWidth x dstHeight. False when none does.
struct TextSpan {
  int32_t srcX, srcY;
  int32_t dstX, dstY;
  int32_t columns, rows;
};
bool ClipText(int32_t x, int32_t y, int32_t textWidth, int32_t textHeight, int32_t dstWidth,
              int32_t dstHeight, TextSpan* out);

// Every pixel of the span on the text surface (src, srcPitch bytes a row,
// srcBytes 2 or 4 a pixel) that is not the background value `transparent`
// becomes `colour` in the 16-bit destination (dstPitch pixels a row). The
// unused top byte of a 4-byte pixel is not compared.
void PaintText(const uint8_t* src, int32_t srcPitch, int32_t srcBytes, uint32_t transparent, uint16_t* dst,
               int32_t dstPitch, const TextSpan& span, uint16_t colour);

}  // namespace zelk

#endif
