// The pixel work of the surface bitmaps, natively: the loaders' byte orders
// and row skips on 16- and 32-bit surfaces, the clip of the surface blit, and
// the clip and paint of GDI text into a 16-bit bitmap.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <climits>
#include <vector>

#include "graphics2d/display/pixel/surface_pixels.h"

namespace {

using zelk::SurfaceBlt;
using zelk::SurfaceRows;
using zelk::TextSpan;

const zelk::WidenMasks k565 = {0xF800, 0x07E0, 0x001F};

// The display colour of a 565 display, as iDisplay::RGBToColor gives it.
uint16_t To565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// A surface of width x height pixels of `bytes` each, rows `pitch` bytes
// apart, every byte 0xEE before the write.
struct FakeSurface {
  FakeSurface(int32_t width, int32_t height, int32_t bytes, int32_t pitch)
      : memory(static_cast<size_t>(pitch) * height, 0xEE), rows{nullptr, pitch, width, height, bytes} {
    rows.pixels = memory.data();
  }
  uint32_t At(int32_t x, int32_t y) const {
    uint32_t v = 0;
    memcpy(&v, memory.data() + y * rows.pitch + x * rows.bytes, static_cast<size_t>(rows.bytes));
    return v;
  }
  std::vector<uint8_t> memory;
  SurfaceRows rows;
};

void Write(const std::vector<uint8_t>& src, const zelk::DecodedLayout& layout, int32_t w, int32_t h,
           FakeSurface& s) {
  zelk::WriteDecodedToSurface(src.data(), layout, w, h, s.rows, k565, To565);
}

// ---- the loaders' table ----------------------------------------------------------

TEST(SurfaceLoaderRows, BmpIsRedGreenBlueWithoutRowSkip) {
  // Two rows of two: red, blue / green, (0x30, 0x20, 0x10).
  std::vector<uint8_t> src = {255, 0, 0, 0, 0, 255, 0, 255, 0, 0x30, 0x20, 0x10};
  FakeSurface s(4, 2, 2, 8);
  Write(src, zelk::kBmpLayout, 2, 2, s);
  EXPECT_EQ(0xF800u, s.At(0, 0));
  EXPECT_EQ(0x001Fu, s.At(1, 0));
  EXPECT_EQ(0x07E0u, s.At(0, 1));
  EXPECT_EQ(0x3102u, s.At(1, 1));  // 6 << 11 | 8 << 5 | 2
  // Past the image's width the surface keeps what it held.
  EXPECT_EQ(0xEEEEu, s.At(2, 0));
  EXPECT_EQ(0xEEEEu, s.At(3, 1));
}

TEST(SurfaceLoaderRows, TgaIsAlphaBlueGreenRedAndTheAlphaIsNotUsed) {
  // A, B, G, R: (9, 0x10, 0x20, 0x30) and (0xFF, 255, 0, 0) = blue.
  std::vector<uint8_t> src = {9, 0x10, 0x20, 0x30, 0xFF, 255, 0, 0};
  FakeSurface s(2, 1, 2, 4);
  Write(src, zelk::kTgaLayout, 2, 1, s);
  EXPECT_EQ(0x3102u, s.At(0, 0));
  EXPECT_EQ(0x001Fu, s.At(1, 0));
}

TEST(SurfaceLoaderRows, JpgIsBlueGreenRedAndSkipsWidthModFourBytesAfterEachRow) {
  // 3 wide: 3 padding bytes after each row (0x77, which would read as grey).
  std::vector<uint8_t> three = {255, 0, 0, 255, 0, 0, 255, 0, 0, 0x77, 0x77, 0x77,
                                0, 0, 255, 0, 0, 255, 0, 0, 255, 0x77, 0x77, 0x77};
  FakeSurface s3(3, 2, 2, 6);
  Write(three, zelk::kJpgLayout, 3, 2, s3);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(0x001Fu, s3.At(x, 0)) << x;
    EXPECT_EQ(0xF800u, s3.At(x, 1)) << x;
  }
  // 4 wide: no padding.
  std::vector<uint8_t> four;
  for (int i = 0; i < 4; ++i) four.insert(four.end(), {255, 0, 0});
  for (int i = 0; i < 4; ++i) four.insert(four.end(), {0, 0, 255});
  FakeSurface s4(4, 2, 2, 8);
  Write(four, zelk::kJpgLayout, 4, 2, s4);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(0x001Fu, s4.At(x, 0)) << x;
    EXPECT_EQ(0xF800u, s4.At(x, 1)) << x;
  }
}

TEST(SurfaceLoaderRows, A32BitSurfaceGetsTheScreenCopysWidenedPixels) {
  // White 565 widens to 0x00F8FCF8, red to 0x00F80000, (0x30, 0x20, 0x10) =
  // 0x3102 to R 0x30 G 0x20 B 0x10.
  std::vector<uint8_t> src = {255, 255, 255, 255, 0, 0, 0x30, 0x20, 0x10};
  FakeSurface s(3, 1, 4, 16);
  Write(src, zelk::kBmpLayout, 3, 1, s);
  EXPECT_EQ(0x00F8FCF8u, s.At(0, 0));
  EXPECT_EQ(0x00F80000u, s.At(1, 0));
  EXPECT_EQ(0x00302010u, s.At(2, 0));
  EXPECT_EQ(0xEEEEEEEEu, s.At(3, 0));
}

TEST(SurfaceLoaderRows, OnlyWhatBothTheImageAndTheSurfaceHoldIsWritten) {
  // A 3 x 2 image into a 2 x 1 surface whose memory ends with its one row.
  std::vector<uint8_t> src(3 * 2 * 3, 0);
  FakeSurface s(2, 1, 2, 4);
  Write(src, zelk::kBmpLayout, 3, 2, s);
  EXPECT_EQ(0u, s.At(0, 0));
  EXPECT_EQ(0u, s.At(1, 0));
  // A surface of another pixel size, or a pitch shorter than its row, is left alone.
  FakeSurface odd(2, 1, 3, 6);
  Write(src, zelk::kBmpLayout, 2, 1, odd);
  EXPECT_EQ(std::vector<uint8_t>(6, 0xEE), odd.memory);
  FakeSurface narrow(2, 1, 2, 2);
  Write(src, zelk::kBmpLayout, 2, 1, narrow);
  EXPECT_EQ(std::vector<uint8_t>(2, 0xEE), narrow.memory);
}

// ---- the surface blit ---------------------------------------------------------------

struct BltCase {
  const char* name;
  int32_t x, y, sw, sh, dw, dh;
  bool visible;
  SurfaceBlt expect;
};

TEST(SurfaceBltPlan, WholeOrClippedSourceRectangles) {
  const BltCase cases[] = {
      {"inside", 10, 10, 100, 50, 800, 600, true, {true, 10, 10, 0, 0, 100, 50}},
      {"left edge", -20, 10, 100, 50, 800, 600, true, {false, 0, 10, 20, 0, 100, 50}},
      {"right edge", 750, 10, 100, 50, 800, 600, true, {false, 750, 10, 0, 0, 50, 50}},
      {"exactly as wide", 0, 0, 800, 50, 800, 600, true, {false, 0, 0, 0, 0, 800, 50}},
      {"ends on the right edge", 700, 0, 100, 50, 800, 600, true, {false, 700, 0, 0, 0, 100, 50}},
      {"top and bottom", 5, -10, 100, 50, 800, 30, true, {false, 5, 0, 0, 10, 100, 40}},
      {"bottom edge", 5, 580, 100, 50, 800, 600, true, {false, 5, 580, 0, 0, 100, 20}},
      {"wider than the destination on both sides", -20, 0, 100, 50, 50, 600, true, {false, 0, 0, 20, 0, 70, 50}},
      {"left of it", -100, 0, 100, 50, 800, 600, false, {}},
      {"right of it", 800, 0, 100, 50, 800, 600, false, {}},
      {"below it", 0, 600, 100, 50, 800, 600, false, {}},
      {"far out", INT_MAX, INT_MIN, 100, 50, 800, 600, false, {}},
      {"empty source", 0, 0, 0, 50, 800, 600, false, {}},
  };
  for (const BltCase& c : cases) {
    SurfaceBlt got{};
    ASSERT_EQ(c.visible, zelk::PlanSurfaceBlt(c.x, c.y, c.sw, c.sh, c.dw, c.dh, &got)) << c.name;
    if (!c.visible) continue;
    EXPECT_EQ(c.expect.whole, got.whole) << c.name;
    EXPECT_EQ(c.expect.x, got.x) << c.name;
    EXPECT_EQ(c.expect.y, got.y) << c.name;
    EXPECT_EQ(c.expect.left, got.left) << c.name;
    EXPECT_EQ(c.expect.top, got.top) << c.name;
    EXPECT_EQ(c.expect.right, got.right) << c.name;
    EXPECT_EQ(c.expect.bottom, got.bottom) << c.name;
  }
}

// ---- GDI text into a 16-bit bitmap ----------------------------------------------------------

struct TextCase {
  const char* name;
  int32_t x, y, dw, dh;
  bool visible;
  TextSpan expect;
};

TEST(GdiTextClip, SpansOfATenByEightTextAtEveryEdge) {
  const TextCase cases[] = {
      {"inside", 0, 0, 20, 20, true, {0, 0, 0, 0, 10, 8}},
      {"left", -3, 0, 20, 20, true, {3, 0, 0, 0, 7, 8}},
      {"right", 15, 0, 20, 20, true, {0, 0, 15, 0, 5, 8}},
      {"both sides", -3, 0, 5, 20, true, {3, 0, 0, 0, 5, 8}},
      {"top", 0, -2, 20, 20, true, {0, 2, 0, 0, 10, 6}},
      {"bottom", 0, 15, 20, 20, true, {0, 0, 0, 15, 10, 5}},
      {"corner", -4, -5, 20, 20, true, {4, 5, 0, 0, 6, 3}},
      {"far right", 20, 0, 20, 20, false, {}},
      {"far left", -10, 0, 20, 20, false, {}},
      {"below", 0, 20, 20, 20, false, {}},
      {"above", 0, -8, 20, 20, false, {}},
      {"int range", INT_MAX, INT_MAX, 20, 20, false, {}},
      {"empty destination", 0, 0, 0, 0, false, {}},
  };
  for (const TextCase& c : cases) {
    TextSpan got{};
    ASSERT_EQ(c.visible, zelk::ClipText(c.x, c.y, 10, 8, c.dw, c.dh, &got)) << c.name;
    if (!c.visible) continue;
    EXPECT_EQ(c.expect.srcX, got.srcX) << c.name;
    EXPECT_EQ(c.expect.srcY, got.srcY) << c.name;
    EXPECT_EQ(c.expect.dstX, got.dstX) << c.name;
    EXPECT_EQ(c.expect.dstY, got.dstY) << c.name;
    EXPECT_EQ(c.expect.columns, got.columns) << c.name;
    EXPECT_EQ(c.expect.rows, got.rows) << c.name;
  }
}

TEST(GdiTextPaint, EveryNonBackgroundPixelTakesTheFullColourAndNothingElseChanges) {
  // A 16-bit text surface, 3 x 2 with rows of 4 pixels; magenta 0xF81F is the background.
  const uint16_t src16[] = {0xF81F, 0x0000, 0xF81F, 0x0000, 0x1234, 0xF81F, 0xF800, 0x0000};
  std::vector<uint16_t> dst(4 * 2, 0x5555);
  zelk::PaintText(reinterpret_cast<const uint8_t*>(src16), 8, 2, 0xF81F, dst.data(), 4,
                  TextSpan{0, 0, 0, 0, 3, 2}, 0x07E0);
  EXPECT_EQ((std::vector<uint16_t>{0x5555, 0x07E0, 0x5555, 0x5555, 0x07E0, 0x5555, 0x07E0, 0x5555}), dst);

  // A 32-bit one: the unused top byte is not compared.
  const uint32_t src32[] = {0xFFFF00FFu, 0x00FF00FEu, 0x00000000u, 0x00FF00FFu};
  std::vector<uint16_t> wide(4, 0x5555);
  zelk::PaintText(reinterpret_cast<const uint8_t*>(src32), 16, 4, 0x00FF00FF, wide.data(), 4,
                  TextSpan{0, 0, 0, 0, 4, 1}, 0x001F);
  EXPECT_EQ((std::vector<uint16_t>{0x5555, 0x001F, 0x001F, 0x5555}), wide);

  // A span from inside the text to inside the destination.
  std::vector<uint16_t> moved(4 * 2, 0x5555);
  zelk::PaintText(reinterpret_cast<const uint8_t*>(src16), 8, 2, 0xF81F, moved.data(), 4,
                  TextSpan{0, 1, 2, 0, 1, 1}, 0x07E0);
  EXPECT_EQ((std::vector<uint16_t>{0x5555, 0x5555, 0x07E0, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555}), moved);
}

}  // namespace
