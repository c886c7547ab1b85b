// The 2D frame counter's rule (pure): the number iDisplay::Present shows,
// taken once per 1000 ms of the system clock. The state is the display's
// process-wide g_fpsShown, g_fpsFrames and g_fpsWindowEnd.
#ifndef ZELK_GRAPHICS2D_DISPLAY_FRAME_COUNTER_H
#define ZELK_GRAPHICS2D_DISPLAY_FRAME_COUNTER_H

#include <stdint.h>

namespace zelk {

// The first Present of the process starts the window at `now`.
inline void StartFrameCounter(uint32_t& windowEnd, uint32_t now) { windowEnd = now; }

// One presented frame with the counter on, at `now`: counts it, and once the
// clock is past windowEnd - 1000 moves the window on by 1000 ms and shows
// the frames counted since the last time.
void CountFrame(int32_t& shown, int32_t& frames, uint32_t& windowEnd, uint32_t now);

}  // namespace zelk

#endif
