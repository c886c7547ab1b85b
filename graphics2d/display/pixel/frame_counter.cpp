#include "graphics2d/display/pixel/frame_counter.h"

namespace zelk {

void CountFrame(int32_t& shown, int32_t& frames, uint32_t& windowEnd, uint32_t now) {
  frames += 1;
  // A signed difference, so the rule keeps working when the millisecond
  // clock passes 2^31 or wraps.
  if (static_cast<int32_t>(now - (windowEnd - 1000u)) > 0) {
    windowEnd += 1000u;
    shown = frames;
    frames = 0;
  }
}

}  // namespace zelk
