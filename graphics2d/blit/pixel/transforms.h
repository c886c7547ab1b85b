// Layouts of the bitmap transforms, apart from any bitmap object: which
// source pixel each stretched pixel takes, where the copies of a tile go, and
// the mirrored and flipped copies of a pixel (or alpha) plane. The rotation's
// geometry is in rotation.h.
#ifndef ZELK_BLIT_TRANSFORMS_H
#define ZELK_BLIT_TRANSFORMS_H

#include <stdint.h>
#include <string.h>

#include "graphics2d/blit/pixel/primitives.h"

namespace zelk {

// One axis of the nearest-neighbour stretch of a source of `source` pixels
// over `target` pixels. Two accumulators walk the target: each grows by the
// source size before a target pixel and the walk ends once it reaches source
// x target; so target pixel j (0 <= j < count) takes source pixel
// floor((j + 1) x source / target), and only target - 1 pixels are written.
// That last pixel left out is how the display has always stretched, and
// games allow for it. 64-bit products: any 32-bit sizes are safe.
struct StretchAxis {
  int32_t source;
  int32_t target;
  int32_t count;  // target pixels written: target - 1, or 0

  int32_t Sample(int32_t j) const { return (int32_t)(((int64_t)j + 1) * source / target); }
};

StretchAxis MakeStretchAxis(int32_t source, int32_t target);

// The range [first, end) of target pixels j < count whose place origin + j
// lies in [0, extent): the part of a stretched area that a bitmap of that
// extent shows. first >= end when nothing shows.
struct IndexRange {
  int32_t first;
  int32_t end;
};
IndexRange VisibleRange(int64_t origin, int64_t count, int64_t extent);

// The source pixels of an axis's target pixels first, first + 1, ... in turn,
// by quotient and remainder: floor((j + 1) x source / target) without a
// division per pixel.
class StretchWalk {
 public:
  StretchWalk(const StretchAxis& a, int32_t first)
      : q_((int32_t)(((int64_t)first + 1) * a.source / a.target)),
        r_((uint32_t)((((int64_t)first + 1) * a.source) % a.target)),
        qStep_(a.source / a.target),
        rStep_((uint32_t)(a.source % a.target)),
        target_((uint32_t)a.target) {}
  int32_t Next() {
    const int32_t s = q_;
    q_ += qStep_;
    r_ += rStep_;  // both below target: no overflow in 32 bits
    if (r_ >= target_) r_ -= target_, ++q_;
    return s;
  }

 private:
  int32_t q_;
  uint32_t r_;
  int32_t qStep_;
  uint32_t rStep_;
  uint32_t target_;
};

// Columns of a stretched row mapped at a time: a wider visible area is drawn
// in strips of this many columns.
constexpr int32_t kStretchStrip = 1024;

// The stretch sampling of a source over the part of a target area at (x, y)
// that lies inside dst: target pixel (j, k) lands on (x + j, y + k).
// sampleRow(sy, columns, n, out) writes out[i] = source pixel (columns[i],
// sy) for i < n, in that order. The geometry is worked once per draw: one
// column map per strip, and, with repeatRows, a row that samples the same
// source row as the row above is a copy of it (not for a source that shares
// pixels with dst, whose rows the draw may have changed).
template <class SampleRow>
void StretchInto(const PixelSpan& dst, int64_t x, int64_t y, const StretchAxis& across,
                 const StretchAxis& down, bool repeatRows, SampleRow&& sampleRow) {
  const IndexRange cols = VisibleRange(x, across.count, dst.width);
  const IndexRange rows = VisibleRange(y, down.count, dst.height);
  if (cols.first >= cols.end || rows.first >= rows.end) return;
  int32_t map[kStretchStrip];
  for (int32_t strip = cols.first; strip < cols.end; strip += kStretchStrip) {
    const int32_t n = cols.end - strip < kStretchStrip ? cols.end - strip : kStretchStrip;
    StretchWalk cw(across, strip);
    for (int32_t i = 0; i < n; ++i) map[i] = cw.Next();
    StretchWalk rw(down, rows.first);
    int32_t above = -1;
    for (int32_t k = rows.first; k < rows.end; ++k) {
      const int32_t sy = rw.Next();
      uint16_t* out = &dst.At((int32_t)(x + strip), (int32_t)(y + k));
      if (repeatRows && sy == above) {
        memcpy(out, out - dst.pitch, (size_t)n * 2);
      } else {
        sampleRow(sy, map, n, out);
      }
      above = sy;
    }
  }
}

// out[i] = row[columns[i]] for i < n (out and row apart).
void GatherRow(uint16_t* out, const uint16_t* row, const int32_t* columns, int32_t n);

// A w x h area at (x, y) covered by copies of a tw x th tile from its
// top-left corner, copy (i, j) at (tw x i, th x j) of the area, the last
// ones cut at its edges. Only the window of the area that lands inside a
// dstW x dstH bitmap is built: the same pixels show, and an area far larger
// than the screen costs no more than the screen. A tile or an area of width
// or height 0 or less has no copies (where the tile counts would divide by
// zero), and neither has an area wholly outside the bitmap.
struct TileLayout {
  int32_t windowLeft, windowTop;  // in the area, >= 0
  int32_t windowWidth, windowHeight;
  int32_t tileWidth, tileHeight;
  int32_t firstColumn, endColumn;  // the copies that touch the window
  int32_t firstRow, endRow;

  bool Empty() const { return windowWidth <= 0 || windowHeight <= 0; }
  // Where copy (i, j) goes in the window; left of or above it for the first
  // copies, which the blit clips. tw x i lies inside the window: no overflow.
  int32_t X(int32_t i) const { return tileWidth * i - windowLeft; }
  int32_t Y(int32_t j) const { return tileHeight * j - windowTop; }
};
TileLayout MakeTileLayout(int32_t tw, int32_t th, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t dstWidth, int32_t dstHeight);

// The first `width` elements of each of `height` rows of src, left-right
// mirrored into dst. Each plane steps by its own pitch (in elements); the
// elements after the width of each dst row are not touched.
template <class T>
void MirrorPlane(T* dst, int32_t dstPitch, const T* src, int32_t srcPitch, int32_t width,
                 int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    const T* s = src + (int64_t)y * srcPitch;
    T* d = dst + (int64_t)y * dstPitch;
    for (int32_t x = 0; x < width; ++x) d[x] = s[width - 1 - x];
  }
}

// The same rows turned upside down: dst row y is src row height - 1 - y,
// each copied as one block.
template <class T>
void FlipPlane(T* dst, int32_t dstPitch, const T* src, int32_t srcPitch, int32_t width,
               int32_t height) {
  if (width <= 0) return;
  for (int32_t y = 0; y < height; ++y) {
    const T* s = src + (int64_t)(height - 1 - y) * srcPitch;
    memcpy(dst + (int64_t)y * dstPitch, s, (size_t)width * sizeof(T));
  }
}

}  // namespace zelk

#endif
