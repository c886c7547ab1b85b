// Layouts of the bitmap transforms, apart from any bitmap object: which
// source pixel each stretched pixel takes, where the copies of a tile go, and
// the mirrored and flipped copies of a pixel (or alpha) plane. The rotation's
// geometry is in rotation.h.
#ifndef ZELK_BLIT_TRANSFORMS_H
#define ZELK_BLIT_TRANSFORMS_H

#include <stdint.h>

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

// The copies of a tile of tw x th pixels that cover a w x h area from its
// top-left corner: columns i = 0 .. w / tw and rows j = 0 .. h / th, both
// ends included (the last copies run over the area's edge and are clipped
// by the blit). A tile or an area of width or height 0 or less has no
// copies, where the counts would divide by zero.
struct TileGrid {
  int64_t columns;  // 0 when there is nothing to tile
  int64_t rows;
  int32_t tileWidth;
  int32_t tileHeight;

  int32_t X(int64_t i) const { return (int32_t)(tileWidth * i); }  // <= w: no overflow
  int32_t Y(int64_t j) const { return (int32_t)(tileHeight * j); }
};
TileGrid MakeTileGrid(int32_t tw, int32_t th, int32_t w, int32_t h);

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

// The same rows turned upside down: dst row y is src row height - 1 - y.
template <class T>
void FlipPlane(T* dst, int32_t dstPitch, const T* src, int32_t srcPitch, int32_t width,
               int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    const T* s = src + (int64_t)(height - 1 - y) * srcPitch;
    T* d = dst + (int64_t)y * dstPitch;
    for (int32_t x = 0; x < width; ++x) d[x] = s[x];
  }
}

}  // namespace zelk

#endif
