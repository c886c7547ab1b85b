// The dirty-cell grid on a real DirectDraw display: a redraw replays the
// changed cells into the screen bitmap and copies exactly those cells into
// the back buffer, which is read back through a lock.
#include <gtest/gtest.h>

#include <memory>

#include "tests/graphics2d/display/win/ddraw_test_support.h"
#include "tests/support/win/test_support.h"

using namespace zelk::test;

namespace {

// 128 x 64: cells of 32 x 16, whole groups of four pixels for the copies.
constexpr int kGridW = 128, kGridH = 64;

class GridOnDDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    depth_ = DesktopDepth();
    window_.reset(new TestWindow(WS_POPUP | WS_VISIBLE, kX - 32, kY, kGridW, kGridH));
    display_ = CreatePlane2D(window_->hwnd(), kGridW, kGridH, true, false);
  }
  void TearDown() override { delete display_; }
  int Bytes() const { return depth_ == 32 ? 4 : 2; }
  void FillScreen(uint16_t v) {
    auto* p = static_cast<uint16_t*>(g_pScreenBuffer->GetBuffer());
    for (int i = 0; i < g_pScreenBuffer->GetPitch() * g_pScreenBuffer->GetHeight(); ++i) p[i] = v;
  }
  // The back buffer holds, inside the cells listed (row, column), what the
  // screen bitmap held then (colour, with the sprite at sx, sy), and
  // elsewhere what `outside` gives.
  template <class Outside>
  void ExpectBack(std::initializer_list<std::pair<int, int>> cells, uint16_t colour, int sx, int sy,
                  Outside outside) {
    SurfacePixels back = ReadSurface(display_->GetBackBitmap()->GetSurface());
    ASSERT_EQ(kGridW, back.width);
    for (int y = 0; y < kGridH; ++y)
      for (int x = 0; x < kGridW; ++x) {
        bool in = false;
        for (const auto& c : cells) in = in || (y / 16 == c.first && x / 32 == c.second);
        const bool sprite = x >= sx && x < sx + 10 && y >= sy && y < sy + 6;
        const uint32_t want = in ? OnSurface(sprite ? 0xFFFF : colour, Bytes()) : outside(x, y);
        ASSERT_EQ(want, back.At(x, y)) << x << "," << y;
      }
  }

  ScopedTempDir dir_;
  int depth_ = 0;
  std::unique_ptr<TestWindow> window_;
  iDisplay* display_ = nullptr;
};

TEST_F(GridOnDDraw, OnlyTheChangedCellsReachTheBackBuffer) {
  ASSERT_NE(nullptr, display_);
  iBitmapX* sprite = display_->CreateBitmap(10, 6, false);
  std::fill_n(static_cast<uint16_t*>(sprite->GetBuffer()), sprite->GetPitch() * 6, 0xFFFF);

  // Frame 1: the sprite over cells (0, 0) and (0, 1).
  FillScreen(0x1234);
  display_->AddDirtyDraw(26, 4, sprite, DRAW_COPY, 0);
  EXPECT_EQ(0, display_->RedrawDirty());
  ExpectBack({{0, 0}, {0, 1}}, 0x1234, 26, 4, [](int, int) { return 0u; });

  // Frame 2: the same draw; the screen bitmap changed under it, but no
  // cell is replayed or copied.
  FillScreen(0x4321);
  display_->AddDirtyDraw(26, 4, sprite, DRAW_COPY, 0);
  EXPECT_EQ(0, display_->RedrawDirty());
  const int bytes = Bytes();
  auto frame1 = [bytes](int x, int y) {
    const bool sprite = x >= 26 && x < 36 && y >= 4 && y < 10;
    return y < 16 && x < 64 ? OnSurface(sprite ? 0xFFFF : 0x1234, bytes) : 0u;
  };
  ExpectBack({}, 0, 0, 0, frame1);

  // Frame 3: the sprite moves into cell (1, 2); its old cells lose their
  // command and are copied as the screen bitmap holds them.
  display_->AddDirtyDraw(70, 20, sprite, DRAW_COPY, 0);
  EXPECT_EQ(0, display_->RedrawDirty());
  ExpectBack({{0, 0}, {0, 1}, {1, 2}}, 0x4321, 70, 20, [](int, int) { return 0u; });

  // RedrawAll copies every cell.
  display_->AddDirtyDraw(70, 20, sprite, DRAW_COPY, 0);
  EXPECT_EQ(0, display_->RedrawAll());
  ExpectBack({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2},
              {2, 3}, {3, 0}, {3, 1}, {3, 2}, {3, 3}},
             0x4321, 70, 20, [](int, int) { return 0u; });
}

}  // namespace
