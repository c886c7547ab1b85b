// The 3D frame counter worked by hand from clock values.
#include <gtest/gtest.h>

#include "render3d/frame_stats.h"

namespace {

using zelk::FrameStats3D;

// One EndScene as the renderer runs it: start on the first, count when on,
// then the frame's ticks from BeginScene at frameStart to end.
void Frame(FrameStats3D& s, bool on, uint32_t frameStart, uint32_t end) {
  zelk::StartFrameStats(s, frameStart);
  if (on) zelk::CountFrame3D(s, frameStart);
  zelk::AddFrameTicks(s, frameStart, end);
}

TEST(FrameStats3D, TheFirstFrameClosesAWindowAtOnceWithOneFrameAndNoTicks) {
  FrameStats3D s;
  Frame(s, true, 5000, 5004);
  EXPECT_EQ(1, s.shownFrames);
  EXPECT_EQ(0, s.shownTicks);
  EXPECT_EQ(6000u, s.windowEnd);
  EXPECT_EQ(4u, s.tickSum);
}

TEST(FrameStats3D, WindowsCloseAsTheClockPassesTheFirstFramePlusEachSecond) {
  FrameStats3D s;
  Frame(s, true, 5000, 5004);  // window end 6000
  Frame(s, true, 5100, 5110);  // past 6000 - 1000: the second frame closes one too
  EXPECT_EQ(1, s.shownFrames);
  EXPECT_EQ(4, s.shownTicks);
  EXPECT_EQ(7000u, s.windowEnd);
  for (uint32_t t = 5200; t <= 5900; t += 100) Frame(s, true, t, t + 10);
  Frame(s, true, 6000, 6002);
  EXPECT_EQ(1, s.shownFrames) << "6000 is not past 7000 - 1000";
  EXPECT_EQ(9, s.frames);
  Frame(s, true, 6001, 6003);
  EXPECT_EQ(10, s.shownFrames);
  EXPECT_EQ(10 + 8 * 10 + 2, s.shownTicks);
  EXPECT_EQ(8000u, s.windowEnd);
  EXPECT_EQ(2u, s.tickSum) << "the closing frame's own ticks start the next sum";
}

TEST(FrameStats3D, WithTheCounterOffTicksGrowAndWindowsCatchUpOnePerFrame) {
  FrameStats3D s;
  Frame(s, true, 1000, 1001);  // window end 2000
  for (uint32_t t = 1100; t < 5000; t += 100) Frame(s, false, t, t + 5);
  EXPECT_EQ(2000u, s.windowEnd) << "the window stands still";
  EXPECT_EQ(0, s.frames);
  EXPECT_EQ(1u + 39u * 5u, s.tickSum);
  Frame(s, true, 5000, 5001);
  EXPECT_EQ(1, s.shownFrames);
  EXPECT_EQ(196, s.shownTicks) << "every tick of the dark seconds";
  EXPECT_EQ(3000u, s.windowEnd);
  const uint32_t ends[] = {4000, 5000, 6000, 7000, 7000};
  uint32_t t = 5010;
  for (uint32_t end : ends) {
    Frame(s, true, t, t + 1);
    EXPECT_EQ(end, s.windowEnd) << t;
    t += 10;
  }
  EXPECT_EQ(1, s.frames) << "caught up: 5050 is not past 6000";
}

TEST(FrameStats3D, KeepsCountingAcrossTheSignedAndUnsignedWrapOfTheClock) {
  for (uint32_t start : {0x7FFFFF00u, 0xFFFFFF00u}) {
    FrameStats3D s;
    Frame(s, true, start, start + 1);
    int closed = 0;
    int32_t last = s.shownFrames;
    // Three seconds at one frame every 100 ms, across the wrap.
    for (uint32_t i = 1; i <= 30; ++i) {
      const uint32_t t = start + i * 100;
      const uint32_t endBefore = s.windowEnd;
      Frame(s, true, t, t + 1);
      if (s.windowEnd != endBefore) {
        ++closed;
        last = s.shownFrames;
      }
    }
    EXPECT_EQ(3, closed) << std::hex << start;
    EXPECT_EQ(10, last) << std::hex << start;
  }
}

}  // namespace
