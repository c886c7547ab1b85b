// The processor's feature bits, for the library's own choice of code paths
// (the exported processor facts are in ZelkCore.h).
#ifndef ZELK_CORE_PROCESSOR_FEATURES_H
#define ZELK_CORE_PROCESSOR_FEATURES_H

#include <stdint.h>

namespace zelk {

constexpr uint32_t kFeatureMmx = 1u << 23;
constexpr uint32_t kFeatureSse = 1u << 25;
constexpr uint32_t kFeatureSse2 = 1u << 26;

// EDX of CPUID leaf 1, or 0 on a processor without CPUID.
uint32_t ProcessorFeatureBits();

}  // namespace zelk

#endif
