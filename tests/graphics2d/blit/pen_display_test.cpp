// The display's drawing primitives and bitmap transforms on real bitmaps, on
// 565 and 555 displays: pixels written, clipping, results, what is refused.
// Runs natively and under Wine through Zelk.dll.
#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::MakeBitmap16;
using zelk::test::MakeBitmap8;
using zelk::test::MakeFilled16;
using zelk::test::Stored16;

namespace {

// Not 0, so a picture can tell a pixel that was left alone from one that was written with 0.
constexpr uint16_t kBack = 0xEEEE;  // what the destinations hold before a draw
constexpr uint16_t kInk = 0x1111;

// The stored pixels (pads included) as characters, rows joined by '|':
// kBack is '.', kInk '#', 0 '0', a value named in `names` its character,
// anything else '?'.
std::string Picture(iBitmapX* b, const std::map<uint16_t, char>& names = {}) {
  // Reads whole stored rows, pitch pixels each, so a stray write into the pads changes the
  // picture. In these tests the pitch is the width rounded up to a multiple of 4: a 5 wide bitmap
  // gives rows of 8 characters.
  const std::vector<uint16_t> px = Stored16(b);
  std::string s;
  for (int32_t y = 0; y < b->GetHeight(); ++y) {
    for (int32_t x = 0; x < b->GetPitch(); ++x) {
      const uint16_t v = px[(size_t)(y * b->GetPitch() + x)];
      auto n = names.find(v);
      // `names` is searched first, so a caller's letter wins over the fixed characters if both fit
      // a value.
      s += n != names.end() ? n->second : v == kBack ? '.' : v == kInk ? '#' : v == 0 ? '0' : '?';
    }
    s += '|';
  }
  return s;
}

// The parameter is the display's pixel format, so each test below runs once for 565 and once for
// 555. The test framework builds a new fixture for each run, so bitmaps of one test do not show up
// in the owned counts of another.
class Pen : public ::testing::TestWithParam<int32_t> {
 protected:
  Pen() : display_(64, 48, GetParam()) {}
  // pads hold kBack too
  CBitmapX* Canvas(int32_t w, int32_t h) {
    return MakeBitmap16(display_, w, h, std::vector<uint16_t>((size_t)(w * h), kBack), kBack);
  }
  CDisplay display_;
};

INSTANTIATE_TEST_SUITE_P(Formats, Pen, ::testing::Values(kPixelFormat565, kPixelFormat555),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                           return i.param == kPixelFormat565 ? std::string("565") : "555";
                         });

// ---- PutPixel and PutPixelAlpha ------------------------------------------------

TEST_P(Pen, PutPixelInsideOnlyAndLow16Bits) {
  CBitmapX* b = Canvas(5, 3);  // pitch 8
  // One step beyond each of the four edges, then both extremes of int at once. With pitch 8, x = 5
  // would land in a pad of row 0, which the comparison of stored pixels would reveal.
  for (auto p : {std::pair{5, 0}, {0, 3}, {-1, 0}, {0, -1}, {INT_MIN, INT_MAX}})
    EXPECT_EQ(display_.PutPixel(b, p.first, p.second, kInk), 0);
  std::vector<uint16_t> before = Stored16(b);
  EXPECT_EQ(before, std::vector<uint16_t>(8 * 3, kBack));
  // The last pixel inside, written with a colour whose upper half must be dropped.
  EXPECT_EQ(display_.PutPixel(b, 4, 2, 0xABCD0000u | kInk), 0);
  before[2 * 8 + 4] = kInk;  // (height - 1) * pitch + width - 1
  EXPECT_EQ(Stored16(b), before);
}

// `a` is the weight of the old pixel out of 32, and the new colour gets 32 - a. Each channel is
// cut down, not rounded, and the channel positions depend on the format, hence the two sets of
// values.
TEST_P(Pen, PutPixelAlphaWeighsThePixelAlreadyThere) {
  const bool is565 = GetParam() == kPixelFormat565;
  const uint16_t red = is565 ? 0xF800 : 0x7C00;
  struct Case {
    uint16_t colour, old;
    int a;
    uint16_t expected;
  } cases[] = {
      {0x1234, 0x4321, 0, 0x1234},  // a = 0: the colour exactly
      {0x1234, 0x4321, 32, 0x4321},  // a = 32: unchanged
      // red 31 * 16 / 32 = 15.5 -> 15: 565 15 << 11, 555 15 << 10
      {red, 0x0000, 16, (uint16_t)(is565 ? 0x7800 : 0x3C00)},
      // blue 31 over red, a = 8: the old red keeps 31 * 8 / 32 = 7.75 -> 7,
      // the new blue 31 * 24 / 32 = 23.25 -> 23
      {0x001F, red, 8, (uint16_t)((is565 ? 7 << 11 : 7 << 10) | 23)},
  };
  for (const Case& c : cases) {
    CBitmapX* b = MakeFilled16(display_, 2, 1, c.old);
    EXPECT_EQ(display_.PutPixelAlpha(b, 1, 0, c.colour, c.a), 0);
    EXPECT_EQ(b->GetPixel(1, 0), c.expected) << std::hex << c.colour << " a " << std::dec << c.a;
    // The neighbour must keep its old value, so the blend touches one pixel only.
    EXPECT_EQ(b->GetPixel(0, 0), c.old);
    EXPECT_EQ(display_.PutPixelAlpha(b, 2, 0, c.colour, c.a), 0);  // outside: nothing
    EXPECT_EQ(display_.PutPixelAlpha(b, 0, -1, c.colour, c.a), 0);
    EXPECT_EQ(b->GetPixel(0, 0), c.old);
  }
}

// ---- lines and rectangles ----------------------------------------------------

TEST_P(Pen, LinePointsBothWays) {
  CBitmapX* b = Canvas(8, 3);
  EXPECT_EQ(display_.Line(b, 0, 0, 4, 2, kInk), 0);  // (0,0) (1,0) (2,1) (3,1) (4,2)
  EXPECT_EQ(Picture(b), "##......|..##....|....#...|");
  b = Canvas(8, 2);
  // The order of the ends matters. The row offset counted from the start is floor(j / 4), so the
  // first four points stay on row 1 and the step comes at the end. Drawn from (0, 0) to (4, 1),
  // the row of four would lie on row 0 instead.
  EXPECT_EQ(display_.Line(b, 4, 1, 0, 0, kInk), 0);  // (4,1) (3,1) (2,1) (1,1) (0,0)
  EXPECT_EQ(Picture(b), "#.......|.####...|");
  b = Canvas(4, 4);
  // Equal ends still give one point, and no division by the zero length may happen.
  EXPECT_EQ(display_.Line(b, 3, 3, 3, 3, kInk), 0);
  EXPECT_EQ(Picture(b), "....|....|....|...#|");
}

TEST_P(Pen, LinePartlyOutsideDrawsItsInsidePoints) {
  // (-2,-1) to (5,2): L = 7, row offset floor(((j + 1) * 3 - 1) / 7):
  // (-2,-1) (-1,-1) (0,0) (1,0) (2,1) (3,1) (4,1) (5,2); inside 4 x 2:
  // (0,0) (1,0) (2,1) (3,1)
  CBitmapX* b = Canvas(4, 2);
  // Points outside are dropped without moving the others. A line restarted at the point where it
  // enters the bitmap would step to the next row in a different column.
  EXPECT_EQ(display_.Line(b, -2, -1, 5, 2, kInk), 0);
  EXPECT_EQ(Picture(b), "##..|..##|");
  // across the whole integer range, on row 1
  b = Canvas(4, 3);
  // The distance between the ends is 2^32 - 1, which a 32-bit int can't hold, so the length needs
  // wider arithmetic. Only four of the points lie inside.
  EXPECT_EQ(display_.Line(b, INT_MIN, 1, INT_MAX, 1, kInk), 0);
  EXPECT_EQ(Picture(b), "....|####|....|");
  b = Canvas(4, 3);
  EXPECT_EQ(display_.Line(b, 2, INT_MAX, 2, INT_MIN, kInk), 0);
  EXPECT_EQ(Picture(b), "..#.|..#.|..#.|");
}

TEST_P(Pen, RectangleOutlineInAnyCornerOrder) {
  // The same two opposite corners in order, swapped, and mixed. Both corners belong to the
  // outline: 0 to 3 is four columns and 0 to 2 is three rows.
  for (auto r : {std::vector<int>{0, 0, 3, 2}, {3, 2, 0, 0}, {3, 0, 0, 2}}) {
    CBitmapX* b = Canvas(5, 4);
    EXPECT_EQ(display_.Rectangle(b, r[0], r[1], r[2], r[3], kInk), 0);
    EXPECT_EQ(Picture(b), "####....|#..#....|####....|........|") << r[0] << "," << r[1];
  }
  CBitmapX* b = Canvas(4, 3);  // mostly outside: the edges that cross show
  // The top edge runs from x = -2 to 2 on row 1 and shows columns 0 to 2. The right edge at x = 2
  // shows on rows 1 and 2. The left and bottom edges lie wholly outside.
  EXPECT_EQ(display_.Rectangle(b, -2, 1, 2, 9, kInk), 0);
  EXPECT_EQ(Picture(b), "....|###.|..#.|");
}

// ---- filled rectangle --------------------------------------------------------

TEST_P(Pen, FillRectHalfOpenAndClipped) {
  // The second corner is excluded, so (0, 0) to (3, 2) fills columns 0 to 2 and rows 0 and 1.
  // Corners in reverse order fill nothing, whereas Rectangle accepts them in any order.
  struct Case {
    int x1, y1, x2, y2;
    const char* picture;  // 5 x 3, pitch 8
  } cases[] = {
      {0, 0, 3, 2, "###.....|###.....|........|"},
      {-5, -5, 2, 2, "##......|##......|........|"},
      {5, 5, 2, 2, "........|........|........|"},
      {1, 0, 4, 1, ".###....|........|........|"},  // an odd first pixel
      {0, 0, 5 + 10, 3 + 10, "#####...|#####...|#####...|"},  // pads untouched
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, "#####...|#####...|#####...|"},
  };
  for (const Case& c : cases) {
    CBitmapX* b = Canvas(5, 3);
    EXPECT_EQ(display_.FillRect(b, c.x1, c.y1, c.x2, c.y2, 0xABCD0000u | kInk), 0);
    EXPECT_EQ(Picture(b), c.picture) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

// ---- circles -----------------------------------------------------------------

TEST_P(Pen, SmallCircles) {
  // The odd radii are fixed as results to keep: 0 draws the same four points as 1, -1 draws four
  // points at distance 2, and -2 draws nothing.
  struct Case {
    int r;
    const char* picture;  // 5 x 5 about (2, 2)
  } cases[] = {
      {1, "........|..#.....|.#.#....|..#.....|........|"},  // not the centre
      {0, "........|..#.....|.#.#....|..#.....|........|"},
      {-1, "..#.....|........|#...#...|........|..#.....|"},
      {-2, "........|........|........|........|........|"},
  };
  for (const Case& c : cases) {
    CBitmapX* b = Canvas(5, 5);
    EXPECT_EQ(display_.Circle(b, 2, 2, c.r, kInk), 0);
    EXPECT_EQ(Picture(b), c.picture) << "r " << c.r;
  }
}

TEST_P(Pen, RadiusFiveAndClipping) {
  // first octant (5,0) (5,1) (5,2) (4,3), mirrored eight ways about (5, 5)
  const char* whole =
      "...#####....|"
      "..#.....#...|"
      ".#.......#..|"
      "#.........#.|"
      "#.........#.|"
      "#.........#.|"
      "#.........#.|"
      "#.........#.|"
      ".#.......#..|"
      "..#.....#...|"
      "...#####....|";
  // The width is 2 * 5 + 1, so the circle touches all four edges without being cut.
  CBitmapX* b = Canvas(11, 11);
  EXPECT_EQ(display_.Circle(b, 5, 5, 5, kInk), 0);
  EXPECT_EQ(Picture(b), whole);
  // the same circle about (0, 0) shows its lower right quarter only
  b = Canvas(6, 6);
  // Mirrored points with a negative coordinate are dropped one by one, and those left are the same
  // as in the whole circle.
  EXPECT_EQ(display_.Circle(b, 0, 0, 5, kInk), 0);
  EXPECT_EQ(Picture(b), ".....#..|.....#..|.....#..|....#...|...#....|###.....|");
}

// ---- what the pen refuses ------------------------------------------------------

TEST_P(Pen, NoPixelsNoDrawing) {
  tagPalette palette{};
  CBitmapX* indexed = MakeBitmap8(display_, 4, 2, std::vector<uint8_t>(8, 7), &palette);
  // A copy of the complete buffer, 4 x 2 pixels of one byte each, taken before the draws. A 16-bit
  // write would change two neighbouring bytes of it.
  const std::vector<uint8_t> before(static_cast<uint8_t*>(indexed->GetBuffer()),
                                    static_cast<uint8_t*>(indexed->GetBuffer()) + 8);
  for (iBitmapX* b : {static_cast<iBitmapX*>(nullptr), static_cast<iBitmapX*>(indexed)}) {
    EXPECT_EQ(display_.PutPixel(b, 1, 1, kInk), 0);
    EXPECT_EQ(display_.PutPixelAlpha(b, 1, 1, kInk, 16), 0);
    EXPECT_EQ(display_.Line(b, 0, 0, 3, 1, kInk), 0);
    EXPECT_EQ(display_.Rectangle(b, 0, 0, 3, 1, kInk), 0);
    EXPECT_EQ(display_.FillRect(b, 0, 0, 4, 2, kInk), 0);
    EXPECT_EQ(display_.Circle(b, 1, 1, 1, kInk), 0);
  }
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(indexed->GetBuffer()),
                                 static_cast<uint8_t*>(indexed->GetBuffer()) + 8),
            before);
}

// ---- stretched and rotated draws ---------------------------------------------

// Source pixels named 'a', 'b', ... row by row: values 0x0100 + index.
std::map<uint16_t, char> Letters() {
  // The names reach from 0x0100 to 0x0119, so a lettered bitmap of more than 26 pixels would show
  // '?' for the rest. The values differ from kBack, kInk and 0.
  std::map<uint16_t, char> m;
  for (int i = 0; i < 26; ++i) m[(uint16_t)(0x0100 + i)] = (char)('a' + i);
  return m;
}

CBitmapX* Lettered(CDisplay& d, int32_t w, int32_t h, uint16_t pad = 0) {
  std::vector<uint16_t> px;
  for (int32_t i = 0; i < w * h; ++i) px.push_back((uint16_t)(0x0100 + i));
  return MakeBitmap16(d, w, h, px, pad);
}

// Closes each row with '|' as Picture does, so the two strings can be compared directly.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) s += std::string(r) + "|";
  return s;
}

TEST_P(Pen, StretchWritesOneFewerColumnAndRow) {
  CBitmapX* src = Lettered(display_, 4, 4);
  // column j and row k take source floor((j + 1) / 2), floor((k + 1) / 2)
  CBitmapX* b = Canvas(10, 10);
  // A size of 8 writes 8 - 1 = 7 columns and rows. Columns 0 to 6 take source columns 0, 1, 1, 2,
  // 2, 3, 3, which reads "abbccdd". The last argument differs from the 0 of the other calls and
  // must not change the picture.
  EXPECT_EQ(display_.StretchDraw(0, 0, 8, 8, src, b, 12345), 0);
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"abbccdd.....", "effgghh.....", "effgghh.....", "ijjkkll.....",
                  "ijjkkll.....", "mnnoopp.....", "mnnoopp.....", "............",
                  "............", "............"}));
  // from (-3, -2): target columns 3..6 and rows 2..6 show
  b = Canvas(10, 10);
  // Clipping must skip samples, not start them afresh: target column 3 takes source column floor(4
  // / 2) = 2 and row 2 takes source row floor(3 / 2) = 1, so the first visible pixel is 'g'.
  EXPECT_EQ(display_.StretchDraw(-3, -2, 8, 8, src, b, 0), 0);
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"gghh........", "kkll........", "kkll........", "oopp........",
                  "oopp........", "............", "............", "............",
                  "............", "............"}));
}

TEST_P(Pen, StretchShrinksCopiesZeroAndSkipsDegenerateSizes) {
  // 8 x 1 over 3 x 2: columns floor(8 / 3) = 2 and floor(16 / 3) = 5, row 0
  CBitmapX* src = Lettered(display_, 8, 1);
  CBitmapX* b = Canvas(4, 2);
  EXPECT_EQ(display_.StretchDraw(0, 0, 3, 2, src, b, 0), 0);
  EXPECT_EQ(Picture(b, Letters()), "cf..|....|");
  // no key: a source 0 is written
  CBitmapX* zero = MakeBitmap16(display_, 2, 1, {0, 0x0101});
  b = Canvas(4, 2);
  EXPECT_EQ(display_.StretchDraw(0, 0, 3, 2, zero, b, 0), 0);
  EXPECT_EQ(Picture(b, Letters()), "0b..|....|");
  // A width or height of 1 leaves 1 - 1 = 0 columns or rows, so it draws as little as 0 or a
  // negative size.
  for (auto wh : {std::pair{1, 5}, {5, 1}, {0, 5}, {5, -1}, {INT_MIN, INT_MIN}}) {
    b = Canvas(4, 2);
    EXPECT_EQ(display_.StretchDraw(0, 0, wh.first, wh.second, src, b, 0), 0);
    EXPECT_EQ(Picture(b), "....|....|") << wh.first << " x " << wh.second;
  }
  b = Canvas(4, 2);  // huge areas far outside cost nothing
  // Position plus size is beyond the int range here, so the clipping must not add them in 32 bits.
  // In the next call the area ends before 0 and lies wholly to the left and above.
  EXPECT_EQ(display_.StretchDraw(INT_MAX, INT_MAX, INT_MAX, INT_MAX, src, b, 0), 0);
  EXPECT_EQ(display_.StretchDraw(INT_MIN, INT_MIN, INT_MAX, INT_MAX, src, b, 0), 0);
  EXPECT_EQ(Picture(b), "....|....|");
}

TEST_P(Pen, RotateDrawQuarterTurns) {
  // The samples worked by hand in the geometry test: W' = 7, H' = 6.
  CBitmapX* src = Lettered(display_, 4, 4);
  // Larger than the output area, so the picture shows the empty margins of the rotation as
  // untouched background. At 0 degrees the first output row and column stay empty and the last
  // source row appears twice.
  CBitmapX* b = Canvas(9, 8);  // the output area at (1, 1)
  EXPECT_EQ(display_.RotateDraw(1, 1, 0, src, b, false), 0);
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"............", "............", "..abcd......", "..efgh......",
                  "..ijkl......", "..mnop......", "..mnop......", "............"}));
  b = Canvas(7, 6);
  // A quarter turn anticlockwise: the right source column d, h, l, p becomes the top row. The
  // doubling now shows in both directions, as a second 'p' on that row and a second row "aeim" at
  // the bottom.
  EXPECT_EQ(display_.RotateDraw(0, 0, 90, src, b, false), 0);
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"........", "..dhlpp.", "..cgkoo.", "..bfjnn.", "..aeimm.", "..aeim.."}));
  b = Canvas(4, 4);  // from (-2, -2): output columns and rows from 2 on
  // The output row ".efgh" loses its first two columns, which leaves "fgh" at the left edge.
  EXPECT_EQ(display_.RotateDraw(-2, -2, 0, src, b, false), 0);
  EXPECT_EQ(Picture(b, Letters()), "fgh.|jkl.|nop.|nop.|");
}

TEST_P(Pen, RotateDrawZeroPixelsAndPads) {
  std::vector<uint16_t> px;
  for (int i = 0; i < 16; ++i) px.push_back(i == 5 ? 0 : (uint16_t)(0x0100 + i));  // 'f' is 0
  CBitmapX* src = MakeBitmap16(display_, 4, 4, px);
  CBitmapX* b = Canvas(7, 6);
  // With the flag set a source 0 is passed over and the background stays. Without it, in the next
  // draw, the 0 is written.
  EXPECT_EQ(display_.RotateDraw(0, 0, 0, src, b, true), 0);
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"........", ".abcd...", ".e.gh...", ".ijkl...", ".mnop...", ".mnop..."}));
  b = Canvas(7, 6);
  EXPECT_EQ(display_.RotateDraw(0, 0, 0, src, b, false), 0);
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"........", ".abcd...", ".e0gh...", ".ijkl...", ".mnop...", ".mnop..."}));
  // width 6, pitch 8: the two pad columns (0) come along; W' = 11, H' = 4
  CBitmapX* wide = Lettered(display_, 6, 2);
  b = Canvas(11, 4);
  EXPECT_EQ(display_.RotateDraw(0, 0, 0, wide, b, false), 0);
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"............", ".abcdef00...", ".ghijkl00...", ".ghijkl00..."}));
  b = Canvas(11, 4);
  // The pads hold 0, so skipping zeros hides them as well.
  EXPECT_EQ(display_.RotateDraw(0, 0, 0, wide, b, true), 0);
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"............", ".abcdef.....", ".ghijkl.....", ".ghijkl....."}));
}

TEST_P(Pen, DrawsRefuseBitmapsWithoutPixels) {
  tagPalette palette{};
  CBitmapX* indexed = MakeBitmap8(display_, 4, 4, std::vector<uint8_t>(16, 7), &palette);
  CBitmapX* src = Lettered(display_, 4, 4);
  CBitmapX* b = Canvas(8, 8);
  EXPECT_EQ(display_.RotateDraw(0, 0, 30, indexed, b, false), 0);
  EXPECT_EQ(display_.RotateDraw(0, 0, 30, nullptr, b, false), 0);
  EXPECT_EQ(display_.StretchDraw(0, 0, 8, 8, nullptr, b, 0), 0);
  EXPECT_EQ(Stored16(b), std::vector<uint16_t>(64, kBack));
  // From here on the target is the unsuitable side. Source and target are each checked in turn,
  // with an indexed bitmap and with null.
  EXPECT_EQ(display_.RotateDraw(0, 0, 30, src, indexed, false), 0);
  EXPECT_EQ(display_.StretchDraw(0, 0, 8, 8, src, indexed, 0), 0);
  EXPECT_EQ(display_.RotateDraw(0, 0, 30, src, nullptr, false), 0);
  EXPECT_EQ(display_.StretchDraw(0, 0, 8, 8, src, nullptr, 0), 0);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(indexed->GetBuffer()),
                                 static_cast<uint8_t*>(indexed->GetBuffer()) + 16),
            std::vector<uint8_t>(16, 7));
}

// ---- tiled draw and the new bitmaps ---------------------------------------------

TEST_P(Pen, TileDrawRepeatsFromTheAreaCorner) {
  CBitmapX* tile = Lettered(display_, 3, 3);  // abc / def / ghi
  CBitmapX* b = Canvas(10, 7);
  // Taken after the tile and the canvas exist, so a difference later can only come from the draw.
  const size_t owned = display_.OwnedBitmaps().size();
  EXPECT_EQ(display_.TileDraw(1, 1, 7, 5, tile, b, false), 0);
  EXPECT_EQ(display_.OwnedBitmaps().size(), owned);  // the work area is given back
  // three copies across (the last cut to one column), two down (the last cut
  // to two rows)
  EXPECT_EQ(Picture(b, Letters()),
            Rows({"............", ".abcabca....", ".defdefd....", ".ghighig....",
                  ".abcabca....", ".defdefd....", "............"}));
  b = Canvas(4, 3);  // the area clipped by dst
  // The pattern stays tied to the corner of the area, not to that of dst. Pixel (0, 0) lies 2
  // columns and 1 row into the area and therefore shows 'f'.
  EXPECT_EQ(display_.TileDraw(-2, -1, 7, 5, tile, b, false), 0);
  EXPECT_EQ(Picture(b, Letters()), "fdef|ighi|cabc|");
  // an area of 2^31 - 1 square: only what lands in dst is built
  b = Canvas(4, 3);
  EXPECT_EQ(display_.TileDraw(0, 0, INT_MAX, INT_MAX, tile, b, false), 0);
  EXPECT_EQ(Picture(b, Letters()), "abca|defd|ghig|");
  EXPECT_EQ(display_.OwnedBitmaps().size(), owned + 2);  // the two canvases
}

TEST_P(Pen, TileDrawKeyAndEmptySizes) {
  std::vector<uint16_t> px;
  // The hole in the middle of the tile tells the keyed draw from the plain one: background shows
  // through at "d.f", and 0 is written at "d0f".
  for (int i = 0; i < 9; ++i) px.push_back(i == 4 ? 0 : (uint16_t)(0x0100 + i));  // 'e' is 0
  CBitmapX* tile = MakeBitmap16(display_, 3, 3, px);
  CBitmapX* b = Canvas(4, 3);
  EXPECT_EQ(display_.TileDraw(0, 0, 4, 3, tile, b, true), 0);
  EXPECT_EQ(Picture(b, Letters()), "abca|d.fd|ghig|");
  b = Canvas(4, 3);
  EXPECT_EQ(display_.TileDraw(0, 0, 4, 3, tile, b, false), 0);
  EXPECT_EQ(Picture(b, Letters()), "abca|d0fd|ghig|");
  // a tile or an area of width or height 0 draws nothing (and divides by nothing)
  CBitmapX* flat = MakeBitmap16(display_, 3, 0, {});
  CBitmapX* thin = MakeBitmap16(display_, 0, 3, {});
  b = Canvas(4, 3);
  const size_t owned = display_.OwnedBitmaps().size();
  EXPECT_EQ(display_.TileDraw(0, 0, 4, 3, flat, b, false), 0);
  EXPECT_EQ(display_.TileDraw(0, 0, 4, 3, thin, b, false), 0);
  EXPECT_EQ(display_.TileDraw(0, 0, 0, 3, tile, b, false), 0);
  EXPECT_EQ(display_.TileDraw(0, 0, 4, -1, tile, b, false), 0);
  EXPECT_EQ(display_.TileDraw(0, 0, 4, 3, nullptr, b, false), 0);
  EXPECT_EQ(Picture(b), "....|....|....|");
  EXPECT_EQ(display_.OwnedBitmaps().size(), owned);
}

TEST_P(Pen, ScaledBitmapKeepsItsLastRowAndColumnClear) {
  CBitmapX* src = Lettered(display_, 4, 4);
  // Takes the same samples as StretchDraw with this size. The column and row that the draw leaves
  // alone are 0 here, because a new bitmap has no earlier pixels to keep.
  iBitmapX* s = display_.CreateScaledBitmap(8, 8, src);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(display_.OwnedBitmaps().back(), s);
  EXPECT_EQ(s->GetWidth(), 8);
  EXPECT_EQ(s->GetHeight(), 8);
  EXPECT_EQ(s->GetFormat(), BFMT_BUFFER16);
  EXPECT_FALSE(s->HasAlpha());
  EXPECT_EQ(Picture(s, Letters()),
            Rows({"abbccdd0", "effgghh0", "effgghh0", "ijjkkll0", "ijjkkll0", "mnnoopp0",
                  "mnnoopp0", "00000000"}));
  // A width of 1 still makes a bitmap, though no column is written. Its rows are stored 4 wide,
  // hence 4 * 5 zeros. Only sizes below 1 or a missing source give null, and then the display owns
  // nothing new.
  iBitmapX* thin = display_.CreateScaledBitmap(1, 5, src);
  ASSERT_NE(thin, nullptr);
  EXPECT_EQ(thin->GetWidth(), 1);
  EXPECT_EQ(Stored16(thin), std::vector<uint16_t>(4 * 5, 0));
  const size_t owned = display_.OwnedBitmaps().size();
  EXPECT_EQ(display_.CreateScaledBitmap(0, 5, src), nullptr);
  EXPECT_EQ(display_.CreateScaledBitmap(5, -1, src), nullptr);
  EXPECT_EQ(display_.CreateScaledBitmap(5, 5, nullptr), nullptr);
  EXPECT_EQ(display_.OwnedBitmaps().size(), owned);
}

TEST_P(Pen, RotatedBitmapHasTheMarginsAndTheDoubledRow) {
  CBitmapX* src = Lettered(display_, 4, 4);
  // The pictures are those of RotateDraw at the same angles, with 0 in place of the background.
  // The new bitmap is as large as the whole output area, 7 x 6, and its eighth stored column is a
  // pad.
  iBitmapX* r = display_.CreateRotatedBitmap(0, src);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(display_.OwnedBitmaps().back(), r);
  EXPECT_EQ(r->GetWidth(), 7);
  EXPECT_EQ(r->GetHeight(), 6);
  EXPECT_EQ(r->GetFormat(), BFMT_BUFFER16);
  EXPECT_EQ(Picture(r, Letters()),
            Rows({"00000000", "0abcd000", "0efgh000", "0ijkl000", "0mnop000", "0mnop000"}));
  r = display_.CreateRotatedBitmap(90, src);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Picture(r, Letters()),
            Rows({"00000000", "00dhlpp0", "00cgkoo0", "00bfjnn0", "00aeimm0", "00aeim00"}));
  tagPalette palette{};
  CBitmapX* indexed = MakeBitmap8(display_, 4, 4, std::vector<uint8_t>(16, 7), &palette);
  // Counted after the indexed source was made, so the comparison at the end shows that a refused
  // call leaves no bitmap behind.
  const size_t owned = display_.OwnedBitmaps().size();
  EXPECT_EQ(display_.CreateRotatedBitmap(45, indexed), nullptr);
  EXPECT_EQ(display_.CreateRotatedBitmap(45, nullptr), nullptr);
  EXPECT_EQ(display_.OwnedBitmaps().size(), owned);
}

TEST_P(Pen, MirrorAndFlipWholeRows) {
  CBitmapX* abc = MakeBitmap16(display_, 3, 1, {0x0100, 0x0101, 0x0102});
  iBitmapX* m = display_.CreateMirroredBitmap(abc);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(display_.OwnedBitmaps().back(), m);
  // Pixels are mirrored within the width of 3. Mirroring the stored row of 4 would give "0cba".
  EXPECT_EQ(Picture(m, Letters()), "cba0|");
  CBitmapX* column = MakeBitmap16(display_, 1, 3, {0x0100, 0x0101, 0x0102});
  iBitmapX* f = display_.CreateFlippedBitmap(column);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Picture(f, Letters()), "c000|b000|a000|");
  // width 6, pitch 8, pads holding 0x0F0F: rows whole and unshifted, pads 0
  CBitmapX* wide = Lettered(display_, 6, 2, 0x0F0F);
  m = display_.CreateMirroredBitmap(wide);
  f = display_.CreateFlippedBitmap(wide);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Picture(m, Letters()), "fedcba00|lkjihg00|");
  EXPECT_EQ(Picture(f, Letters()), "ghijkl00|abcdef00|");
  for (iBitmapX* b : {m, f}) {
    EXPECT_FALSE(b->HasAlpha());
    EXPECT_EQ(b->GetFormat(), BFMT_BUFFER16);
    EXPECT_EQ(b->GetAlphaBuffer(), nullptr);
  }
}

TEST_P(Pen, MirrorAndFlipCarryTheAlphaPlane) {
  CBitmapX* src = MakeBitmap16(display_, 3, 2, {1, 2, 3, 4, 5, 6}, 0, true);
  // All values differ, so a row or column in the wrong place would show.
  const BYTE plane[8] = {10, 11, 12, 0, 20, 21, 22, 0};  // pitch 4
  memcpy(src->GetAlphaBuffer(), plane, 8);
  iBitmapX* m = display_.CreateMirroredBitmap(src);
  iBitmapX* f = display_.CreateFlippedBitmap(src);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(f, nullptr);
  const BYTE mirrored[8] = {12, 11, 10, 0, 22, 21, 20, 0};
  const BYTE flipped[8] = {20, 21, 22, 0, 10, 11, 12, 0};
  // Both results get the same checks, each against its own plane. Colours and alpha must move
  // together, or a pixel would end up with the transparency of another.
  for (auto c : {std::pair{m, mirrored}, {f, flipped}}) {
    EXPECT_TRUE(c.first->HasAlpha());
    EXPECT_EQ(c.first->GetFormat(), BFMT_BUFFER16_ALPHA);
    // Stops here on null, because the next check reads 8 bytes through this pointer.
    ASSERT_NE(c.first->GetAlphaBuffer(), nullptr);
    EXPECT_EQ(std::vector<BYTE>(c.first->GetAlphaBuffer(), c.first->GetAlphaBuffer() + 8),
              std::vector<BYTE>(c.second, c.second + 8));
  }
  EXPECT_EQ(Stored16(m), (std::vector<uint16_t>{3, 2, 1, 0, 6, 5, 4, 0}));
  EXPECT_EQ(Stored16(f), (std::vector<uint16_t>{4, 5, 6, 0, 1, 2, 3, 0}));
  // A null source gives null, unlike the draws, which return 0 whether or not they drew.
  EXPECT_EQ(display_.CreateMirroredBitmap(nullptr), nullptr);
  EXPECT_EQ(display_.CreateFlippedBitmap(nullptr), nullptr);
}

}  // namespace
