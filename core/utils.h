// Small utilities shared by the exported functions (pure).
#ifndef ZELK_CORE_UTILS_H
#define ZELK_CORE_UTILS_H

#include <stdint.h>

namespace zelk {

// r (0 to 32767) scaled to 0..n: r * n / 32767, truncated toward zero. The
// product is 64-bit, so a large n cannot overflow; for small n it equals the
// 32-bit form.
int32_t ScaleRandom(int32_t r, int32_t n);

}  // namespace zelk

#endif
