// Device creation's fall-back through the vertex-processing modes (pure):
// hardware, then mixed, then software, each logged.
#ifndef ZELK_RENDER3D_VERTEX_PROCESSING_H
#define ZELK_RENDER3D_VERTEX_PROCESSING_H

#include <stdint.h>

#include <functional>

namespace zelk {

constexpr uint32_t kHardwareVertexProcessing = 0x40;
constexpr uint32_t kMixedVertexProcessing = 0x80;
constexpr uint32_t kSoftwareVertexProcessing = 0x20;

// Calls create with each mode's behaviour flags until one succeeds, writing
// the debug-log lines of each try; the flags that worked, or 0.
uint32_t CreateWithVertexProcessingFallback(const std::function<bool(uint32_t flags)>& create);

}  // namespace zelk

#endif
