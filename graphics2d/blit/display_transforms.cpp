// The bitmap transforms of CDisplay: the stretched, rotated and tiled draws
// and the scaled, rotated, mirrored and flipped copies. The draws plot
// through the display's PutPixel or blit with its BltMMX, so they clip as
// those do; the copies are new bitmaps of the display's factory, cleared, so
// whatever a transform leaves out is 0 (transparent).
#include <stddef.h>

#include <vector>

#include "graphics2d/blit/pixel_bitmap.h"
#include "graphics2d/blit/pixel/rotation.h"
#include "graphics2d/blit/pixel/transforms.h"
#include "graphics2d/display/display.h"

using zelk::IndexRange;
using zelk::PixelSpan;
using zelk::RotationGeometry;
using zelk::RotationRowTerms;
using zelk::StretchAxis;

int CDisplay::StretchDraw(int x, int y, int w, int h, iBitmapX* src, iBitmapX* dst, int) {
  PixelSpan d;
  if (w <= 0 || h <= 0 || !src || !zelk::PixelSpanOf(dst, &d)) return 0;
  const StretchAxis across = zelk::MakeStretchAxis(src->GetWidth(), w);
  const StretchAxis down = zelk::MakeStretchAxis(src->GetHeight(), h);
  // Only the part of the area inside dst: PutPixel would drop the rest.
  const IndexRange cols = zelk::VisibleRange(x, across.count, d.width);
  const IndexRange rows = zelk::VisibleRange(y, down.count, d.height);
  for (int32_t k = rows.first; k < rows.end; ++k) {
    const int32_t sy = down.Sample(k);
    for (int32_t j = cols.first; j < cols.end; ++j)
      PutPixel(dst, (int32_t)((int64_t)x + j), (int32_t)((int64_t)y + k),
               src->GetPixel(across.Sample(j), sy));
  }
  return 0;
}

iBitmapX* CDisplay::CreateScaledBitmap(int w, int h, iBitmapX* src) {
  if (w < 1 || h < 1 || !src) return nullptr;
  iBitmapX* out = CreateBitmap(w, h, false);
  PixelSpan o;
  if (!zelk::PixelSpanOf(out, &o) || o.width < w || o.height < h) return out;
  const StretchAxis across = zelk::MakeStretchAxis(src->GetWidth(), w);
  const StretchAxis down = zelk::MakeStretchAxis(src->GetHeight(), h);
  for (int32_t k = 0; k < down.count; ++k) {
    const int32_t sy = down.Sample(k);
    for (int32_t j = 0; j < across.count; ++j) o.At(j, k) = src->GetPixel(across.Sample(j), sy);
  }
  return out;
}

int CDisplay::RotateDraw(int x, int y, int degrees, iBitmapX* src, iBitmapX* dst, bool skipZero) {
  PixelSpan s, d;
  if (!zelk::PixelSpanOf(src, &s) || !zelk::PixelSpanOf(dst, &d)) return 0;
  const RotationGeometry g = zelk::MakeRotation(degrees, s.pitch, s.height);
  // Output rows are counted from the bottom (i) and drawn at y + H' - 1 - i;
  // only the rows and columns that land inside dst are sampled.
  const IndexRange tops = zelk::VisibleRange(y, g.height, d.height);
  const IndexRange cols = zelk::VisibleRange(x, g.width, d.width);
  if (tops.first >= tops.end || cols.first >= cols.end) return 0;
  std::vector<int32_t> samples((size_t)(cols.end - cols.first));
  for (int32_t top = tops.end - 1; top >= tops.first; --top) {
    const int32_t i = g.height - 1 - top;
    zelk::RotationRowSamples(g, i, RotationRowTerms::BothFloat, cols.first, cols.end,
                             samples.data());
    for (int32_t j = cols.first; j < cols.end; ++j) {
      const int32_t at = samples[(size_t)(j - cols.first)];
      if (at < 0) continue;
      const uint16_t v = s.pixels[at];
      if (skipZero && v == 0) continue;
      PutPixel(dst, (int32_t)((int64_t)x + j), (int32_t)((int64_t)y + top), v);
    }
  }
  return 0;
}

iBitmapX* CDisplay::CreateRotatedBitmap(int degrees, iBitmapX* src) {
  PixelSpan s;
  if (!zelk::PixelSpanOf(src, &s)) return nullptr;
  const RotationGeometry g = zelk::MakeRotation(degrees, s.pitch, s.height);
  iBitmapX* out = CreateBitmap(g.width, g.height, false);
  PixelSpan o;
  if (!zelk::PixelSpanOf(out, &o) || o.width < g.width || o.height < g.height) return out;
  std::vector<int32_t> samples((size_t)g.width);
  for (int32_t i = 0; i < g.height; ++i) {
    zelk::RotationRowSamples(g, i, RotationRowTerms::CosineFloat, 0, g.width, samples.data());
    const int32_t top = g.height - 1 - i;
    for (int32_t j = 0; j < g.width; ++j)
      if (samples[(size_t)j] >= 0) o.At(j, top) = s.pixels[samples[(size_t)j]];
  }
  return out;
}

int CDisplay::TileDraw(int x, int y, int w, int h, iBitmapX* tile, iBitmapX* dst, bool key) {
  PixelSpan d;
  if (!tile || !zelk::PixelSpanOf(dst, &d)) return 0;
  const zelk::TileLayout t =
      zelk::MakeTileLayout(tile->GetWidth(), tile->GetHeight(), x, y, w, h, d.width, d.height);
  if (t.Empty()) return 0;
  iBitmapX* area = CreateBitmap(t.windowWidth, t.windowHeight, false);
  if (!area) return 0;
  for (int32_t i = t.firstColumn; i < t.endColumn; ++i)
    for (int32_t j = t.firstRow; j < t.endRow; ++j) BltMMX(t.X(i), t.Y(j), tile, area, false);
  BltMMX((int32_t)((int64_t)x + t.windowLeft), (int32_t)((int64_t)y + t.windowTop), area, dst, key);
  RemoveBitmap(area);
  return 0;
}

namespace {

// A new bitmap of the source's size, with an alpha plane when the source has
// one, and a transform of the pixels (and alpha plane) into it.
template <class Transform>
iBitmapX* TransformedCopy(CDisplay& display, iBitmapX* src, Transform transform) {
  PixelSpan s;
  if (!zelk::PixelSpanOf(src, &s)) return nullptr;
  const bool alpha = src->HasAlpha();
  iBitmapX* out = display.CreateBitmap(s.width, s.height, alpha);
  PixelSpan o;
  if (!zelk::PixelSpanOf(out, &o) || o.width != s.width || o.height != s.height) return out;
  transform(o.pixels, o.pitch, s.pixels, s.pitch, s.width, s.height);
  const BYTE* srcAlpha = src->GetAlphaBuffer();
  BYTE* outAlpha = out->GetAlphaBuffer();
  if (alpha && srcAlpha && outAlpha)
    transform(outAlpha, o.pitch, srcAlpha, s.pitch, s.width, s.height);
  return out;
}

struct Mirror {
  template <class T>
  void operator()(T* d, int32_t dp, const T* s, int32_t sp, int32_t w, int32_t h) const {
    zelk::MirrorPlane(d, dp, s, sp, w, h);
  }
};

struct Flip {
  template <class T>
  void operator()(T* d, int32_t dp, const T* s, int32_t sp, int32_t w, int32_t h) const {
    zelk::FlipPlane(d, dp, s, sp, w, h);
  }
};

}  // namespace

iBitmapX* CDisplay::CreateMirroredBitmap(iBitmapX* src) {
  return TransformedCopy(*this, src, Mirror{});
}

iBitmapX* CDisplay::CreateFlippedBitmap(iBitmapX* src) {
  return TransformedCopy(*this, src, Flip{});
}
