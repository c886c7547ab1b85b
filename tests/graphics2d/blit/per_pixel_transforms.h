// The display's transforms as they were drawn one pixel at a time, through
// the display's PutPixel, GetPixel and BltMMX: the reference that the
// transforms' tests and benchmarks compare the span-based draws against.
#ifndef ZELK_TESTS_GRAPHICS2D_BLIT_PER_PIXEL_TRANSFORMS_H
#define ZELK_TESTS_GRAPHICS2D_BLIT_PER_PIXEL_TRANSFORMS_H

#include <vector>

#include "graphics2d/blit/pixel/rotation.h"
#include "graphics2d/blit/pixel/transforms.h"
#include "graphics2d/blit/pixel_bitmap.h"
#include "graphics2d/display/display.h"

namespace zelk::test {

inline void ReferenceStretch(CDisplay& d, int x, int y, int w, int h, iBitmapX* src, iBitmapX* dst) {
  if (w <= 0 || h <= 0) return;
  const zelk::StretchAxis across = zelk::MakeStretchAxis(src->GetWidth(), w);
  const zelk::StretchAxis down = zelk::MakeStretchAxis(src->GetHeight(), h);
  for (int32_t k = 0; k < down.count; ++k)
    for (int32_t j = 0; j < across.count; ++j)
      d.PutPixel(dst, x + j, y + k, src->GetPixel(across.Sample(j), down.Sample(k)));
}

inline iBitmapX* ReferenceScaled(CDisplay& d, int w, int h, iBitmapX* src) {
  iBitmapX* out = d.CreateBitmap(w, h, false);
  const zelk::StretchAxis across = zelk::MakeStretchAxis(src->GetWidth(), w);
  const zelk::StretchAxis down = zelk::MakeStretchAxis(src->GetHeight(), h);
  for (int32_t k = 0; k < down.count; ++k)
    for (int32_t j = 0; j < across.count; ++j)
      d.PutPixel(out, j, k, src->GetPixel(across.Sample(j), down.Sample(k)));
  return out;
}

// Output row i (from the bottom) of the rotation, each sample through put(j, i, value).
template <class Put>
inline void ReferenceRotation(iBitmapX* src, int degrees, zelk::RotationRowTerms terms, Put put) {
  zelk::PixelSpan s{};
  if (!zelk::PixelSpanOf(src, &s)) return;
  const zelk::RotationGeometry g = zelk::MakeRotation(degrees, s.pitch, s.height);
  std::vector<int32_t> samples((size_t)g.width);
  for (int32_t i = 0; i < g.height; ++i) {
    zelk::RotationRowSamples(g, i, terms, 0, g.width, samples.data());
    for (int32_t j = 0; j < g.width; ++j)
      if (samples[(size_t)j] >= 0) put(j, g.height - 1 - i, s.pixels[samples[(size_t)j]]);
  }
}

inline void ReferenceRotate(CDisplay& d, int x, int y, int degrees, iBitmapX* src, iBitmapX* dst,
                     bool skipZero) {
  ReferenceRotation(src, degrees, zelk::RotationRowTerms::BothFloat,
                    [&](int32_t j, int32_t top, uint16_t v) {
                      if (!(skipZero && v == 0)) d.PutPixel(dst, x + j, y + top, v);
                    });
}

inline iBitmapX* ReferenceRotated(CDisplay& d, int degrees, iBitmapX* src) {
  zelk::PixelSpan s{};
  zelk::PixelSpanOf(src, &s);
  const zelk::RotationGeometry g = zelk::MakeRotation(degrees, s.pitch, s.height);
  iBitmapX* out = d.CreateBitmap(g.width, g.height, false);
  ReferenceRotation(src, degrees, zelk::RotationRowTerms::CosineFloat,
                    [&](int32_t j, int32_t top, uint16_t v) { d.PutPixel(out, j, top, v); });
  return out;
}

// The whole w x h area built from unkeyed copies in a work bitmap, then
// drawn with the caller's key.
inline void ReferenceTile(CDisplay& d, int x, int y, int w, int h, iBitmapX* tile, iBitmapX* dst,
                   bool key) {
  const int32_t tw = tile->GetWidth(), th = tile->GetHeight();
  if (tw <= 0 || th <= 0 || w <= 0 || h <= 0) return;
  iBitmapX* area = d.CreateBitmap(w, h, false);
  for (int32_t i = 0; i <= w / tw; ++i)
    for (int32_t j = 0; j <= h / th; ++j) d.BltMMX(tw * i, th * j, tile, area, false);
  d.BltMMX(x, y, area, dst, key);
  d.RemoveBitmap(area);
}

}  // namespace zelk::test

#endif
