#include "graphics2d/edit/caret.h"

#include <algorithm>

namespace zelk {

bool CaretShown(uint32_t now, uint32_t blinkTime) {
  if (blinkTime == 0 || blinkTime == 0xFFFFFFFFu) return true;
  // The period in 64 bits: twice a blink time above 2^31 ms still fits.
  const uint64_t period = 2ull * blinkTime;
  return now % period < blinkTime;
}

bool CaretToDraw(const CaretPlace& caret, int32_t surfaceWidth, int32_t surfaceHeight, uint32_t now,
                 uint32_t blinkTime, RECT* box) {
  if (!CaretShown(now, blinkTime)) return false;
  if (caret.width <= 0 || caret.height <= 0) return false;
  // 64-bit edges: a caret far off the surface cannot overflow into it.
  const int64_t left = std::max<int64_t>(caret.x, 0);
  const int64_t top = std::max<int64_t>(caret.y, 0);
  const int64_t right = std::min<int64_t>(int64_t{caret.x} + caret.width, surfaceWidth);
  const int64_t bottom = std::min<int64_t>(int64_t{caret.y} + caret.height, surfaceHeight);
  if (right <= left || bottom <= top) return false;
  box->left = static_cast<LONG>(left);
  box->top = static_cast<LONG>(top);
  box->right = static_cast<LONG>(right);
  box->bottom = static_cast<LONG>(bottom);
  return true;
}

}  // namespace zelk
