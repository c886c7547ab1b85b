// The clip of the whole and rectangle blit forms, case by case.
#include <gtest/gtest.h>

#include <limits.h>

#include "graphics2d/blit/pixel/blit_clip.h"

namespace zelk {
namespace {

// The four edges are checked with EXPECT, so one wrong edge does not hide the others, and the case
// name in what says which table row failed.
void ExpectRect(const BlitRect& got, const BlitRect& want, const char* what) {
  EXPECT_EQ(got.left, want.left) << what;
  EXPECT_EQ(got.top, want.top) << what;
  EXPECT_EQ(got.right, want.right) << what;
  EXPECT_EQ(got.bottom, want.bottom) << what;
}

void ExpectPlacement(const BlitPlacement& p, const BlitRect& clip, int32_t x, int32_t y,
                     const char* what) {
  ExpectRect(p.clip, clip, what);
  EXPECT_EQ(p.x, x) << what;
  EXPECT_EQ(p.y, y) << what;
}

// When shows is false the test stops at the return value, so clip, ox and oy are then only
// fillers.
struct WholeCase {
  const char* what;
  int32_t x, y, sw, sh, dw, dh;
  bool shows;
  BlitRect clip;
  int32_t ox, oy;
};

// The clip is in source pixels with right and bottom exclusive, while ox and oy are destination
// pixels. At x = -10 a source 200 wide loses its first 10 columns and keeps the 100 that fit,
// giving 10 to 110 drawn at 0. Merely touching an edge still shows, with an empty clip: x = 100 is
// accepted and 101 refused. INT_MIN cannot be negated in 32 bits, so that row guards the far-left
// arithmetic.
const WholeCase kWholeCases[] = {
    {"inside", 5, 6, 10, 10, 100, 100, true, {0, 0, 10, 10}, 5, 6},
    {"above left", -3, -4, 10, 10, 100, 100, true, {3, 4, 10, 10}, 0, 0},
    {"below right", 95, 95, 10, 10, 100, 100, true, {0, 0, 5, 5}, 95, 95},
    {"wider than the destination", -10, 0, 200, 10, 100, 100, true, {10, 0, 110, 10}, 0, 0},
    {"taller, from above", 0, -20, 10, 300, 100, 100, true, {0, 20, 10, 120}, 0, 0},
    {"x at the width: empty", 100, 0, 10, 10, 100, 100, true, {0, 0, 0, 10}, 100, 0},
    {"x past the width", 101, 0, 10, 10, 100, 100, false, {}, 0, 0},
    {"y at the height: empty", 0, 100, 10, 10, 100, 100, true, {0, 0, 10, 0}, 0, 100},
    {"y past the height", 0, 101, 10, 10, 100, 100, false, {}, 0, 0},
    {"ends at x 0: empty", -10, 0, 10, 10, 100, 100, true, {10, 0, 10, 10}, 0, 0},
    {"ends at x -1", -11, 0, 10, 10, 100, 100, false, {}, 0, 0},
    {"ends at y 0: empty", 0, -10, 10, 10, 100, 100, true, {0, 10, 10, 10}, 0, 0},
    {"ends at y -1", 0, -11, 10, 10, 100, 100, false, {}, 0, 0},
    {"far left", INT_MIN, 0, 10, 10, 100, 100, false, {}, 0, 0},
};

TEST(BlitClip, WholeSource) {
  for (const WholeCase& c : kWholeCases) {
    BlitPlacement p{};
    // ASSERT ends the whole test on a mismatch, so the placement is not compared after a wrong
    // answer.
    ASSERT_EQ(ClipWholeBlit(c.x, c.y, c.sw, c.sh, c.dw, c.dh, &p), c.shows) << c.what;
    if (!c.shows) continue;
    ExpectPlacement(p, c.clip, c.ox, c.oy, c.what);
    EXPECT_TRUE(PlacementFits(p, c.sw, c.sh, c.dw, c.dh)) << c.what;
  }
}

// The normalised rectangle is expected in every row, including those where nothing shows.
struct RectCase {
  const char* what;
  int32_t x, y;
  BlitRect source;
  int32_t sw, sh, dw, dh;
  bool shows;
  BlitRect normalised;  // what the caller's rectangle holds afterwards
  BlitRect clip;
  int32_t ox, oy;
};

// Cutting at the destination's left edge moves the clip: x = -3 turns left 10 into 13, drawn at 0.
// Cutting at the source's left edge does not move the position: left -5 becomes 0 and the output
// stays at 10.
const RectCase kRectCases[] = {
    {"reversed both ways", 0, 0, {20, 30, 10, 5}, 40, 40, 100, 100, true,
     {10, 5, 20, 30}, {10, 5, 20, 30}, 0, 0},
    {"reaches left of and above the source", 10, 10, {-5, 0, 8, 8}, 4, 4, 100, 100, true,
     {-5, 0, 8, 8}, {0, 0, 4, 4}, 10, 10},
    {"wholly above the destination", 0, -20, {0, 0, 10, 10}, 40, 40, 100, 100, false,
     {0, 0, 10, 10}, {}, 0, 0},
    {"wholly left of the destination", -20, 0, {0, 0, 10, 10}, 40, 40, 100, 100, false,
     {0, 0, 10, 10}, {}, 0, 0},
    {"left edge beyond the source", 0, 0, {50, 0, 60, 4}, 40, 40, 100, 100, false,
     {50, 0, 60, 4}, {}, 0, 0},
    {"clipped on the left of the destination", -3, 0, {10, 0, 20, 5}, 40, 40, 100, 100, true,
     {10, 0, 20, 5}, {13, 0, 20, 5}, 0, 0},
    {"clipped on the right of the destination", 95, 2, {10, 0, 20, 5}, 40, 40, 100, 100, true,
     {10, 0, 20, 5}, {10, 0, 15, 5}, 95, 2},
    {"wider than the destination from the left", -5, 0, {0, 0, 40, 4}, 40, 40, 30, 30, true,
     {0, 0, 40, 4}, {5, 0, 35, 4}, 0, 0},
    {"bottom above the source", 0, 0, {0, -9, 4, -2}, 40, 40, 100, 100, false,
     {0, -9, 4, -2}, {}, 0, 0},
    // wider than the destination: right = left + 100, still left of the source
    {"huge rectangle", 0, 0, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 40, 40, 100, 100, false,
     {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {}, 0, 0},
    // right = -30 + 100 = 70, cut to the source's 40
    {"wide rectangle from left of the source", 0, 0, {-30, 0, 200, 4}, 40, 40, 100, 100, true,
     {-30, 0, 200, 4}, {0, 0, 40, 4}, 0, 0},
};

TEST(BlitClip, SourceRectangle) {
  for (const RectCase& c : kRectCases) {
    // ClipRectBlit reorders the rectangle in place, so it works on a copy of the constant table's
    // entry.
    BlitRect r = c.source;
    BlitPlacement p{};
    ASSERT_EQ(ClipRectBlit(c.x, c.y, &r, c.sw, c.sh, c.dw, c.dh, &p), c.shows) << c.what;
    // This comes before the skip so that refused rows check the reordering too.
    ExpectRect(r, c.normalised, c.what);
    if (!c.shows) continue;
    ExpectPlacement(p, c.clip, c.ox, c.oy, c.what);
    EXPECT_TRUE(PlacementFits(p, c.sw, c.sh, c.dw, c.dh)) << c.what;
  }
}

// A position beyond the destination is refused before the rectangle is
// normalised.
TEST(BlitClip, RefusedPositionLeavesTheRectangle) {
  // Both axes are reversed, so reordering would show as left 10 and bottom 30.
  BlitRect r{20, 30, 10, 5};
  BlitPlacement p{};
  EXPECT_FALSE(ClipRectBlit(101, 0, &r, 40, 40, 100, 100, &p));
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.bottom, 5);
}

// Every clip that shows keeps the worker contract, over a sweep of positions
// and rectangles around the edges.
TEST(BlitClip, EveryClipKeepsTheWorkerContract) {
  // The sizes are small so that the sweep passes every destination edge: a source 7 wide ends left
  // of 0 at x = -12, and x = 14 lies beyond the width of 12.
  const int32_t sw = 7, sh = 5, dw = 12, dh = 9;
  for (int32_t x = -12; x <= 14; ++x) {
    for (int32_t y = -8; y <= 11; y += 3) {
      BlitPlacement p{};
      if (ClipWholeBlit(x, y, sw, sh, dw, dh, &p)) {
        ASSERT_TRUE(PlacementFits(p, sw, sh, dw, dh)) << x << ", " << y;
      }
      for (int32_t l = -3; l <= 9; l += 2) {
        for (int32_t w = -4; w <= 10; w += 3) {
          // The height is w + 3, so w = -4 reverses both axes and w = -1 only the horizontal one.
          BlitRect r{l, l - 1, l + w, l + w + 2};
          if (ClipRectBlit(x, y, &r, sw, sh, dw, dh, &p)) {
            ASSERT_TRUE(PlacementFits(p, sw, sh, dw, dh)) << x << ", " << y << " rect " << l;
          }
        }
      }
    }
  }
}

TEST(BlitClip, ContractCheck) {
  // 96 + 4 ends exactly at 100 and fits; one pixel further, in the next check, does not.
  EXPECT_TRUE(PlacementFits({{0, 0, 4, 4}, 96, 96}, 4, 4, 100, 100));
  EXPECT_FALSE(PlacementFits({{0, 0, 4, 4}, 97, 96}, 4, 4, 100, 100));
  EXPECT_FALSE(PlacementFits({{0, 0, 5, 4}, 0, 0}, 4, 4, 100, 100));
  EXPECT_FALSE(PlacementFits({{-1, 0, 3, 4}, 0, 0}, 4, 4, 100, 100));
  // Left beyond right is refused even though both lie within the source.
  EXPECT_FALSE(PlacementFits({{3, 0, 2, 4}, 0, 0}, 4, 4, 100, 100));
  EXPECT_FALSE(PlacementFits({{0, 0, 4, 4}, -1, 0}, 4, 4, 100, 100));
}

}  // namespace
}  // namespace zelk
