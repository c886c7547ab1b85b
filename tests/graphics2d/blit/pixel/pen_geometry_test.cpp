// The pure geometry of the drawing primitives and the bitmap transforms:
// points of lines and circles, the blended pixel, the filled rectangle, the
// stretch, tile, mirror and flip layouts, and the rotation's samples. Built
// both natively and for Wine: the rotation must give the same samples in the
// 32-bit build as in the host build.
#include <gtest/gtest.h>

#include <limits.h>
#if defined(_WIN32)
#include <float.h>
#endif

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "graphics2d/blit/pixel/primitives.h"
#include "graphics2d/blit/pixel/rotation.h"
#include "graphics2d/blit/pixel/transforms.h"

namespace zelk {
namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

constexpr uint32_t kMask565 = 0x07E0u << 16 | 0xF800u | 0x001Fu;
constexpr uint32_t kMask555 = 0x03E0u << 16 | 0x7C00u | 0x001Fu;

// ---- blended pixel -----------------------------------------------------------

struct BlendCase {
  const char* what;
  uint32_t mask;
  uint32_t colour, old, a;
  uint16_t expected;
};

TEST(BlendUnder, WeightBelongsToTheOldPixel) {
  const BlendCase cases[] = {
      {"a 0 writes the colour", kMask565, 0x1234, 0xABCD, 0, 0x1234},
      {"a 32 keeps the old pixel", kMask565, 0x1234, 0xABCD, 32, 0xABCD},
      // red 31 * 16 / 32 = 15.5 -> 15
      {"a 16 red over black", kMask565, 0xF800, 0x0000, 16, 0x7800},
      // green 63 * 16 / 32 = 31.5 -> 31
      {"a 16 green over black", kMask565, 0x07E0, 0x0000, 16, 0x03E0},
      // a = 1: r 31 * 31 / 32 = 30.03 -> 30, g 63 * 31 / 32 = 61.03 -> 61, b 30
      {"a 1 white over black", kMask565, 0xFFFF, 0x0000, 1, 30 << 11 | 61 << 5 | 30},
      // 555, a = 8: red 31 * 24 / 32 = 23.25 -> 23; blue 31 * 8 / 32 = 7.75 -> 7
      {"555 a 8 red over blue", kMask555, 0x7C00, 0x001F, 8, 23 << 10 | 7},
      // only the low 16 bits of the colour count
      {"high bits ignored", kMask565, 0xFFFF0000u | 0xF800, 0x0000, 0, 0xF800},
  };
  for (const BlendCase& c : cases)
    EXPECT_EQ(BlendUnder(c.colour, c.old, c.a, c.mask), c.expected) << c.what;
}

// ---- lines -------------------------------------------------------------------

Points Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t ex = INT32_MAX,
            int32_t ey = INT32_MAX) {
  Points p;
  TraceLine(x1, y1, x2, y2, ex, ey, [&](int32_t x, int32_t y) { p.emplace_back(x, y); });
  return p;
}

// The error-accumulation walk step by step, as the display has always drawn
// it: the reference for the tracer.
Points WalkLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
  const int64_t lx = dx * sx, ly = dy * sy, L = lx > ly ? lx : ly;
  int64_t ex = lx, ey = ly, x = x1, y = y1;
  Points p;
  for (int64_t n = 0; n <= L; ++n) {
    p.emplace_back((int32_t)x, (int32_t)y);
    ex += lx;
    if (ex > L) x += sx, ex -= L;
    ey += ly;
    if (ey > L) y += sy, ey -= L;
  }
  return p;
}

TEST(TraceLine, PointsWorkedByHand) {
  EXPECT_EQ(Line(0, 0, 4, 1), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}));
  EXPECT_EQ(Line(0, 0, 4, 2), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
  // drawn the other way the minor steps come early
  EXPECT_EQ(Line(4, 1, 0, 0), (Points{{4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 0}}));
  EXPECT_EQ(Line(0, 0, 1, 4), (Points{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}}));
  EXPECT_EQ(Line(0, 0, 3, -3), (Points{{0, 0}, {1, -1}, {2, -2}, {3, -3}}));
  EXPECT_EQ(Line(5, 3, 5, 0), (Points{{5, 3}, {5, 2}, {5, 1}, {5, 0}}));
  EXPECT_EQ(Line(3, 3, 3, 3), (Points{{3, 3}}));
}

TEST(TraceLine, MatchesTheStepwiseWalk) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> c(0, 80);  // inside the extent: nothing left out
  for (int n = 0; n < 3000; ++n) {
    const int32_t x1 = c(rng), y1 = c(rng), x2 = c(rng), y2 = c(rng);
    EXPECT_EQ(Line(x1, y1, x2, y2), WalkLine(x1, y1, x2, y2))
        << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

TEST(TraceLine, LeavesOutOnlyPointsOffTheMajorAxisExtent) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> c(-30, 30);
  for (int n = 0; n < 3000; ++n) {
    const int32_t x1 = c(rng), y1 = c(rng), x2 = c(rng), y2 = c(rng);
    const int32_t ex = 1 + n % 13, ey = 1 + n % 7;
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    Points expected;
    for (auto p : WalkLine(x1, y1, x2, y2)) {
      const int32_t m = xMajor ? p.first : p.second, e = xMajor ? ex : ey;
      if (m >= 0 && m < e) expected.push_back(p);
    }
    if (x1 == x2 && y1 == y2) expected = {{x1, y1}};  // one point, always given
    EXPECT_EQ(Line(x1, y1, x2, y2, ex, ey), expected)
        << x1 << "," << y1 << " - " << x2 << "," << y2 << " in " << ex << "x" << ey;
  }
}

TEST(TraceLine, EndsAcrossTheWholeIntegerRange) {
  // L = 2^32 - 1 and one minor step, at the last point: the visible points
  // x = 0..3 are j = 2^31 .. 2^31 + 3, all still on row 0.
  EXPECT_EQ(Line(INT32_MIN, 0, INT32_MAX, 1, 4, 4), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  // drawn back from the far end, the minor step comes only at the last point
  EXPECT_EQ(Line(INT32_MAX, 1, INT32_MIN, 0, 4, 4), (Points{{3, 1}, {2, 1}, {1, 1}, {0, 1}}));
  // a steep line with the minor axis far outside gives its points anyway:
  // the display's PutPixel drops them
  EXPECT_EQ(Line(INT32_MAX, 0, INT32_MAX, 2, 4, 4).size(), 3u);
}

// ---- circles -----------------------------------------------------------------

Points Circle(int32_t cx, int32_t cy, int32_t r) {
  Points p;
  TraceCircle(cx, cy, r, [&](int32_t x, int32_t y) { p.emplace_back(x, y); });
  return p;
}

TEST(TraceCircle, RadiusOneAndZeroDrawTheFourNeighbours) {
  // r = 1: limit 0; d = -1 < 0, so y stays 1: eight points at distance 1
  const Points one{{11, 20}, {10, 21}, {10, 21}, {9, 20}, {9, 20}, {10, 19}, {10, 19}, {11, 20}};
  EXPECT_EQ(Circle(10, 20, 1), one);
  // r = 0: d = 1 >= 0, so y becomes -1: the same neighbours in another order
  const Points zero{{9, 20}, {10, 19}, {10, 19}, {11, 20}, {11, 20}, {10, 21}, {10, 21}, {9, 20}};
  EXPECT_EQ(Circle(10, 20, 0), zero);
  // r = -1: limit trunc(-0.707) = 0; d = 3 >= 0, y becomes -2
  const Points minusOne{{8, 20},  {10, 18}, {10, 18}, {12, 20},
                        {12, 20}, {10, 22}, {10, 22}, {8, 20}};
  EXPECT_EQ(Circle(10, 20, -1), minusOne);
  EXPECT_TRUE(Circle(10, 20, -2).empty());
  EXPECT_TRUE(Circle(10, 20, INT32_MIN).empty());
}

TEST(TraceCircle, RadiusFiveOctants) {
  // limit trunc(3.54) = 3; d: -9 -> -7 (5,0), -1 (5,1), 9 (5,2), then
  // 9 + 4 (3 - 5) + 6 = 7 and y = 4: (4,3)
  const Points pts = Circle(0, 0, 5);
  ASSERT_EQ(pts.size(), 32u);
  const int32_t a[4][2] = {{5, 0}, {5, 1}, {5, 2}, {4, 3}};
  for (int i = 0; i < 4; ++i) {
    const int32_t u = a[i][0], v = a[i][1];
    const Points eight{{u, v}, {v, u}, {-v, u}, {-u, v}, {-u, -v}, {-v, -u}, {v, -u}, {u, -v}};
    EXPECT_EQ(Points(pts.begin() + 8 * i, pts.begin() + 8 * i + 8), eight) << "step " << i;
  }
}

TEST(TraceCircle, PointsBeyondTheIntegerRangeAreLeftOut) {
  // cx + y overflows for the points to the right; the others are given
  const Points pts = Circle(INT32_MAX, 0, 1);
  for (auto p : pts) EXPECT_LE(p.first, INT32_MAX);
  EXPECT_EQ(pts.size(), 6u);  // the two (cx + 1, cy) points fall away
}

// ---- filled rectangle --------------------------------------------------------

struct Canvas {
  int32_t width, height, pitch;
  std::vector<uint16_t> px;
  Canvas(int32_t w, int32_t h, int32_t p) : width(w), height(h), pitch(p), px(p * h, 0xEEEE) {}
  PixelSpan Span() { return PixelSpan{px.data(), width, height, pitch}; }
  // '#' for the fill colour, '.' for the untouched value, rows joined by '|'
  std::string Picture() const {
    std::string s;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < pitch; ++x) s += px[y * pitch + x] == 0x1111 ? '#' : '.';
      s += '|';
    }
    return s;
  }
};

TEST(FillRect16, ClipsToTheBitmapAndLeavesThePadAlone) {
  struct Case {
    int32_t x1, y1, x2, y2;
    const char* picture;  // a 5 x 3 bitmap of pitch 8
  } cases[] = {
      {0, 0, 3, 2, "###.....|###.....|........|"},
      {-5, -5, 2, 2, "##......|##......|........|"},
      {5, 5, 2, 2, "........|........|........|"},  // corners not reordered
      {3, 1, 1, 3, "........|........|........|"},
      {0, 0, 15, 13, "#####...|#####...|#####...|"},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, "#####...|#####...|#####...|"},
      {4, 2, 5, 3, "........|........|....#...|"},
      {1, 1, 4, 2, "........|.###....|........|"},
      {5, 0, 6, 3, "........|........|........|"},  // from the width on: nothing
  };
  for (const Case& c : cases) {
    Canvas cv(5, 3, 8);
    FillRect16(cv.Span(), c.x1, c.y1, c.x2, c.y2, 0x1111);
    EXPECT_EQ(cv.Picture(), c.picture) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST(FillRow16, ExactRunFromEitherAlignment) {
  for (int32_t start = 0; start < 4; ++start) {
    for (int32_t count = 0; count < 9; ++count) {
      alignas(8) uint16_t row[16];
      for (uint16_t& p : row) p = 0xEEEE;
      FillRow16(row + start, count, 0x1234);
      for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(row[i], (i >= start && i < start + count) ? 0x1234 : 0xEEEE)
            << "start " << start << " count " << count << " pixel " << i;
    }
  }
}

// ---- stretch -----------------------------------------------------------------

std::vector<int32_t> Samples(int32_t source, int32_t target) {
  const StretchAxis a = MakeStretchAxis(source, target);
  std::vector<int32_t> s;
  for (int32_t j = 0; j < a.count; ++j) s.push_back(a.Sample(j));
  return s;
}

TEST(StretchAxis, WritesOneFewerThanTheTargetSize) {
  // 4 -> 8: floor((j + 1) / 2) for j = 0..6
  EXPECT_EQ(Samples(4, 8), (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3}));
  // 8 -> 3: floor(8 / 3) = 2, floor(16 / 3) = 5
  EXPECT_EQ(Samples(8, 3), (std::vector<int32_t>{2, 5}));
  // 4 -> 4: floor((j + 1) * 4 / 4) = j + 1: shifted by one
  EXPECT_EQ(Samples(4, 4), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Samples(3, 2), (std::vector<int32_t>{1}));
  EXPECT_TRUE(Samples(4, 1).empty());
  EXPECT_TRUE(Samples(4, 0).empty());
  EXPECT_TRUE(Samples(0, 5).empty());  // the accumulator starts at its end
  EXPECT_TRUE(Samples(-3, 5).empty());
}

TEST(StretchAxis, LargeSizesDoNotOverflow) {
  const StretchAxis a = MakeStretchAxis(INT32_MAX, INT32_MAX);
  EXPECT_EQ(a.count, INT32_MAX - 1);
  EXPECT_EQ(a.Sample(INT32_MAX - 2), INT32_MAX - 1);  // (2^31 - 2) (2^31 - 1) / (2^31 - 1)
  const StretchAxis b = MakeStretchAxis(3, INT32_MAX);
  EXPECT_EQ(b.Sample(INT32_MAX - 2), 2);  // floor(3 (2^31 - 2) / (2^31 - 1))
}

TEST(VisibleRange, PartOfTheAreaInsideTheBitmap) {
  struct Case {
    int64_t origin, count, extent;
    int32_t first, end;
  } cases[] = {
      {0, 7, 10, 0, 7},      {5, 7, 10, 0, 5},   {-3, 7, 10, 3, 7},   {-3, 20, 10, 3, 13},
      {10, 7, 10, 0, 0},     {-7, 7, 10, 7, 7},  {-8, 7, 10, 7, 7},   {12, 7, 10, 0, 0},
      {INT32_MAX, INT32_MAX, 10, 0, 0},          {INT32_MIN, INT32_MAX, 10, 0, 0},
      {-(int64_t)INT32_MAX + 4, INT32_MAX, 10, INT32_MAX - 4, INT32_MAX},
  };
  for (const auto& c : cases) {
    const IndexRange r = VisibleRange(c.origin, c.count, c.extent);
    EXPECT_EQ(r.end - r.first, c.end - c.first) << c.origin << " " << c.count;
    if (c.end > c.first) {
      EXPECT_EQ(r.first, c.first) << c.origin << " " << c.count;
      EXPECT_EQ(r.end, c.end) << c.origin << " " << c.count;
    }
  }
}

// ---- tiles -------------------------------------------------------------------

TEST(TileLayout, CopiesCoverTheAreaFromItsCorner) {
  // 3 x 3 over 7 x 5 at (1, 1) on 10 x 7: all of it shows; copies at
  // x = 0, 3, 6 (7 / 3 + 1 = 3 across) and y = 0, 3 (5 / 3 + 1 = 2 down)
  const TileLayout t = MakeTileLayout(3, 3, 1, 1, 7, 5, 10, 7);
  EXPECT_EQ(t.windowLeft, 0);
  EXPECT_EQ(t.windowTop, 0);
  EXPECT_EQ(t.windowWidth, 7);
  EXPECT_EQ(t.windowHeight, 5);
  EXPECT_EQ(t.firstColumn, 0);
  EXPECT_EQ(t.endColumn, 3);
  EXPECT_EQ(t.firstRow, 0);
  EXPECT_EQ(t.endRow, 2);
  EXPECT_EQ(t.X(2), 6);
  EXPECT_EQ(t.Y(1), 3);
  // an exact fit: the copy the counts give at the far edge (x = 6) would
  // draw nothing, and is not made
  const TileLayout exact = MakeTileLayout(3, 3, 0, 0, 6, 3, 10, 10);
  EXPECT_EQ(exact.endColumn, 2);
  EXPECT_EQ(exact.endRow, 1);
}

TEST(TileLayout, OnlyTheWindowInsideTheBitmap) {
  // the same area at (-2, -1) on 4 x 3: area columns 2..5 and rows 1..3
  // show; copies 0 and 1 across (at -2 and 1 in the window), 0 and 1 down
  const TileLayout t = MakeTileLayout(3, 3, -2, -1, 7, 5, 4, 3);
  EXPECT_EQ(t.windowLeft, 2);
  EXPECT_EQ(t.windowTop, 1);
  EXPECT_EQ(t.windowWidth, 4);
  EXPECT_EQ(t.windowHeight, 3);
  EXPECT_EQ(t.firstColumn, 0);
  EXPECT_EQ(t.endColumn, 2);
  EXPECT_EQ(t.X(0), -2);
  EXPECT_EQ(t.X(1), 1);
  EXPECT_EQ(t.firstRow, 0);
  EXPECT_EQ(t.endRow, 2);
  EXPECT_EQ(t.Y(0), -1);
  EXPECT_EQ(t.Y(1), 2);
  // an area of 2^31 - 1 square over a screen builds the screen's part only
  const TileLayout huge = MakeTileLayout(1, 1, -5, 0, INT32_MAX, INT32_MAX, 640, 480);
  EXPECT_EQ(huge.windowLeft, 5);
  EXPECT_EQ(huge.windowWidth, 640);
  EXPECT_EQ(huge.windowHeight, 480);
  EXPECT_EQ(huge.firstColumn, 5);
  EXPECT_EQ(huge.endColumn, 645);
}

TEST(TileLayout, EmptyTileOrAreaHasNoCopies) {
  EXPECT_TRUE(MakeTileLayout(0, 3, 0, 0, 7, 5, 10, 10).Empty());
  EXPECT_TRUE(MakeTileLayout(3, 0, 0, 0, 7, 5, 10, 10).Empty());
  EXPECT_TRUE(MakeTileLayout(-2, 3, 0, 0, 7, 5, 10, 10).Empty());
  EXPECT_TRUE(MakeTileLayout(3, 3, 0, 0, 0, 5, 10, 10).Empty());
  EXPECT_TRUE(MakeTileLayout(3, 3, 0, 0, 7, -1, 10, 10).Empty());
  EXPECT_TRUE(MakeTileLayout(3, 3, 10, 0, 7, 5, 10, 10).Empty());  // right of the bitmap
  EXPECT_TRUE(MakeTileLayout(3, 3, -7, 0, 7, 5, 10, 10).Empty());  // left of it
  EXPECT_TRUE(MakeTileLayout(3, 3, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 10, 10).Empty());
}

// ---- mirror and flip ---------------------------------------------------------

TEST(MirrorAndFlip, WholeRowsUnshiftedPadsUntouched) {
  // width 6, pitch 8, 2 rows; the source's pads hold 9s that must not move
  const uint16_t src[16] = {1, 2, 3, 4, 5, 6, 9, 9, 11, 12, 13, 14, 15, 16, 9, 9};
  uint16_t m[16] = {}, f[16] = {};
  MirrorPlane(m, 8, src, 8, 6, 2);
  FlipPlane(f, 8, src, 8, 6, 2);
  const uint16_t mirrored[16] = {6, 5, 4, 3, 2, 1, 0, 0, 16, 15, 14, 13, 12, 11, 0, 0};
  const uint16_t flipped[16] = {11, 12, 13, 14, 15, 16, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(m[i], mirrored[i]) << i;
    EXPECT_EQ(f[i], flipped[i]) << i;
  }
  const uint8_t abc[3] = {'A', 'B', 'C'};
  uint8_t out[3] = {};
  MirrorPlane(out, 3, abc, 3, 3, 1);  // 3 x 1: C B A
  EXPECT_EQ(std::string(out, out + 3), "CBA");
  FlipPlane(out, 1, abc, 1, 1, 3);  // 1 x 3 from the top: C B A
  EXPECT_EQ(std::string(out, out + 3), "CBA");
}

// ---- rotation ----------------------------------------------------------------

// The output of a rotation of the 4 x 4 source whose rows from the top are
// "abcd", "efgh", "ijkl", "mnop", as rows from the top: '.' where no sample
// counts.
std::string RotatedPicture(const RotationGeometry& g, RotationRowTerms terms,
                           const std::string& source) {
  std::string pic;
  std::vector<int32_t> row(g.width);
  for (int32_t top = 0; top < g.height; ++top) {
    RotationRowSamples(g, g.height - 1 - top, terms, 0, g.width, row.data());
    for (int32_t s : row) pic += s < 0 ? '.' : source[s];
    pic += '|';
  }
  return pic;
}

struct RotationCase {
  int32_t degrees;
  const char* picture;
};

// Worked by hand, 4 x 4 source (P = H = 4, hw = hh = 1). The angles are a
// little short of the true ones (pi taken as 3.1415926535), so at 90 degrees
// C is a tiny positive 4.5e-11 and S rounds to 1; at 180 C rounds to -1 and
// S is a tiny positive 9e-11; at -90 C is the tiny positive and S is -1.
// Every corner rounds to +-1, so W' = 2 + 5 = 7 and H' = 2 + 4 = 6.
//  0:   U0 = 1.5 - 6 / 2 = -1.5, V0 = -5 / 2 + 1.5 = -1: sx = trunc(j - 1),
//       sy = trunc(i - 0.5): rows i = 0 and 1 (the two at the bottom) both
//       sample sy = 0, the source's bottom row.
//  90:  U0 = -1 - 3C -> -1, V0 = 4.5 - 2.5C -> 4.5 as floats:
//       sx = trunc(i - 0.5 + Cj), sy = trunc(5 - j + float(Ci)); at j = 6
//       the sum is -1 exactly on the bottom row (no sample) and -1 + Ci
//       above it (sample 0).
//  180: U0 -> 4.5, V0 -> 4: sx = trunc(5 - j + float(Si)),
//       sy = trunc(4.5 - i - Sj).
//  -90: U0 -> 4, V0 -> -1.5: sx = trunc(4.5 - i + Cj), sy = trunc(j - 1 + float(Ci)).
const RotationCase kRotations[] = {
    {0, ".......|.abcd..|.efgh..|.ijkl..|.mnop..|.mnop..|"},
    {90, ".......|..dhlpp|..cgkoo|..bfjnn|..aeimm|..aeim.|"},
    {180, "..ponmm|..ponmm|..lkjii|..hgfee|..dcbaa|.......|"},
    {-90, "mmiea..|mmiea..|nnjfb..|ookgc..|pplhd..|.......|"},
};

TEST(Rotation, SizeAndSamplesOfTheQuarterTurns) {
  const std::string source = "abcdefghijklmnop";
  for (const RotationCase& c : kRotations) {
    const RotationGeometry g = MakeRotation(c.degrees, 4, 4);
    EXPECT_EQ(g.width, 7) << c.degrees;
    EXPECT_EQ(g.height, 6) << c.degrees;
    EXPECT_EQ(RotatedPicture(g, RotationRowTerms::BothFloat, source), c.picture) << c.degrees;
    EXPECT_EQ(RotatedPicture(g, RotationRowTerms::CosineFloat, source), c.picture) << c.degrees;
  }
}

#if defined(_WIN32)
// Direct3D 9 puts the x87 unit into 24-bit precision on the thread that makes
// its device; the rotation's samples must not follow.
TEST(Rotation, SamplesIgnoreTheX87PrecisionMode) {
  const std::string source = "abcdefghijklmnop";
  const unsigned int saved = _controlfp(0, 0);
  _controlfp(_PC_24, _MCW_PC);
  std::vector<std::string> pictures;
  for (const RotationCase& c : kRotations)
    pictures.push_back(
        RotatedPicture(MakeRotation(c.degrees, 4, 4), RotationRowTerms::BothFloat, source));
  _controlfp(saved, _MCW_PC);
  for (size_t n = 0; n < pictures.size(); ++n)
    EXPECT_EQ(pictures[n], kRotations[n].picture) << kRotations[n].degrees;
}
#endif

TEST(Rotation, FloatTermsOfNinetyDegrees) {
  const RotationGeometry g = MakeRotation(90, 4, 4);
  EXPECT_EQ(g.sine, 1.0f);
  EXPECT_GT(g.cosine, 0.0f);
  EXPECT_LT(g.cosine, 1e-10f);
  EXPECT_EQ(g.u0, -1.0f);  // rounded to float: the tiny terms are gone
  EXPECT_EQ(g.v0, 4.5f);
}

TEST(Rotation, PadColumnsTakePart) {
  // width 6, pitch 8, height 2 at 0 degrees: hw = 3, hh = 0; W' = 6 + 5 = 11,
  // H' = 0 + 4 = 4; U0 = 3.5 - 10 / 2 = -1.5, V0 = -3 / 2 + 0.5 = -1.
  // Columns 1..8 take source columns 0..7 (6 and 7 are the pads); rows from
  // the bottom i = 0, 1 take the bottom row, i = 2 the top row, i = 3 none.
  const RotationGeometry g = MakeRotation(0, 8, 2);
  EXPECT_EQ(g.width, 11);
  EXPECT_EQ(g.height, 4);
  const std::string source = "abcdefXYghijklZW";  // the pads: XY and ZW
  EXPECT_EQ(RotatedPicture(g, RotationRowTerms::BothFloat, source),
            "...........|.abcdefXY..|.ghijklZW..|.ghijklZW..|");
}

TEST(Rotation, ColumnWindowMatchesTheWholeRow) {
  const RotationGeometry g = MakeRotation(37, 13, 9);
  std::vector<int32_t> whole(g.width), part(g.width);
  for (int32_t i = 0; i < g.height; ++i) {
    RotationRowSamples(g, i, RotationRowTerms::BothFloat, 0, g.width, whole.data());
    RotationRowSamples(g, i, RotationRowTerms::BothFloat, 3, g.width - 2, part.data());
    for (int32_t j = 3; j < g.width - 2; ++j) EXPECT_EQ(part[j - 3], whole[j]) << i << "," << j;
  }
}

TEST(Rotation, EmptySourceSamplesNothing) {
  const RotationGeometry g = MakeRotation(45, 0, 0);
  EXPECT_EQ(g.width, 5);
  EXPECT_EQ(g.height, 4);
  std::vector<int32_t> row(g.width);
  for (int32_t i = 0; i < g.height; ++i) {
    RotationRowSamples(g, i, RotationRowTerms::CosineFloat, 0, g.width, row.data());
    for (int32_t s : row) EXPECT_EQ(s, -1);
  }
}

}  // namespace
}  // namespace zelk
