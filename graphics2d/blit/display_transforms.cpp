// The bitmap transforms of CDisplay: the stretched, rotated and tiled draws
// and the scaled, rotated, mirrored and flipped copies. They work on the
// bitmaps' pixels directly, with the geometry worked out once per draw, and
// draw what the display's PutPixel and BltMMX would: only the pixels inside
// dst. The copies are new bitmaps of the display's factory, cleared, so
// whatever a transform leaves out is 0 (transparent).
#include <stddef.h>

#include "graphics2d/blit/pixel/blit_kernels.h"
#include "graphics2d/blit/pixel_bitmap.h"
#include "graphics2d/blit/pixel/rotation.h"
#include "graphics2d/blit/pixel/transforms.h"
#include "graphics2d/display/display.h"

using zelk::PixelSpan;
using zelk::RotationGeometry;
using zelk::RotationRowTerms;
using zelk::StretchAxis;

namespace {

// Whether two pixel spans share any pixel.
bool Overlap(const PixelSpan& a, const PixelSpan& b) {
  if (a.height <= 0 || b.height <= 0) return false;
  const uint16_t* aEnd = a.pixels + (size_t)(a.height - 1) * a.pitch + a.width;
  const uint16_t* bEnd = b.pixels + (size_t)(b.height - 1) * b.pitch + b.width;
  return a.pixels < bEnd && b.pixels < aEnd;
}

// The stretch sampling of src over the part of a target area at (x, y) that
// lies inside out. A BFMT_BUFFER16 source is read from its pixels, as its
// GetPixel reads them; any other source (an animation, which samples its
// current frame, or a bitmap that GetPixel reads as 0) through GetPixel, and
// so is a source drawn into itself: pixel by pixel in the order of the
// per-pixel draw, every row sampled anew.
void Stretch(iBitmapX* src, const PixelSpan& out, int64_t x, int64_t y, const StretchAxis& across,
             const StretchAxis& down) {
  PixelSpan s;
  const bool pixels = src->GetFormat() == BFMT_BUFFER16 && zelk::PixelSpanOf(src, &s) &&
                      s.width >= across.source && s.height >= down.source;
  if (pixels && !Overlap(s, out)) {
    zelk::StretchInto(out, x, y, across, down, true,
                      [&](int32_t sy, const int32_t* columns, int32_t n, uint16_t* row) {
                        zelk::GatherRow(row, &s.At(0, sy), columns, n);
                      });
    return;
  }
  zelk::StretchInto(out, x, y, across, down, false,
                    [&](int32_t sy, const int32_t* columns, int32_t n, uint16_t* row) {
                      for (int32_t i = 0; i < n; ++i) row[i] = src->GetPixel(columns[i], sy);
                    });
}

}  // namespace

int CDisplay::StretchDraw(int x, int y, int w, int h, iBitmapX* src, iBitmapX* dst, int) {
  PixelSpan d;
  if (w <= 0 || h <= 0 || !src || !zelk::PixelSpanOf(dst, &d)) return 0;
  // Only the part of the area inside dst is drawn, as PutPixel would drop the rest.
  Stretch(src, d, x, y, zelk::MakeStretchAxis(src->GetWidth(), w),
          zelk::MakeStretchAxis(src->GetHeight(), h));
  return 0;
}

iBitmapX* CDisplay::CreateScaledBitmap(int w, int h, iBitmapX* src) {
  if (w < 1 || h < 1 || !src) return nullptr;
  iBitmapX* out = CreateBitmap(w, h, false);
  PixelSpan o;
  if (!zelk::PixelSpanOf(out, &o) || o.width < w || o.height < h) return out;
  Stretch(src, o, 0, 0, zelk::MakeStretchAxis(src->GetWidth(), w),
          zelk::MakeStretchAxis(src->GetHeight(), h));
  return out;
}

int CDisplay::RotateDraw(int x, int y, int degrees, iBitmapX* src, iBitmapX* dst, bool skipZero) {
  PixelSpan s, d;
  if (!zelk::PixelSpanOf(src, &s) || !zelk::PixelSpanOf(dst, &d)) return 0;
  const RotationGeometry g = zelk::MakeRotation(degrees, s.pitch, s.height);
  zelk::RotateInto(g, RotationRowTerms::BothFloat, s.pixels, d, x, y, skipZero);
  return 0;
}

iBitmapX* CDisplay::CreateRotatedBitmap(int degrees, iBitmapX* src) {
  PixelSpan s;
  if (!zelk::PixelSpanOf(src, &s)) return nullptr;
  const RotationGeometry g = zelk::MakeRotation(degrees, s.pitch, s.height);
  iBitmapX* out = CreateBitmap(g.width, g.height, false);
  PixelSpan o;
  if (!zelk::PixelSpanOf(out, &o) || o.width < g.width || o.height < g.height) return out;
  // Every counting sample, zero or not.
  zelk::RotateInto(g, RotationRowTerms::CosineFloat, s.pixels, o, 0, 0, false);
  return out;
}

int CDisplay::TileDraw(int x, int y, int w, int h, iBitmapX* tile, iBitmapX* dst, bool key) {
  PixelSpan d;
  if (!tile || !zelk::PixelSpanOf(dst, &d)) return 0;
  const zelk::TileLayout t =
      zelk::MakeTileLayout(tile->GetWidth(), tile->GetHeight(), x, y, w, h, d.width, d.height);
  if (t.Empty()) return 0;
  const int32_t left = (int32_t)((int64_t)x + t.windowLeft), top = (int32_t)((int64_t)y + t.windowTop);
  PixelSpan s;
  const bool pixels = zelk::PixelSpanOf(tile, &s) && s.width == t.tileWidth &&
                      s.height == t.tileHeight;
  const PixelSpan window{&d.At(left, top), t.windowWidth, t.windowHeight, d.pitch};
  if (pixels && Overlap(s, window)) {
    // A tile drawn over itself: its copies are built in a work area first.
    iBitmapX* area = CreateBitmap(t.windowWidth, t.windowHeight, false);
    if (!area) return 0;
    for (int32_t i = t.firstColumn; i < t.endColumn; ++i)
      for (int32_t j = t.firstRow; j < t.endRow; ++j) BltMMX(t.X(i), t.Y(j), tile, area, false);
    BltMMX(left, top, area, dst, key);
    RemoveBitmap(area);
    return 0;
  }
  if (!pixels) {
    // A tile the blits cannot read leaves the area's 0s, which show unkeyed.
    if (!key) zelk::FillRect16(d, left, top, left + t.windowWidth, top + t.windowHeight, 0);
    return 0;
  }
  // Each copy of the tile straight into dst, cut to the window.
  const zelk::BlitKernel copy =
      zelk::FindBlitKernel(key ? zelk::BlitOp::CopyKey : zelk::BlitOp::Copy, zelk::BlitForm::Mmx,
                           m_pixelFormat);
  for (int32_t j = t.firstRow; j < t.endRow; ++j) {
    const int32_t y0 = t.Y(j) > 0 ? t.Y(j) : 0;
    const int32_t y1 = t.Y(j) + t.tileHeight < t.windowHeight ? t.Y(j) + t.tileHeight : t.windowHeight;
    for (int32_t i = t.firstColumn; i < t.endColumn; ++i) {
      const int32_t x0 = t.X(i) > 0 ? t.X(i) : 0;
      const int32_t x1 = t.X(i) + t.tileWidth < t.windowWidth ? t.X(i) + t.tileWidth : t.windowWidth;
      const zelk::BlitJob job{&d.At(left + x0, top + y0), d.pitch, &s.At(x0 - t.X(i), y0 - t.Y(j)),
                              s.pitch, nullptr, x1 - x0, y1 - y0};
      copy(job, 0);
    }
  }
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
