// The dirty-cell grid on a display in memory: the cell geometry, the clip
// and the cut into cells with their exact comparisons, the nine-word
// compare, what a redraw replays and copies (UpdateRect is recorded), the
// draw kinds, and the limits: full cells, removed bitmaps, a second grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics2d/display/dirty_grid.h"
#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::LoggedBy;
using zelk::test::MakeBitmap16;
using zelk::test::MakeFilled16;
using zelk::test::Occurrences;
using zelk::test::Stored16;

namespace {

// A plain copy of a RECT that gtest can compare with == and print through the operator below.
struct Rect {
  int l, t, r, b;
  bool operator==(const Rect& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.l << ", " << r.t << ", " << r.r << ", " << r.b << ")";
}

Rect Of(const RECT& r) { return Rect{(int)r.left, (int)r.top, (int)r.right, (int)r.bottom}; }

// A display in memory whose copies to the back buffer are recorded.
class GridDisplay : public CDisplay {
 public:
  GridDisplay(int w, int h) : CDisplay(w, h, 0x565) { CreateGrid(); }
  // Called by the redraws once for a cell they copy. The rectangle is stored by value, so the list
  // stays valid whatever the caller does with its RECT, and 0 reports success.
  HRESULT UpdateRect(RECT* r) override {
    copies.push_back(Of(*r));
    return 0;
  }
  // The 16 cells are stored row by row, four to a row: Cell(2, 1) is m_cells[9].
  const DirtyCell& Cell(int row, int column) const { return *m_cells[4 * row + column]; }
  int CellWidth() const { return m_cellWidth; }
  int CellHeight() const { return m_cellHeight; }
  // Rectangles in the order of the calls. It grows across redraws, so a test clears it before the
  // frame it wants to look at.
  std::vector<Rect> copies;
};

// ---- geometry -----------------------------------------------------------------------

TEST(DirtyGrid, CellsOfAnEightHundredBySixHundredDisplay) {
  GridDisplay d(800, 600);
  EXPECT_EQ(200, d.CellWidth());
  EXPECT_EQ(150, d.CellHeight());
  EXPECT_EQ((Rect{0, 0, 200, 150}), Of(d.Cell(0, 0).rect));
  EXPECT_EQ((Rect{600, 450, 800, 600}), Of(d.Cell(3, 3).rect));
  // Row 2, column 1: left 1 * 200, top 2 * 150, and the right and bottom edges one cell size
  // further, not included in the cell.
  EXPECT_EQ((Rect{200, 300, 400, 450}), Of(d.Cell(2, 1).rect));
  for (int i = 0; i < 16; ++i) {
    const DirtyCell& c = d.Cell(i / 4, i % 4);
    EXPECT_EQ(0, c.previousCount);
    EXPECT_EQ(0, c.currentCount);
    EXPECT_EQ(0, c.dirty);
    EXPECT_EQ(200, c.width);
    EXPECT_EQ(150, c.height);
  }
}

struct Piece {
  // dx and dy are where the piece lands, counted from the cell's own corner, while clip is the
  // part of the source bitmap it shows.
  int row, column, dx, dy;
  Rect clip;
};

// The pieces a draw left in the cells, row-major.
std::vector<Piece> PiecesOf(const GridDisplay& d) {
  std::vector<Piece> out;
  for (int i = 0; i < 16; ++i) {
    const DirtyCell& c = d.Cell(i / 4, i % 4);
    // currentCount goes on rising after a cell is full, so the second bound is what keeps the loop
    // inside the commands array.
    for (int k = 0; k < c.currentCount && k < DirtyCell::kCommands; ++k)
      out.push_back({i / 4, i % 4, c.commands[k].x, c.commands[k].y, Of(c.commands[k].clip)});
  }
  return out;
}

void ExpectPieces(const std::vector<Piece>& want, const std::vector<Piece>& got) {
  // An ASSERT, since the loop below indexes got by the size of want.
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(want[i].row, got[i].row);
    EXPECT_EQ(want[i].column, got[i].column);
    EXPECT_EQ(want[i].dx, got[i].dx);
    EXPECT_EQ(want[i].dy, got[i].dy);
    EXPECT_EQ(want[i].clip, got[i].clip);
  }
}

TEST(DirtyGrid, ADrawIsCutIntoTheCellsItMeets) {
  GridDisplay d(800, 600);
  // A draw is clipped to the render target before it is cut into cells, so the target is set
  // first.
  d.SetRenderTarget(MakeFilled16(d, 800, 600, 0));
  CBitmapX* b = MakeFilled16(d, 100, 100, 5);
  EXPECT_EQ(0, d.AddDirtyDraw(150, 100, b, DRAW_COPY, 0));
  // The bitmap covers x 150 to 250 and y 100 to 200. The cell borders at x = 200 and y = 150
  // therefore cut it at source column 50 and row 50, and the pieces right of or below a border
  // start at offset 0 in their cell.
  ExpectPieces({{0, 0, 150, 100, {0, 0, 50, 50}},
                {0, 1, 0, 100, {50, 0, 100, 50}},
                {1, 0, 150, 0, {0, 50, 50, 100}},
                {1, 1, 0, 0, {50, 50, 100, 100}}},
               PiecesOf(d));
  const DirtyCell& c = d.Cell(1, 1);
  EXPECT_EQ(b, c.commands[0].bitmap);
  EXPECT_EQ(DRAW_COPY, c.commands[0].type);
}

TEST(DirtyGrid, APlacementThatTouchesACellsEdgeGivesAnEmptyPiece) {
  GridDisplay d(800, 600);
  d.SetRenderTarget(MakeFilled16(d, 800, 600, 0));
  CBitmapX* b = MakeFilled16(d, 100, 100, 5);
  d.AddDirtyDraw(100, 0, b, DRAW_COPY, 0);
  // The bitmap ends at x = 200, exactly where cell (0, 1) begins. The comparison counts touching
  // as meeting, so that cell gets a command whose clip has left = right = 100.
  ExpectPieces({{0, 0, 100, 0, {0, 0, 100, 100}}, {0, 1, 0, 0, {100, 0, 100, 100}}}, PiecesOf(d));
}

TEST(DirtyGrid, DrawsLeftOfTheTargetRecordNothingOrEmptyPieces) {
  GridDisplay d(800, 600);
  d.SetRenderTarget(MakeFilled16(d, 800, 600, 0));
  CBitmapX* b = MakeFilled16(d, 40, 40, 5);
  // The right edge is at -50 + 40 = -10, short of the target, so nothing is recorded. At -40 the
  // edge is 0, which touches, and an empty piece is stored.
  EXPECT_EQ(0, d.AddDirtyDraw(-50, 0, b, DRAW_COPY, 0));
  EXPECT_TRUE(PiecesOf(d).empty());
  EXPECT_EQ(0, d.AddDirtyDraw(-40, 0, b, DRAW_COPY, 0));
  ExpectPieces({{0, 0, 0, 0, {40, 0, 40, 40}}}, PiecesOf(d));
  // One pixel past the right edge, and then a null bitmap: both return 0 and add nothing, so the
  // count below is still the one empty piece.
  EXPECT_EQ(0, d.AddDirtyDraw(801, 0, b, DRAW_COPY, 0));
  EXPECT_EQ(0, d.AddDirtyDraw(0, 0, nullptr, DRAW_COPY, 0));
  EXPECT_EQ(1u, PiecesOf(d).size());
}

TEST(DirtyGrid, ClipBitmapAsTheWholeBlits) {
  struct Case {
    int x, y, w, h;
    int result;
    Rect clip;
    int outX, outY;
  };
  // The destination is 100 x 100. At (-3, -4) three columns and four rows are cut from the source
  // and the draw moves to (0, 0). Touching an edge, as at x = 100 or x = -10 with width 10, is
  // accepted with an empty clip; one pixel further gives -1.
  const Case cases[] = {
      {-3, -4, 10, 10, 0, {3, 4, 10, 10}, 0, 0},
      {95, 95, 10, 10, 0, {0, 0, 5, 5}, 95, 95},
      {-10, 0, 200, 10, 0, {10, 0, 110, 10}, 0, 0},
      {100, 0, 10, 10, 0, {0, 0, 0, 10}, 100, 0},
      {-10, 0, 10, 10, 0, {10, 0, 10, 10}, 0, 0},
      {101, 0, 10, 10, -1, {}, 0, 0},
      {0, 101, 10, 10, -1, {}, 0, 0},
      {-11, 0, 10, 10, -1, {}, 0, 0},
      {0, -11, 10, 10, -1, {}, 0, 0},
  };
  CDisplay d(100, 100, 0x565);
  CBitmapX* dst = MakeFilled16(d, 100, 100, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    CBitmapX* src = MakeFilled16(d, c.w, c.h, 1);
    RECT clip{};
    // No case expects -99, so an output that ClipBitmap failed to set would show.
    int x = -99, y = -99;
    EXPECT_EQ(c.result, d.ClipBitmap(c.x, c.y, src, dst, &clip, &x, &y));
    if (c.result != 0) continue;
    EXPECT_EQ(c.clip, Of(clip));
    EXPECT_EQ(c.outX, x);
    EXPECT_EQ(c.outY, y);
  }
}

TEST(DirtyGrid, IntersectCellComparisons) {
  struct Case {
    // px and py are where the top left corner of src lands, not where pixel (0, 0) of the bitmap
    // would.
    int px, py;
    Rect src, cell;
    int result;
    Rect piece;
    int dx, dy;
  };
  const Rect cell{200, 150, 400, 300};
  // In the second case 10 columns lie left of the cell (200 - 190), so the piece starts at source
  // column 5 + 10 = 15 and at offset 0. In the third the source would end at 390 + 30 = 420, 20
  // past the cell, which leaves 10 columns.
  const Case cases[] = {
      // Inside: offset from the cell's corner, the source untouched.
      {250, 160, {0, 0, 10, 10}, cell, 1, {0, 0, 10, 10}, 50, 10},
      // Over the top-left corner, from a clipped source.
      {190, 140, {5, 5, 35, 35}, cell, 1, {15, 15, 35, 35}, 0, 0},
      // Over the bottom-right corner.
      {390, 290, {0, 0, 30, 30}, cell, 1, {0, 0, 10, 10}, 190, 140},
      // Touching each edge meets the cell with an empty piece.
      {400, 160, {0, 0, 10, 10}, cell, 1, {0, 0, 0, 10}, 200, 10},
      {190, 160, {0, 0, 10, 10}, cell, 1, {10, 0, 10, 10}, 0, 10},
      {250, 300, {0, 0, 10, 10}, cell, 1, {0, 0, 10, 0}, 50, 150},
      {250, 140, {0, 0, 10, 10}, cell, 1, {0, 10, 10, 10}, 50, 0},
      // One pixel beyond each edge does not.
      {401, 160, {0, 0, 10, 10}, cell, 0, {}, 0, 0},
      {189, 160, {0, 0, 10, 10}, cell, 0, {}, 0, 0},
      {250, 301, {0, 0, 10, 10}, cell, 0, {}, 0, 0},
      {250, 139, {0, 0, 10, 10}, cell, 0, {}, 0, 0},
  };
  // No grid is created here: the cell's edges are passed in as arguments.
  CDisplay d(800, 600, 0x565);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + ", " + std::to_string(c.py));
    RECT piece{};
    int dx = -1, dy = -1;
    EXPECT_EQ(c.result, d.IntersectCell(c.px, c.py, c.src.l, c.src.t, c.src.r, c.src.b, c.cell.l,
                                        c.cell.t, c.cell.r, c.cell.b, &piece, &dx, &dy));
    if (!c.result) continue;
    EXPECT_EQ(c.piece, Of(piece));
    EXPECT_EQ(c.dx, dx);
    EXPECT_EQ(c.dy, dy);
  }
}

// ---- what a redraw replays and copies -------------------------------------------------

// A 64 x 32 display: cells 16 x 8.
struct Scene {
  // Declared first because members are initialised in this order and the three bitmaps below are
  // made through the display.
  GridDisplay d{64, 32};
  CBitmapX* target = MakeFilled16(d, 64, 32, 0);
  CBitmapX* a = MakeFilled16(d, 10, 6, 0x1111);
  CBitmapX* b = MakeFilled16(d, 4, 4, 0x2222);
  Scene() { d.SetRenderTarget(target); }
  // a over cells (0, 0), (0, 1), (1, 0), (1, 1); b inside cell (3, 3).
  void Record(int alpha = 16) {
    // a covers x 10 to 20 and y 4 to 10, across the cell borders at x = 16 and y = 8. b covers 50
    // to 54 and 26 to 30, well inside the last cell.
    d.AddDirtyDraw(10, 4, a, DRAW_COPY, 0);
    // The blend weight is what callers can vary between frames; changing it alters the command of
    // cell (3, 3) and no other.
    d.AddDirtyDraw(50, 26, b, DRAW_ALPHA, alpha);
  }
  void Scribble() { FillAll(0x7777); }
  // A first frame recorded and redrawn; then the target scribbled over, so
  // that what the next redraw replays shows.
  void Settle() {
    Record();
    // The redraw turns the recorded commands into the previous frame, which the next Record is
    // compared with. The copies are cleared and the target scribbled on afterwards, so that
    // neither shows traces of this first frame.
    d.RedrawDirty();
    d.copies.clear();
    Scribble();
  }
  void FillAll(uint16_t v) {
    // Walks the buffer as one run of 64 * 32 pixels, which relies on rows 64 pixels wide having no
    // pads.
    auto* p = static_cast<uint16_t*>(target->GetBuffer());
    for (int i = 0; i < 64 * 32; ++i) p[i] = v;
  }
};

const Rect kA[] = {{0, 0, 16, 8}, {16, 0, 32, 8}, {0, 8, 16, 16}, {16, 8, 32, 16}};
const Rect kB = {48, 24, 64, 32};

TEST(DirtyGrid, TheFirstFrameReplaysAndCopiesEveryTouchedCellInRowMajorOrder) {
  Scene s;
  s.Record();
  EXPECT_EQ(0, s.d.RedrawDirty());
  // Eleven cells have no command in this frame or the one before, so they are not copied.
  EXPECT_EQ((std::vector<Rect>{kA[0], kA[1], kA[2], kA[3], kB}), s.d.copies);
  // The pixels are what the blits give.
  CBitmapX* want = MakeFilled16(s.d, 64, 32, 0);
  // The expected image comes from whole blits on a second bitmap; the pieces replayed cell by cell
  // must join up to the same pixels.
  s.d.BltMMX(10, 4, s.a, want, false);
  s.d.BltAlphaMMX(50, 26, s.b, want, 16);
  EXPECT_EQ(Stored16(want), Stored16(s.target));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(0, s.d.Cell(i / 4, i % 4).currentCount);
    EXPECT_EQ(0, s.d.Cell(i / 4, i % 4).dirty);
  }
  // The frame just drawn is kept as the previous one, while the current count is back to 0 for new
  // recording.
  EXPECT_EQ(1, s.d.Cell(3, 3).previousCount);
}

TEST(DirtyGrid, TheSameDrawsReplayNothing) {
  Scene s;
  s.Settle();
  s.Record();
  s.d.RedrawDirty();
  EXPECT_TRUE(s.d.copies.empty());
  // The scribble is still whole, which shows that nothing was replayed, not just that nothing was
  // copied.
  EXPECT_EQ(std::vector<uint16_t>(64 * 32, 0x7777), Stored16(s.target));
  // A bitmap's pixels are not compared: the same pointer draws the same.
  static_cast<uint16_t*>(s.a->GetBuffer())[0] = 0x4444;
  s.Record();
  s.d.RedrawDirty();
  EXPECT_TRUE(s.d.copies.empty());
}

TEST(DirtyGrid, AChangedParameterMakesExactlyItsCellsDirty) {
  Scene s;
  s.Settle();
  s.Record(8);
  s.d.RedrawDirty();
  EXPECT_EQ((std::vector<Rect>{kB}), s.d.copies);
  // Cell (3, 3) replayed from the scribble: b blended over 0x7777.
  CBitmapX* want = MakeFilled16(s.d, 64, 32, 0x7777);
  // The redraw does not clear a cell before replaying it, so b blends with whatever the target
  // holds, here 0x7777 and not the 0 of the first frame.
  s.d.BltAlphaMMX(50, 26, s.b, want, 8);
  EXPECT_EQ(Stored16(want), Stored16(s.target));
}

TEST(DirtyGrid, ADroppedDrawMakesItsCellsDirty) {
  Scene s;
  s.Record();
  s.d.RedrawDirty();
  s.d.copies.clear();
  // Cell (3, 3) goes from one command to none. The differing count makes it dirty, so it is copied
  // although it has nothing to replay.
  s.d.AddDirtyDraw(10, 4, s.a, DRAW_COPY, 0);  // b left out
  s.d.RedrawDirty();
  EXPECT_EQ((std::vector<Rect>{kB}), s.d.copies);
  s.d.copies.clear();
  s.d.RedrawDirty();  // nothing recorded: a's cells drop their command
  EXPECT_EQ((std::vector<Rect>{kA[0], kA[1], kA[2], kA[3]}), s.d.copies);
}

TEST(DirtyGrid, RedrawAllReplaysAndCopiesEveryCell) {
  Scene s;
  s.Settle();
  s.Record();
  EXPECT_EQ(0, s.d.RedrawAll());
  // Stops the test on a wrong count, as the next line indexes copies up to 15.
  ASSERT_EQ(16u, s.d.copies.size());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Of(s.d.Cell(i / 4, i % 4).rect), s.d.copies[i]);
  CBitmapX* want = MakeFilled16(s.d, 64, 32, 0x7777);
  s.d.BltMMX(10, 4, s.a, want, false);
  // Blended once: a cell replayed twice would mix b in again and give other pixels.
  s.d.BltAlphaMMX(50, 26, s.b, want, 16);
  EXPECT_EQ(Stored16(want), Stored16(s.target));
  s.d.copies.clear();
  s.Record();
  s.d.RedrawDirty();
  // RedrawAll must also store its commands as the previous frame, or this identical recording
  // would look like a change.
  EXPECT_TRUE(s.d.copies.empty()) << "RedrawAll left the cells clean";
}

TEST(DirtyGrid, CommandsReplayInRecordingOrder) {
  Scene s;
  s.d.AddDirtyDraw(0, 0, s.a, DRAW_COPY, 0);
  s.d.AddDirtyDraw(2, 1, s.b, DRAW_COPY, 0);
  s.d.RedrawDirty();
  // b covers x 2 to 5 and y 1 to 4 on top of a, so (2, 1) shows b while (1, 1) still shows a.
  EXPECT_EQ(0x2222, s.target->GetPixel(2, 1));
  EXPECT_EQ(0x1111, s.target->GetPixel(1, 1));
  // The same two commands in the other order. They are compared place by place, so the cell is
  // dirty and is replayed, and a, which covers all of b, now ends on top.
  s.d.AddDirtyDraw(2, 1, s.b, DRAW_COPY, 0);
  s.d.AddDirtyDraw(0, 0, s.a, DRAW_COPY, 0);
  s.d.RedrawDirty();
  EXPECT_EQ(0x1111, s.target->GetPixel(2, 1));
}

TEST(DirtyGrid, EachDrawKindReplaysWithItsWorker) {
  CDisplay ref(64, 32, 0x565);
  // A source with a transparent 0, an alpha plane and a range of values.
  std::vector<uint16_t> pixels;
  // 0x0841 adds 1 to red, 2 to green and 1 to blue in 565, a grey ramp up to i = 31 (0xFFDF). From
  // i = 32 the product exceeds 16 bits and the cast wraps it: 32 gives 0x0820. Pixels 0 and 7 are
  // both 0.
  for (int i = 0; i < 36; ++i) pixels.push_back(static_cast<uint16_t>(i == 7 ? 0 : i * 0x0841));
  // 99 is none of the draw kinds; it checks that such a command is stored and its cells copied
  // while no pixel changes.
  for (int type : std::vector<int>{DRAW_COPYKEY, DRAW_COPY, DRAW_ALPHA, DRAW_ALPHACHANNEL, DRAW_ADD, DRAW_SUB, 99}) {
    SCOPED_TRACE(type);
    GridDisplay d(64, 32);
    CBitmapX* target = MakeFilled16(d, 64, 32, 0x39E7);
    d.SetRenderTarget(target);
    CBitmapX* src = MakeBitmap16(d, 6, 6, pixels, 0, true);
    // Plane weights 0..32, where the plain and MMX forms agree.
    for (int i = 0; i < 36; ++i)
      src->GetAlphaBuffer()[(i / 6) * src->GetPitch() + i % 6] = static_cast<BYTE>(i * 5 % 33);
    // Over the corner of four cells.
    d.AddDirtyDraw(13, 5, src, type, 12);
    d.RedrawDirty();
    CBitmapX* want = MakeFilled16(d, 64, 32, 0x39E7);
    // The expected image is one unclipped blit by the worker for the kind. The weight 12 is passed
    // on to the workers that take one; the copies and the subtraction do not.
    switch (type) {
      case DRAW_COPYKEY: d.BltMMX(13, 5, src, want, true); break;
      case DRAW_COPY: d.BltMMX(13, 5, src, want, false); break;
      case DRAW_ALPHA: d.BltAlphaMMX(13, 5, src, want, 12); break;
      case DRAW_ALPHACHANNEL: d.BltAlphaChannelMMX(13, 5, src, want, 12); break;
      case DRAW_ADD: d.BltAddMMX(13, 5, src, want, 12); break;
      case DRAW_SUB: d.BltSubMMX(13, 5, src, want); break;
      default: break;  // any other kind draws nothing
    }
    // The bitmap covers x 13 to 19 and y 5 to 11, so this compares four clipped pieces with a
    // single blit.
    EXPECT_EQ(Stored16(want), Stored16(target));
    EXPECT_EQ(4u, d.copies.size()) << "recorded and replayed like the others";
  }
}

TEST(DirtyGrid, ColumnsBeyondTheLastCellAreNeverReplayedOrCopied) {
  GridDisplay d(802, 8);
  // 802 / 4 drops the remainder 2, so the cells end at x = 800 and columns 800 and 801 belong to
  // none.
  EXPECT_EQ(200, d.CellWidth());
  CBitmapX* target = MakeFilled16(d, 802, 8, 0);
  d.SetRenderTarget(target);
  CBitmapX* b = MakeFilled16(d, 10, 2, 0x1234);
  // The bitmap would reach x = 805. The target cuts it at 802 and the last cell at 800, which is
  // why 799 is drawn and 800 is not.
  d.AddDirtyDraw(795, 0, b, DRAW_COPY, 0);
  d.RedrawAll();
  EXPECT_EQ(0x1234, target->GetPixel(799, 0));
  EXPECT_EQ(0, target->GetPixel(800, 0));
  EXPECT_EQ(0, target->GetPixel(801, 1));
  for (const Rect& r : d.copies) EXPECT_LE(r.r, 800);
}

// ---- limits ----------------------------------------------------------------------------

TEST(DirtyGrid, AFullCellCountsOnButStoresNoMoreAndStaysDirty) {
  Scene s;
  auto record = [&] {
    // The draws start at x 0 to 4 and are 4 pixels wide, so they all fall in cell (0, 0). i is
    // also passed as the parameter, which makes the commands differ from one another.
    for (int i = 0; i < 120; ++i) s.d.AddDirtyDraw(i % 5, 0, s.b, DRAW_COPY, i);
  };
  std::string log = LoggedBy([&] { record(); });
  EXPECT_EQ(120, s.d.Cell(0, 0).currentCount);
  // Counts the log lines that name AddDirtyDraw. There must be one, although many of the 120 draws
  // find the cell full.
  EXPECT_EQ(1u, [&] {
    size_t n = 0;
    for (size_t at = log.find("AddDirtyDraw"); at != std::string::npos; at = log.find("AddDirtyDraw", at + 1)) ++n;
    return n;
  }()) << log;
  s.d.RedrawDirty();
  s.d.copies.clear();
  record();
  s.d.RedrawDirty();
  // The same 120 draws again: the cell cannot tell, so it is replayed.
  EXPECT_EQ((std::vector<Rect>{kA[0]}), s.d.copies);
  // The count is carried over uncut, beyond the number of commands stored.
  EXPECT_EQ(120, s.d.Cell(0, 0).previousCount);
}

TEST(DirtyGrid, CellsOverTheLimitFrameAfterFrameLogOneLineInTheGridsLife) {
  Scene s;
  // A tile map of 130 pieces in each of the 16 cells (4 x 4 tiles kept off
  // the cells' edges, so each lies in one cell only).
  auto frame = [&] {
    for (int cell = 0; cell < 16; ++cell)
      for (int k = 0; k < 130; ++k)
        s.d.AddDirtyDraw(16 * (cell % 4) + 1 + k % 10, 8 * (cell / 4) + 1 + k % 3, s.b, DRAW_COPY, k);
  };
  const std::string log = LoggedBy([&] {
    for (int f = 0; f < 10; ++f) {
      SCOPED_TRACE(f);
      s.d.copies.clear();
      frame();
      for (int cell = 0; cell < 16; ++cell) EXPECT_EQ(130, s.d.Cell(cell / 4, cell % 4).currentCount);
      s.d.RedrawDirty();
      // The same draws, but every full cell is replayed and copied again.
      EXPECT_EQ(16u, s.d.copies.size());
    }
  });
  EXPECT_EQ(1u, Occurrences(log, "AddDirtyDraw")) << log;
  // A new grid has a life of its own.
  s.d.CreateGrid();
  const std::string again = LoggedBy([&] {
    frame();
    s.d.RedrawDirty();
    frame();
  });
  EXPECT_EQ(1u, Occurrences(again, "AddDirtyDraw")) << again;
}

TEST(DirtyGrid, ARemovedBitmapsCommandsDrawNothingAndTheirCellsAreReplayed) {
  Scene s;
  s.Settle();
  s.Record();
  // a goes after it was recorded in both the previous and the current frame. Without the removal
  // the two frames would match and no cell would be dirty.
  s.d.RemoveBitmap(s.a);
  s.d.RedrawDirty();
  EXPECT_EQ((std::vector<Rect>{kA[0], kA[1], kA[2], kA[3]}), s.d.copies);
  EXPECT_EQ(std::vector<uint16_t>(64 * 32, 0x7777), Stored16(s.target)) << "a is gone: nothing drawn";
  // A bitmap made now, at any address, recorded where a was, is drawn.
  CBitmapX* again = MakeFilled16(s.d, 10, 6, 0x1111);
  s.d.copies.clear();
  // The new bitmap may get the address a had, and its place, size and kind are the same. A command
  // still holding the old pointer could then compare equal, and the draw would be skipped.
  s.d.AddDirtyDraw(10, 4, again, DRAW_COPY, 0);
  s.d.AddDirtyDraw(50, 26, s.b, DRAW_ALPHA, 16);
  s.d.RedrawDirty();
  EXPECT_EQ((std::vector<Rect>{kA[0], kA[1], kA[2], kA[3]}), s.d.copies);
  EXPECT_EQ(0x1111, s.target->GetPixel(10, 4));
}

TEST(DirtyGrid, ARemovedRenderTargetIsNotDrawnInto) {
  Scene s;
  s.Record();
  s.d.RemoveBitmap(s.target);
  EXPECT_EQ(0, s.d.RedrawDirty());
  // Four cells for a and one for b: the copies are made even though there is no target left to
  // replay into.
  EXPECT_EQ(5u, s.d.copies.size());
  EXPECT_EQ(0, s.d.AddDirtyDraw(0, 0, s.a, DRAW_COPY, 0));
}

TEST(DirtyGrid, ASecondGridReplacesTheFirst) {
  Scene s;
  s.Record();
  EXPECT_EQ(0, s.d.CreateGrid());  // the first grid's cells are freed (the leak check watches)
  // Replacing the grid discards what was recorded but not yet redrawn.
  EXPECT_EQ(0, s.d.Cell(0, 0).currentCount);
  EXPECT_EQ(0, s.d.DeleteGrid());
  // With no grid both calls return 0 and do nothing, so a caller need not check whether one
  // exists.
  EXPECT_EQ(0, s.d.AddDirtyDraw(0, 0, s.a, DRAW_COPY, 0));
  EXPECT_EQ(0, s.d.RedrawDirty());
  EXPECT_TRUE(s.d.copies.empty());
}

}  // namespace
