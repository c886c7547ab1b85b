#include "graphics2d/display/frame_counter.h"

namespace zelk {

void StartFrameCounter(FrameCounter& c, uint32_t now) {
  if (c.started) return;
  c.started = true;
  c.windowEnd = now;
}

void CountFrame(FrameCounter& c, uint32_t now) {
  c.frames += 1;
  // "now is past windowEnd - 1000", as a signed difference, so the rule
  // keeps working when the millisecond clock passes 2^31 or wraps.
  if (static_cast<int32_t>(now - (c.windowEnd - 1000u)) > 0) {
    c.windowEnd += 1000u;
    c.shown = c.frames;
    c.frames = 0;
  }
}

}  // namespace zelk
