/*
 * Walks a fixed table that pairs each mode's flags with its two log lines; the order of the rows
 * is the order of preference.
 */
#include "render3d/vertex_processing.h"

#include "ZelkCore.h"
#include "core/library_text.h"
#include "render3d/render3d_texts.h"

namespace zelk {

uint32_t CreateWithVertexProcessingFallback(const std::function<bool(uint32_t flags)>& create) {
  struct Mode {
    uint32_t flags;
    const char* ok;
    const char* error;
  };
  static const Mode kModes[] = {
      {kHardwareVertexProcessing, kHardwareOk, kHardwareError},
      {kMixedVertexProcessing, kMixedOk, kMixedError},
      {kSoftwareVertexProcessing, kSoftwareOk, kSoftwareError},
  };
  for (const Mode& mode : kModes) {
    const bool made = create(mode.flags);
    DebugMessage(Text("%s"), made ? mode.ok : mode.error);
    if (made) return mode.flags;
  }
  // No row has flags 0, so 0 can only mean that every try failed.
  return 0;
}

}  // namespace zelk
