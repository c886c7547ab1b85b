// The one walk of a run-length stream into 16-bit pixels, a template over
// the stream's unit (RLE16 words or RLE8 bytes), the placement (wholly
// inside, or clipped to the destination) and the pixel rule. Every draw
// worker, plain or MMX, is an instance of it.
//
// Bounds: an operand is never read past the stream's size, and a record
// that would reach past the sprite's width, or draw below its last row,
// ends the draw. A sprite placed wholly inside therefore writes only inside
// the destination without a test per pixel, and the clipped walk draws
// exactly the unclipped drawing cut to the destination, for any stream.
#ifndef ZELK_RLE_PIXEL_RLE_WALK_H
#define ZELK_RLE_PIXEL_RLE_WALK_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "ZelkGraphics.h"
#include "graphics2d/blit/pixel/blend_pixel.h"

namespace zelk::rle {

// A sprite's stream and size, and the destination it is drawn into at
// (x, y). size counts stream units (words or bytes); palette gives the
// colours of an RLE8 stream's indices (256 entries).
struct RleJob {
  const void* stream;
  int32_t size;
  int32_t width;
  int32_t height;
  uint16_t* dst;
  int32_t dstWidth;
  int32_t dstHeight;
  int32_t dstPitch;
  int32_t x;
  int32_t y;
  const uint16_t* palette;
};

// A width x height sprite at (x, y) lies wholly inside a dstWidth x
// dstHeight destination.
inline bool WhollyInside(int32_t x, int32_t y, int32_t width, int32_t height, int32_t dstWidth,
                         int32_t dstHeight) {
  return x >= 0 && y >= 0 && (int64_t)x + width <= dstWidth && (int64_t)y + height <= dstHeight;
}

inline bool WhollyInside(const RleJob& j) {
  return WhollyInside(j.x, j.y, j.width, j.height, j.dstWidth, j.dstHeight);
}

// ---- stream units -------------------------------------------------------------

// RLE16: an op word, op | count << 8, then its pixel words.
struct Words {
  using Unit = uint16_t;
  static constexpr int32_t kHead = 1;
  static uint32_t Op(const Unit* p) { return p[0] & 0xFFu; }
  static int32_t Count(const Unit* p) { return p[0] >> 8; }
  const Unit* units;
  uint16_t Colour(Unit u) const { return u; }
};

// RLE8: an op byte, a count byte, then index bytes into the palette.
struct Indices {
  using Unit = uint8_t;
  static constexpr int32_t kHead = 2;
  static uint32_t Op(const Unit* p) { return p[0]; }
  static int32_t Count(const Unit* p) { return p[1]; }
  const Unit* units;
  const uint16_t* colours;
  uint16_t Colour(Unit u) const { return colours[u]; }
};

// ---- pixel rules ---------------------------------------------------------------
// Run(d, n, colour) writes n pixels from d; Literal(d, s, from, to, n) writes
// the pixels from..to-1 of a literal of n pixels, with d and s at pixel
// `from` (so that a rule with soft ends knows which pixels are the ends).

// n pixels of colour from d, four to a 64-bit store; from four pixels on,
// the last store ends at the last pixel (overlapping the one before it),
// so that no loop runs over the tail.
inline void FillPixels(uint16_t* d, int32_t n, uint16_t colour) {
  if (n < 4) {
    for (int32_t k = 0; k < n; ++k) d[k] = colour;
    return;
  }
  const uint64_t four = colour * 0x0001000100010001ull;
  for (int32_t k = 0; k < n - 4; k += 4) memcpy(d + k, &four, 8);
  memcpy(d + n - 4, &four, 8);
}

// n pixels from s to d, four to a 64-bit move, the tail as FillPixels's.
inline void CopyPixels(uint16_t* d, const uint16_t* s, int32_t n) {
  uint64_t four;
  if (n < 4) {
    for (int32_t k = 0; k < n; ++k) d[k] = s[k];
    return;
  }
  for (int32_t k = 0; k < n - 4; k += 4) {
    memcpy(&four, s + k, 8);
    memcpy(d + k, &four, 8);
  }
  memcpy(&four, s + n - 4, 8);
  memcpy(d + n - 4, &four, 8);
}

template <class Src>
struct CopyRule {
  Src src;
  void Run(uint16_t* d, int32_t n, uint16_t colour) const { FillPixels(d, n, colour); }
  void Literal(uint16_t* d, const typename Src::Unit* s, int32_t from, int32_t to, int32_t) const {
    if constexpr (sizeof(typename Src::Unit) == 2) {
      CopyPixels(d, s, to - from);  // the words are the pixels
    } else {
      for (int32_t k = 0; k < to - from; ++k) d[k] = src.Colour(s[k]);
    }
  }
  void Finish() const {}
};

template <class F, class Src>
struct AlphaRule {
  Src src;
  AlphaPixel<F, false> blend;  // alpha 0..32
  void Run(uint16_t* d, int32_t n, uint16_t colour) const {
    for (int32_t k = 0; k < n; ++k) d[k] = blend.Pixel(colour, d[k], 0);
  }
  void Literal(uint16_t* d, const typename Src::Unit* s, int32_t from, int32_t to, int32_t) const {
    for (int32_t k = 0; k < to - from; ++k) d[k] = blend.Pixel(src.Colour(s[k]), d[k], 0);
  }
  void Finish() const {}
};

// The copy of the literal formats: a literal of 1 or 2 pixels is all soft,
// a longer one has soft first and last pixels (half source, half
// destination per channel: the blend at 16 of 32).
template <class F>
struct SoftCopyRule {
  Words src;
  AlphaPixel<F, false> soft{16};
  void Run(uint16_t* d, int32_t n, uint16_t colour) const { FillPixels(d, n, colour); }
  void Literal(uint16_t* d, const uint16_t* s, int32_t from, int32_t to, int32_t n) const {
    for (int32_t i = from; i < to; ++i) {
      const uint16_t p = s[i - from];
      d[i - from] = (n <= 2 || i == 0 || i == n - 1) ? soft.Pixel(p, d[i - from], 0) : p;
    }
  }
  void Finish() const {}
};

// ---- the walk --------------------------------------------------------------------

// Draws the job's stream with rule. Runs false: an RLE_RUN ends the draw
// (the literal formats hold none). Clipped false requires the sprite to lie
// wholly inside the destination.
template <class Src, bool Clipped, bool Runs, class Rule>
void WalkRleStream(const RleJob& j, const Src& src, const Rule& rule) {
  using Unit = typename Src::Unit;
  constexpr int32_t kHead = Src::kHead;
  const Unit* p = src.units;
  if (!p || !j.dst || j.size <= 0) return;
  const Unit* const end = p + j.size;
  if (Clipped) {
    // Nothing of it can show: the bounds keep every pixel inside the
    // sprite's own rectangle.
    if (j.x >= j.dstWidth || j.y >= j.dstHeight || (int64_t)j.x + j.width <= 0 ||
        (int64_t)j.y + j.height <= 0) {
      return;
    }
  }
  // Columns of the destination that show, relative to the sprite's left.
  const int64_t visLeft = Clipped ? -(int64_t)j.x : 0;
  const int64_t visRight = Clipped ? (int64_t)j.dstWidth - j.x : j.width;
  int64_t c = 0;  // column in the sprite's row
  int32_t r = 0;  // the sprite's row
  // A record may reach up to this column; below the last row, to none (-1).
  int64_t limit = j.height > 0 ? j.width : -1;
  bool rowShows = !Clipped || j.y >= 0;
  // The destination row of sprite row r, from the sprite's left end when it
  // lies wholly inside, else from the row's start (x may be negative).
  const ptrdiff_t left = Clipped ? 0 : j.x;
  uint16_t* line = limit >= 0 && rowShows ? j.dst + (ptrdiff_t)j.y * j.dstPitch + left : nullptr;
  while (end - p >= kHead) {
    const uint32_t op = Src::Op(p);
    const int32_t n = Src::Count(p);
    if ((op == RLE_RUN && Runs) || op == RLE_LITERAL) {
      const int64_t units = op == RLE_RUN ? kHead + 1 : kHead + (int64_t)n;
      if (end - p < units || c + n > limit) break;
      if (!Clipped) {
        if (op == RLE_RUN) {
          rule.Run(line + c, n, src.Colour(p[kHead]));
        } else {
          rule.Literal(line + c, p + kHead, 0, n, n);
        }
      } else if (rowShows) {
        const int64_t lo = c > visLeft ? c : visLeft;
        const int64_t hi = c + n < visRight ? c + n : visRight;
        if (lo < hi) {
          uint16_t* at = line + (j.x + lo);  // 0 <= x + lo < dstWidth
          if (op == RLE_RUN) {
            rule.Run(at, (int32_t)(hi - lo), src.Colour(p[kHead]));
          } else {
            rule.Literal(at, p + kHead + (lo - c), (int32_t)(lo - c), (int32_t)(hi - c), n);
          }
        }
      }
      c += n;
      p += units;
    } else if (op == RLE_SKIP) {
      if (c + n > limit) break;
      c += n;
      p += kHead;
    } else if (op == RLE_END_ROW) {
      p += kHead;
      c = 0;
      ++r;
      if (r >= j.height) limit = -1;
      if (Clipped) {
        if ((int64_t)j.y + r >= j.dstHeight) break;
        rowShows = (int64_t)j.y + r >= 0;
      }
      line = limit >= 0 && rowShows ? j.dst + ((ptrdiff_t)j.y + r) * j.dstPitch + left : nullptr;
    } else {
      break;  // an unknown op (or a run in a literal format) ends the draw
    }
  }
  rule.Finish();
}

// The placement chosen by the job: the walk without tests when the sprite
// lies wholly inside, else the clipped walk (the same pixels where both apply).
template <class Src, bool Runs, class Rule>
void WalkRle(const RleJob& j, const Src& src, const Rule& rule, bool clipped) {
  if (!clipped && WhollyInside(j)) {
    WalkRleStream<Src, false, Runs>(j, src, rule);
  } else {
    WalkRleStream<Src, true, Runs>(j, src, rule);
  }
}

}  // namespace zelk::rle

#endif
