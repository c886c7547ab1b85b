// Megapixels per second of the display's filled rectangle, stretched draw
// and rotated draw on a 640x480 565 screen bitmap, beside memcpy of the same
// bytes; a summary table follows the benchmark's own output. The stretch and
// the rotation plot every pixel through the display's PutPixel, as games
// call them.
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/blit/pixel/rotation.h"
#include "graphics2d/display/display.h"

namespace {

constexpr int32_t kScreenW = 640, kScreenH = 480;

// A BFMT_BUFFER16 bitmap of random pixels, owned by the display.
CBitmapX* MakeBitmap(CDisplay& d, int32_t w, int32_t h) {
  auto* b = new CBitmapX;
  d.AddBitmap(b);
  b->SetOwner(&d);
  b->SetWidth(w);
  b->SetHeight(h);
  b->SetPitchPad((4 - w % 4) % 4);
  const size_t n = (size_t)b->GetPitch() * h;
  auto* px = static_cast<uint16_t*>(CBitmapX::Allocate(n * 2));
  std::mt19937 rng((uint32_t)(w * 31 + h));
  for (size_t i = 0; i < n; ++i) px[i] = (uint16_t)rng();
  b->SetBuffer(px);
  return b;
}

struct Scene {
  CDisplay display{kScreenW, kScreenH, kPixelFormat565};
  CBitmapX* screen = MakeBitmap(display, kScreenW, kScreenH);
};

// The whole screen, or 64x64 rectangles at odd places (an unaligned first
// pixel in every row).
void FillBench(benchmark::State& state, int32_t w, int32_t h) {
  Scene s;
  int32_t i = 0;
  for (auto _ : state) {
    const int32_t x = w == kScreenW ? 0 : 1 + 2 * (i % 280), y = h == kScreenH ? 0 : i % 400;
    s.display.FillRect(s.screen, x, y, x + w, y + h, (DWORD)(0x1234 + i++));
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)w * h);
}

// A sw x sh source stretched over w x h (w - 1 by h - 1 pixels are written).
void StretchBench(benchmark::State& state, int32_t sw, int32_t sh, int32_t w, int32_t h) {
  Scene s;
  CBitmapX* src = MakeBitmap(s.display, sw, sh);
  for (auto _ : state) {
    s.display.StretchDraw(0, 0, w, h, src, s.screen, 0);
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)(w - 1) * (h - 1));
}

// A sw x sh source turned by `degrees`, rate over its W' x H' output area.
void RotateBench(benchmark::State& state, int32_t sw, int32_t sh, int32_t degrees) {
  Scene s;
  CBitmapX* src = MakeBitmap(s.display, sw, sh);
  const zelk::RotationGeometry g = zelk::MakeRotation(degrees, src->GetPitch(), sh);
  for (auto _ : state) {
    s.display.RotateDraw(0, 0, degrees, src, s.screen, true);
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)g.width * g.height);
}

}  // namespace

int main(int argc, char** argv) {
  zelk::bench::Suite suite;
  suite.Add(zelk::bench::kMemcpyScreen, zelk::bench::MemcpyScreenBench);
  suite.Add("fill rect/640x480", FillBench, kScreenW, kScreenH);
  suite.Add("fill rect/64x64 odd x", FillBench, 64, 64);
  suite.Add("stretch/320x240 to 640x480", StretchBench, 320, 240, 640, 480);
  suite.Add("stretch/64x64 to 128x128", StretchBench, 64, 64, 128, 128);
  suite.Add("rotate/256x256 by 30", RotateBench, 256, 256, 30);
  suite.Add("rotate/64x64 by 45", RotateBench, 64, 64, 45);

  zelk::bench::RateReporter reporter;
  suite.Run(argc, argv, &reporter);

  zelk::bench::PrintRates(reporter, suite.names);
  return 0;
}
