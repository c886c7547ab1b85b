// The pen of the display: where a line's and a circle's points fall, the
// blended pixel and the filled rectangle, on raw 16-bit pixels. The display's
// primitives plot the traced points through its own PutPixel, which clips each
// point; the tracers only leave out points that no bitmap can hold.
#ifndef ZELK_BLIT_PRIMITIVES_H
#define ZELK_BLIT_PRIMITIVES_H

#include <stdint.h>

namespace zelk {

// A pixel buffer as the primitives see it: width x height pixels, rows pitch
// pixels apart.
struct PixelSpan {
  uint16_t* pixels;
  int32_t width;
  int32_t height;
  int32_t pitch;

  bool Contains(int64_t x, int64_t y) const { return x >= 0 && x < width && y >= 0 && y < height; }
  uint16_t& At(int32_t x, int32_t y) const { return pixels[(int64_t)y * pitch + x]; }
};

// floor((colour * (32 - a) + old * a) / 32) per channel, with the display's
// blend mask (green mask << 16 | red mask | blue mask). The weight belongs to
// the pixel already there: a = 0 gives the colour, 32 the old pixel.
inline uint16_t BlendUnder(uint32_t colour, uint32_t old, uint32_t a, uint32_t blendMask) {
  const uint32_t s = ((colour & 0xFFFFu) * 0x10001u) & blendMask;
  const uint32_t d = ((old & 0xFFFFu) * 0x10001u) & blendMask;
  const uint32_t v = ((s * (32u - a) + d * a) >> 5) & blendMask;
  return (uint16_t)((v >> 16) | (v & 0xFFFFu));
}

// Offset along one axis of point j of a line whose major length is L and
// whose length on this axis is l (0 <= l <= L, L >= 1). This is where the
// error-accumulation walk puts it: both accumulators start at their lengths,
// grow by them at every point and step when they pass L, so the axis has
// stepped floor(((j + 1) * l - 1) / L) times at point j. Unsigned 64-bit:
// (j + 1) * l stays below 2^64 for any two 32-bit ends.
inline int64_t LineOffset(uint64_t j, uint64_t l, uint64_t L) {
  return l == 0 ? 0 : (int64_t)(((j + 1) * l - 1) / L);
}

// Calls plot(x, y) for the points of the line from (x1, y1) to (x2, y2), both
// ends included, in order from the first end. Only the points whose
// coordinate on the major axis lies in [0, majorExtent) are given, where
// majorExtent is extentX when the line is at least as wide as it is tall and
// extentY otherwise: the others fall outside any bitmap of that size anyway,
// and a line of four billion points across a small bitmap stays cheap.
// The differences are taken in 64 bits, so any two 32-bit ends are safe.
template <class Plot>
void TraceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t extentX, int32_t extentY,
               Plot&& plot) {
  const int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
  const int64_t sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
  const uint64_t lx = (uint64_t)(dx * sx), ly = (uint64_t)(dy * sy);
  const uint64_t L = lx > ly ? lx : ly;
  if (L == 0) {
    plot(x1, y1);
    return;
  }
  // Points j in [first, last] have their major coordinate inside the extent.
  const bool xMajor = lx >= ly;
  const int64_t start = xMajor ? x1 : y1, step = xMajor ? sx : sy;
  const int64_t extent = xMajor ? extentX : extentY;
  int64_t first, last;  // start + step * j in [0, extent)
  if (step > 0) {
    first = start < 0 ? -start : 0;
    last = extent - 1 - start;
  } else {
    first = start >= extent ? start - (extent - 1) : 0;
    last = start;
  }
  if (last > (int64_t)L) last = (int64_t)L;
  for (int64_t j = first; j <= last; ++j) {
    const int64_t x = x1 + sx * LineOffset((uint64_t)j, lx, L);
    const int64_t y = y1 + sy * LineOffset((uint64_t)j, ly, L);
    plot((int32_t)x, (int32_t)y);
  }
}

// Calls plot(x, y) for the points of the midpoint circle of radius r about
// (cx, cy), eight per step in the order of the display's circle, points
// shared by octants included as often as they are drawn. The arithmetic is
// 64-bit; a point beyond the 32-bit range (which no bitmap holds) is left
// out.
template <class Plot>
void TraceCircle(int32_t cx, int32_t cy, int32_t r, Plot&& plot) {
  const int64_t limit = (int64_t)(r * 0.707106781186548);  // truncated toward zero
  if (limit < 0) return;
  int64_t d = 1 - 2 * (int64_t)r;
  int64_t y = r;
  auto put = [&](int64_t px, int64_t py) {
    if (px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX)
      plot((int32_t)px, (int32_t)py);
  };
  for (int64_t i = 0; i <= limit; ++i) {
    if (d >= 0) {
      d += 4 * (i - y) + 6;
      --y;
    } else {
      d += 4 * i + 2;
    }
    put(cx + y, cy + i);
    put(cx + i, cy + y);
    put(cx - i, cy + y);
    put(cx - y, cy + i);
    put(cx - y, cy - i);
    put(cx - i, cy - y);
    put(cx + i, cy - y);
    put(cx + y, cy - i);
  }
}

// count pixels from p set to colour, with the widest stores the processor
// has (FillPixels16).
void FillRow16(uint16_t* p, int32_t count, uint16_t colour);

// Fills the pixels [x1, x2) x [y1, y2) of the span that lie inside it, row
// after row. Corners are not reordered: x2 <= x1 or y2 <= y1 fills nothing.
void FillRect16(const PixelSpan& span, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                uint16_t colour);

}  // namespace zelk

#endif
