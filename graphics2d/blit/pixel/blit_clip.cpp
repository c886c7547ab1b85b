#include "graphics2d/blit/pixel/blit_clip.h"

namespace zelk {
namespace {

// One axis of the clip against the destination: a span of length `length`
// starting at source coordinate `start`, placed at `pos` on a destination
// `size` long. Sets [lo, hi) and the new position; false when the span ends
// before the destination starts. Wide arithmetic, so that no rectangle the
// caller passes can overflow.
bool ClipAxis(int64_t pos, int64_t start, int64_t end, int64_t size, int64_t* lo, int64_t* hi,
              int64_t* newPos) {
  const int64_t length = end - start;
  *lo = start;
  *hi = end;
  if (pos + length > size) {
    if (pos < 0) {
      *lo = start - pos;
      *hi = start + size - pos;
      pos = 0;
    } else {
      *hi = start + size - pos;
    }
  } else {
    if (pos + length < 0) return false;
    if (pos < 0) {
      *lo = start - pos;
      pos = 0;
    }
  }
  *newPos = pos;
  return true;
}

}  // namespace

bool ClipWholeBlit(int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                   int32_t dstHeight, BlitPlacement* out) {
  if (x > dstWidth || y > dstHeight) return false;
  int64_t l, t, r, b, nx, ny;
  if (!ClipAxis(x, 0, srcWidth, dstWidth, &l, &r, &nx)) return false;
  if (!ClipAxis(y, 0, srcHeight, dstHeight, &t, &b, &ny)) return false;
  out->clip = BlitRect{(int32_t)l, (int32_t)t, (int32_t)r, (int32_t)b};
  out->x = (int32_t)nx;
  out->y = (int32_t)ny;
  return true;
}

bool ClipRectBlit(int32_t x, int32_t y, BlitRect* source, int32_t srcWidth, int32_t srcHeight,
                  int32_t dstWidth, int32_t dstHeight, BlitPlacement* out) {
  if (x > dstWidth || y > dstHeight) return false;
  BlitRect& r = *source;
  if (r.top > r.bottom) {
    const int32_t v = r.top;
    r.top = r.bottom;
    r.bottom = v;
  }
  if (r.left > r.right) {
    const int32_t v = r.left;
    r.left = r.right;
    r.right = v;
  }
  int64_t cl, ct, cr, cb, nx, ny;
  if (!ClipAxis(x, r.left, r.right, dstWidth, &cl, &cr, &nx)) return false;
  if (!ClipAxis(y, r.top, r.bottom, dstHeight, &ct, &cb, &ny)) return false;
  // Clamp to the source; the position stays, so a rectangle reaching left of
  // or above the source puts the source's first column or row at (x, y).
  if (ct < 0) ct = 0;
  if (ct > srcHeight) return false;
  if (cb < 0) return false;
  if (cb > srcHeight) cb = srcHeight;
  if (cl < 0) cl = 0;
  if (cl > srcWidth) return false;
  if (cr < 0) return false;
  if (cr > srcWidth) cr = srcWidth;
  out->clip = BlitRect{(int32_t)cl, (int32_t)ct, (int32_t)cr, (int32_t)cb};
  out->x = (int32_t)nx;
  out->y = (int32_t)ny;
  return true;
}

bool PlacementFits(const BlitPlacement& p, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                   int32_t dstHeight) {
  const BlitRect& c = p.clip;
  if (c.left < 0 || c.left > c.right || c.right > srcWidth) return false;
  if (c.top < 0 || c.top > c.bottom || c.bottom > srcHeight) return false;
  if (p.x < 0 || p.y < 0) return false;
  return (int64_t)p.x + (c.right - c.left) <= dstWidth &&
         (int64_t)p.y + (c.bottom - c.top) <= dstHeight;
}

}  // namespace zelk
