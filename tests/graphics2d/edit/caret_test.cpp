// The caret a text-entry control adds to its edit window's pixels, natively
// and under Wine: when it shows by the clock and the system's blink time,
// and what of it lies on the control's surface.
#include <gtest/gtest.h>

#include <stdint.h>

#include "graphics2d/edit/caret.h"

namespace {

using zelk::CaretPlace;
using zelk::CaretShown;
using zelk::CaretToDraw;

struct PhaseCase {
  uint32_t now, blinkTime;
  bool shown;
};

// On for the first blink time of each period of twice the blink time.
const PhaseCase kPhases[] = {
    {0, 500, true},
    {499, 500, true},
    {500, 500, false},
    {999, 500, false},
    {1000, 500, true},
    {1499, 500, true},
    {1500, 500, false},
    {123456789, 500, false},    // 123456789 % 1000 = 789
    {0xFFFFFFFFu, 500, true},   // 4294967295 % 1000 = 295
    {0xFFFFFFFFu, 530, false},  // 4294967295 % 1060 = 995
    {6, 1, true},
    {7, 1, false},
    // A period of 2^32 ms, which 32 bits cannot hold.
    {0x7FFFFFFFu, 0x80000000u, true},
    {0x80000000u, 0x80000000u, false},
    {0xFFFFFFFFu, 0x80000000u, false},
    {0xFFFFFFFEu, 0xFFFFFFFEu, false},
    {0xFFFFFFFDu, 0xFFFFFFFEu, true},
    // No blinking: always on.
    {0, 0, true},
    {500, 0, true},
    {0xFFFFFFFFu, 0, true},
    {0, 0xFFFFFFFFu, true},
    {0x80000000u, 0xFFFFFFFFu, true},
    {0xFFFFFFFFu, 0xFFFFFFFFu, true},
};

TEST(Caret, ShowsInTheFirstHalfOfEachBlinkPeriod) {
  for (const PhaseCase& c : kPhases)
    EXPECT_EQ(c.shown, CaretShown(c.now, c.blinkTime)) << c.now << " with blink time " << c.blinkTime;
}

struct ClipCase {
  CaretPlace caret;
  bool drawn;
  RECT box;  // when drawn
};

constexpr int32_t kMax = 2147483647;
constexpr int32_t kMin = -kMax - 1;

// A surface of 100 x 20; the edit control's caret is 1 pixel wide.
const ClipCase kClips[] = {
    {{40, 2, 1, 16}, true, {40, 2, 41, 18}},
    {{0, 0, 1, 20}, true, {0, 0, 1, 20}},
    {{99, 2, 1, 16}, true, {99, 2, 100, 18}},  // the last column
    {{100, 2, 1, 16}, false, {}},              // right of the surface
    {{-1, 2, 1, 16}, false, {}},               // left of it
    {{-2, 2, 4, 16}, true, {0, 2, 2, 18}},
    {{40, -4, 1, 16}, true, {40, 0, 41, 12}},  // cut at the top
    {{40, 10, 1, 16}, true, {40, 10, 41, 20}}, // cut at the bottom
    {{40, 20, 1, 16}, false, {}},
    {{40, -16, 1, 16}, false, {}},
    {{40, -30, 1, 100}, true, {40, 0, 41, 20}},
    {{40, 2, 0, 16}, false, {}},  // no caret made
    {{40, 2, 1, 0}, false, {}},
    {{40, 2, -1, 16}, false, {}},
    // Far away: edges that 32 bits cannot hold.
    {{kMax, 2, 1, 16}, false, {}},
    {{40, kMax - 5, 1, 16}, false, {}},
    {{kMin, 2, kMax, 16}, false, {}},
    {{kMin + 50, kMin + 10, kMax, kMax}, true, {0, 0, 49, 9}},
};

TEST(Caret, IsCutToTheSurface) {
  for (const ClipCase& c : kClips) {
    RECT box = {-7, -7, -7, -7};
    // The start of the second period of a 530 ms blink: on.
    const bool drawn = CaretToDraw(c.caret, 100, 20, 1060, 530, &box);
    const CaretPlace& p = c.caret;
    EXPECT_EQ(c.drawn, drawn) << p.x << "," << p.y << " " << p.width << "x" << p.height;
    if (!c.drawn || !drawn) continue;
    EXPECT_EQ(c.box.left, box.left) << p.x << "," << p.y;
    EXPECT_EQ(c.box.top, box.top) << p.x << "," << p.y;
    EXPECT_EQ(c.box.right, box.right) << p.x << "," << p.y;
    EXPECT_EQ(c.box.bottom, box.bottom) << p.x << "," << p.y;
  }
}

TEST(Caret, IsNotDrawnInTheOffHalfOrOnAnEmptySurface) {
  const CaretPlace caret = {40, 2, 1, 16};
  RECT box = {-7, -7, -7, -7};
  EXPECT_FALSE(CaretToDraw(caret, 100, 20, 530, 530, &box));
  EXPECT_FALSE(CaretToDraw(caret, 100, 20, 1059, 530, &box));
  EXPECT_EQ(-7, box.left);
  EXPECT_TRUE(CaretToDraw(caret, 100, 20, 1060, 530, &box));
  EXPECT_EQ(40, box.left);
  // A blink time of INFINITE never turns it off.
  EXPECT_TRUE(CaretToDraw(caret, 100, 20, 530, 0xFFFFFFFFu, &box));
  EXPECT_FALSE(CaretToDraw(caret, 0, 0, 0, 530, &box));
  EXPECT_FALSE(CaretToDraw(caret, 40, 20, 0, 530, &box));
  EXPECT_FALSE(CaretToDraw(caret, -5, -5, 0, 530, &box));
}

}  // namespace
