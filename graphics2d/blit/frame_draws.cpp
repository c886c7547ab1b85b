// The frame draws: a plain bitmap drawn as itself, an animation as its
// current frame moved by that frame's offset, through one of the display's
// own operations. They add no rule of their own and always give 0.
#include "graphics2d/display/display.h"

namespace {

// The source and position of a frame draw of bitmap at (x, y); false when
// nothing is drawn (not a bitmap or an animation, or an animation without
// a current frame). The calls follow the interface's order: type, type
// again, current frame (animations only), offset Y, offset X.
bool FrameOf(iBitmapX* bitmap, int x, int y, iBitmapX** source, int* atX, int* atY) {
  if (!bitmap) return false;
  if (bitmap->GetType() == BTYPE_BITMAP) {
    *source = bitmap;
  } else if (bitmap->GetType() == BTYPE_ANIMATION) {
    *source = bitmap->GetCurrentFrame();
    if (!*source) return false;
  } else {
    return false;
  }
  const int dy = bitmap->GetFrameOffsetY();
  const int dx = bitmap->GetFrameOffsetX();
  // Wrapping sums: an offset near the range's end must not overflow.
  *atX = (int)((uint32_t)x + (uint32_t)dx);
  *atY = (int)((uint32_t)y + (uint32_t)dy);
  return true;
}

// Calls op (virtually, on display) for the frame, with the extra arguments.
template <class... Params, class... Args>
int Forward(iDisplay* display, int (iDisplay::*op)(int, int, iBitmapX*, iBitmapX*, Params...), int x,
            int y, iBitmapX* bitmap, iBitmapX* dst, Args... args) {
  iBitmapX* source;
  int atX, atY;
  if (FrameOf(bitmap, x, y, &source, &atX, &atY)) (display->*op)(atX, atY, source, dst, args...);
  return 0;
}

}  // namespace

int CDisplay::DrawFrameMMXRect(int x, int y, iBitmapX* bitmap, iBitmapX* dst, RECT* source, bool key) {
  return Forward(this, &iDisplay::BltMMXRect, x, y, bitmap, dst, source, key);
}

int CDisplay::DrawFrameMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, bool key) {
  return Forward(this, &iDisplay::BltMMX, x, y, bitmap, dst, key);
}

int CDisplay::DrawFrameAlphaMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int alpha) {
  return Forward(this, &iDisplay::BltAlphaMMX, x, y, bitmap, dst, alpha);
}

int CDisplay::DrawFrameAlphaChannelMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int fade) {
  return Forward(this, &iDisplay::BltAlphaChannelMMX, x, y, bitmap, dst, fade);
}

int CDisplay::DrawFrameAddMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int fade) {
  return Forward(this, &iDisplay::BltAddMMX, x, y, bitmap, dst, fade);
}

int CDisplay::DrawFrameSubMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst) {
  return Forward(this, &iDisplay::BltSubMMX, x, y, bitmap, dst);
}

int CDisplay::DrawFrameRLE(int x, int y, iBitmapX* bitmap, iBitmapX* dst) {
  return Forward(this, &iDisplay::DrawRLE, x, y, bitmap, dst);
}

int CDisplay::DrawFrameRLEAlpha(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int alpha) {
  return Forward(this, &iDisplay::DrawRLEAlpha, x, y, bitmap, dst, alpha);
}
