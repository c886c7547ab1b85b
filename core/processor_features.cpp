// CPUID leaf 1 on any x86 processor; no features elsewhere.
#include "core/processor_features.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace zelk {

uint32_t ProcessorFeatureBits() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned a, b, c, d;
  // __get_cpuid checks that the instruction exists (a 386 or an early 486
  // has none).
  if (__get_cpuid(1, &a, &b, &c, &d)) return d;
#endif
  return 0;
}

}  // namespace zelk
