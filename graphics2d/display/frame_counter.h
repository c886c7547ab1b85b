// The 2D frame counter's rule (pure): the number iDisplay::Present shows,
// taken once per 1000 ms of the system clock.
#ifndef ZELK_GRAPHICS2D_DISPLAY_FRAME_COUNTER_H
#define ZELK_GRAPHICS2D_DISPLAY_FRAME_COUNTER_H

#include <stdint.h>

namespace zelk {

struct FrameCounter {
  int32_t shown = 0;       // the number shown
  int32_t frames = 0;      // frames since the shown number was taken
  uint32_t windowEnd = 0;  // millisecond mark; set by the first Present
  bool started = false;
};

// The first Present of the process starts the window at `now`.
void StartFrameCounter(FrameCounter& c, uint32_t now);
// One presented frame with the counter on, at `now`.
void CountFrame(FrameCounter& c, uint32_t now);

}  // namespace zelk

#endif
