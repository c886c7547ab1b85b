// The 3D frame counter's rule (pure): frames and milliseconds spent inside
// frames, shown once per 1000 ms of the system clock. One state serves every
// renderer of the process.
#ifndef ZELK_RENDER3D_FRAME_STATS_H
#define ZELK_RENDER3D_FRAME_STATS_H

#include <stdint.h>

namespace zelk {

struct FrameStats3D {
  bool started = false;
  uint32_t windowEnd = 0;
  int32_t frames = 0;      // frames counted in the current window
  uint32_t tickSum = 0;    // milliseconds inside frames since the last window closed
  int32_t shownFrames = 0;
  int32_t shownTicks = 0;
};

// The first EndScene of the process starts the window at `now`.
void StartFrameStats(FrameStats3D& stats, uint32_t now);
// One frame with the counter on, at `now`: counts it, and once the clock is
// past windowEnd - 1000 moves the window on by 1000 ms and shows the frames
// and ticks gathered since the last window closed.
void CountFrame3D(FrameStats3D& stats, uint32_t now);
// Every frame, counter on or off: the time from BeginScene to now.
void AddFrameTicks(FrameStats3D& stats, uint32_t frameStart, uint32_t now);

}  // namespace zelk

#endif
