// Random numbers and rectangle tests.
#include "core/utils.h"

#include <stdlib.h>

#include "ZelkCore.h"

namespace zelk {

int32_t ScaleRandom(int32_t r, int32_t n) {
  return static_cast<int32_t>(static_cast<int64_t>(r) * n / 32767);
}

}  // namespace zelk

long Random(int n) {
  // The runtime's generator is per thread on Windows and gives 0..32767 there.
  return zelk::ScaleRandom(rand() & 0x7fff, n);
}

bool gameIsOverRect(int px, int py, int x, int y, int w, int h) {
  // 64-bit sums: a rectangle near the edge of the int range does not wrap.
  return x < px && static_cast<int64_t>(px) < static_cast<int64_t>(x) + w && y < py &&
         static_cast<int64_t>(py) < static_cast<int64_t>(y) + h;
}

bool gameIsOverRect(int px, int py, RECT* r) {
  return r->left < px && px < r->right && r->top < py && py < r->bottom;
}

bool gameIsOverRect(POINT* p, int x, int y, int w, int h) { return gameIsOverRect(p->x, p->y, x, y, w, h); }

bool gameIsOverRect(POINT* p, RECT* r) { return gameIsOverRect(p->x, p->y, r); }
