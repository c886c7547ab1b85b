// Megapixels per second of the display's fills, stretched draw and rotated
// draw on a 640x480 565 screen bitmap, in one run on the same buffers as
// memcpy and memset of the same bytes, the per-pixel path the transforms
// replaced (tests/graphics2d/blit/per_pixel_transforms.h) and, where it is
// linked, pixman's nearest-neighbour composite and fill; a summary table
// follows the benchmark's own output.
#include <stdio.h>
#include <string.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#if defined(ZELK_BENCH_PIXMAN)
#include <pixman.h>
#endif

#include "bench/bench_support.h"
#include "bench/random_bitmap.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/blit/pixel/rotation.h"
#include "graphics2d/display/display.h"
#include "tests/graphics2d/blit/per_pixel_transforms.h"

namespace {

constexpr int32_t kScreenW = 640, kScreenH = 480;


struct Scene {
  CDisplay display{kScreenW, kScreenH, kPixelFormat565};
  CBitmapX* screen = zelk::bench::MakeRandomBitmap(display, kScreenW, kScreenH);
  Scene() { display.SetRenderTarget(screen); }
  uint16_t* Pixels() { return static_cast<uint16_t*>(screen->GetBuffer()); }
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

// The three clears of the render target (the screen).
void ClearBench(benchmark::State& state, int which) {
  Scene s;
  DWORD c = 0x1234;
  for (auto _ : state) {
    if (which == 0) s.display.Clear(c++);
    if (which == 1) s.display.ClearMMX(c++);
    if (which == 2) s.display.ClearStream(c++);
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)kScreenW * kScreenH);
}

// memset of the same bytes: the whole screen, or 64 rows of 128 bytes.
void MemsetBench(benchmark::State& state, int32_t w, int32_t h) {
  Scene s;
  int32_t i = 0;
  for (auto _ : state) {
    const int32_t x = w == kScreenW ? 0 : 1 + 2 * (i % 280), y = h == kScreenH ? 0 : i % 400;
    for (int32_t r = 0; r < h; ++r)
      memset(s.Pixels() + (size_t)(y + r) * kScreenW + x, i & 0xFF, (size_t)w * 2);
    ++i;
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)w * h);
}

// A sw x sh source stretched over w x h (w - 1 by h - 1 pixels are
// written), by the display or by the per-pixel path.
void StretchBench(benchmark::State& state, int32_t sw, int32_t sh, int32_t w, int32_t h,
                  bool perPixel) {
  Scene s;
  CBitmapX* src = zelk::bench::MakeRandomBitmap(s.display, sw, sh);
  for (auto _ : state) {
    if (perPixel) {
      zelk::test::ReferenceStretch(s.display, 0, 0, w, h, src, s.screen);
    } else {
      s.display.StretchDraw(0, 0, w, h, src, s.screen, 0);
    }
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)(w - 1) * (h - 1));
}

// A sw x sh source turned by `degrees`, rate over its W' x H' output area.
void RotateBench(benchmark::State& state, int32_t sw, int32_t sh, int32_t degrees, bool perPixel) {
  Scene s;
  CBitmapX* src = zelk::bench::MakeRandomBitmap(s.display, sw, sh);
  const zelk::RotationGeometry g = zelk::MakeRotation(degrees, src->GetPitch(), sh);
  for (auto _ : state) {
    if (perPixel) {
      zelk::test::ReferenceRotate(s.display, 0, 0, degrees, src, s.screen, true);
    } else {
      s.display.RotateDraw(0, 0, degrees, src, s.screen, true);
    }
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)g.width * g.height);
}

#if defined(ZELK_BENCH_PIXMAN)
// pixman's images over the same bitmaps' pixels.
pixman_image_t* PixmanImage(iBitmapX* b) {
  return pixman_image_create_bits(PIXMAN_r5g6b5, b->GetWidth(), b->GetHeight(),
                                  static_cast<uint32_t*>(b->GetBuffer()), b->GetPitch() * 2);
}

// The same stretch as a nearest-neighbour composite (SRC) of w - 1 by h - 1.
void PixmanStretchBench(benchmark::State& state, int32_t sw, int32_t sh, int32_t w, int32_t h) {
  Scene s;
  CBitmapX* src = zelk::bench::MakeRandomBitmap(s.display, sw, sh);
  pixman_image_t* si = PixmanImage(src);
  pixman_image_t* di = PixmanImage(s.screen);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed((double)sw / w),
                              pixman_double_to_fixed((double)sh / h));
  pixman_image_set_transform(si, &t);
  pixman_image_set_filter(si, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite(PIXMAN_OP_SRC, si, nullptr, di, 0, 0, 0, 0, 0, 0, w - 1, h - 1);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(si);
  pixman_image_unref(di);
  zelk::bench::SetPixelRate(state, (double)(w - 1) * (h - 1));
}

// The same rotation about the centres as a nearest-neighbour composite over
// the W' x H' output area.
void PixmanRotateBench(benchmark::State& state, int32_t sw, int32_t sh, int32_t degrees) {
  Scene s;
  CBitmapX* src = zelk::bench::MakeRandomBitmap(s.display, sw, sh);
  const zelk::RotationGeometry g = zelk::MakeRotation(degrees, src->GetPitch(), sh);
  pixman_image_t* si = PixmanImage(src);
  pixman_image_t* di = PixmanImage(s.screen);
  pixman_f_transform_t f;
  pixman_f_transform_init_translate(&f, -g.width / 2.0, -g.height / 2.0);
  pixman_f_transform_rotate(&f, nullptr, g.cosine, g.sine);
  pixman_f_transform_translate(&f, nullptr, sw / 2.0, sh / 2.0);
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &f);
  pixman_image_set_transform(si, &t);
  pixman_image_set_filter(si, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite(PIXMAN_OP_SRC, si, nullptr, di, 0, 0, 0, 0, 0, 0, g.width, g.height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(si);
  pixman_image_unref(di);
  zelk::bench::SetPixelRate(state, (double)g.width * g.height);
}

void PixmanFillBench(benchmark::State& state, int32_t w, int32_t h) {
  Scene s;
  int32_t i = 0;
  for (auto _ : state) {
    const int32_t x = w == kScreenW ? 0 : 1 + 2 * (i % 280), y = h == kScreenH ? 0 : i % 400;
    pixman_fill(reinterpret_cast<uint32_t*>(s.Pixels()), kScreenW / 2, 16, x, y, w, h,
                (uint32_t)(0x1234 + i++));
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)w * h);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  zelk::bench::Suite suite;
  auto add = [&](const std::string& name, auto&&... args) { suite.Add(name, args...); };
  add(zelk::bench::kMemcpyScreen, zelk::bench::MemcpyScreenBench);
  add("memset/640x480", MemsetBench, kScreenW, kScreenH);
  add("fill rect/640x480", FillBench, kScreenW, kScreenH);
  add("clear/640x480", ClearBench, 0);
  add("clear mmx/640x480", ClearBench, 1);
  add("clear stream/640x480", ClearBench, 2);
  add("memset/64x64 odd x", MemsetBench, 64, 64);
  add("fill rect/64x64 odd x", FillBench, 64, 64);
  add("stretch/320x240 to 640x480", StretchBench, 320, 240, 640, 480, false);
  add("stretch per pixel/320x240 to 640x480", StretchBench, 320, 240, 640, 480, true);
  add("stretch/64x64 to 128x128", StretchBench, 64, 64, 128, 128, false);
  add("rotate/256x256 by 30", RotateBench, 256, 256, 30, false);
  add("rotate per pixel/256x256 by 30", RotateBench, 256, 256, 30, true);
  add("rotate/64x64 by 45", RotateBench, 64, 64, 45, false);
#if defined(ZELK_BENCH_PIXMAN)
  add("pixman fill/640x480", PixmanFillBench, kScreenW, kScreenH);
  add("pixman fill/64x64 odd x", PixmanFillBench, 64, 64);
  add("pixman stretch/320x240 to 640x480", PixmanStretchBench, 320, 240, 640, 480);
  add("pixman stretch/64x64 to 128x128", PixmanStretchBench, 64, 64, 128, 128);
  add("pixman rotate/256x256 by 30", PixmanRotateBench, 256, 256, 30);
  add("pixman rotate/64x64 by 45", PixmanRotateBench, 64, 64, 45);
#endif

  zelk::bench::RateReporter reporter;
  suite.Run(argc, argv, &reporter);
  zelk::bench::PrintRates(reporter, suite.names);
  // The ratios the targets are set in.
  struct Ratio {
    const char* what;
    const char* num;
    const char* den;
  };
  const Ratio ratios[] = {
      {"fill / memset, 640x480", "fill rect/640x480", "memset/640x480"},
      {"clear / memset, 640x480", "clear/640x480", "memset/640x480"},
      {"clear mmx / memset, 640x480", "clear mmx/640x480", "memset/640x480"},
      {"fill / memset, 64x64", "fill rect/64x64 odd x", "memset/64x64 odd x"},
      {"stretch / per pixel", "stretch/320x240 to 640x480", "stretch per pixel/320x240 to 640x480"},
      {"rotate / per pixel", "rotate/256x256 by 30", "rotate per pixel/256x256 by 30"},
#if defined(ZELK_BENCH_PIXMAN)
      {"stretch / pixman", "stretch/320x240 to 640x480", "pixman stretch/320x240 to 640x480"},
      {"stretch 64 / pixman", "stretch/64x64 to 128x128", "pixman stretch/64x64 to 128x128"},
      {"rotate / pixman", "rotate/256x256 by 30", "pixman rotate/256x256 by 30"},
      {"rotate 64 / pixman", "rotate/64x64 by 45", "pixman rotate/64x64 by 45"},
      {"fill / pixman fill, 640x480", "fill rect/640x480", "pixman fill/640x480"},
#endif
  };
  printf("\n%-40s %10s\n", "ratio", "");
  for (const Ratio& r : ratios) {
    const double a = reporter.rate[r.num], b = reporter.rate[r.den];
    printf("%-40s %10.2f\n", r.what, b > 0 ? a / b : 0.0);
  }
  return 0;
}
