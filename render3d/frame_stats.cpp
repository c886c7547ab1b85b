#include "render3d/frame_stats.h"

#include "graphics2d/display/pixel/frame_counter.h"

namespace zelk {

void StartFrameStats(FrameStats3D& stats, uint32_t now) {
  if (stats.started) return;
  stats.started = true;
  StartFrameCounter(stats.windowEnd, now);
}

void CountFrame3D(FrameStats3D& stats, uint32_t now) {
  // The 2D counter's window rule; a window that closed leaves no frames.
  CountFrame(stats.shownFrames, stats.frames, stats.windowEnd, now);
  if (stats.frames == 0) {
    stats.shownTicks = static_cast<int32_t>(stats.tickSum);
    stats.tickSum = 0;
  }
}

void AddFrameTicks(FrameStats3D& stats, uint32_t frameStart, uint32_t now) { stats.tickSum += now - frameStart; }

}  // namespace zelk
