// Megapixels per second of the run-length draws (opaque and alpha) of a
// 64x64 sprite that is about half transparent, drawn wholly inside and
// across the left edge of a 640x480 screen, beside the keyed MMX copy and
// the constant-alpha MMX blit of the same sprite as a plain bitmap and
// memcpy of the same bytes; a summary table follows. Rates count the
// sprite's 4096 pixels per draw, whatever shows.
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "graphics2d/bitmap/pixel/rle_encoder.h"
#include "graphics2d/blit/pixel/blit_kernels.h"
#include "graphics2d/rle/pixel/rle_draw.h"

namespace {

using zelk::BlitForm;
using zelk::BlitJob;
using zelk::BlitOp;
using zelk::rle::RleJob;
using zelk::rle::RleRule;
using zelk::rle::RleStream;

constexpr int32_t kScreenW = 640, kScreenH = 480, kSize = 64;
constexpr int32_t kCols = kScreenW / kSize, kPlaces = kCols * (kScreenH / kSize);
constexpr double kPixels = (double)kSize * kSize;

// A disc of radius 26 (about half of the square), 0 around it, in one of
// two paints: bands, eight colours in rings 3 pixels wide, as drawn art
// has areas of one colour; noise, a shaded colour with noise in every
// pixel, so that nearly every record covers one or two pixels.
enum class Paint { Bands, Noise };
const char* kPaintNames[] = {"bands", "noise"};

struct Scene {
  std::vector<uint16_t> sprite, screen;
  std::vector<uint16_t> runs, literals;
  explicit Scene(Paint paint) : sprite((size_t)kSize * kSize), screen((size_t)kScreenW * kScreenH) {
    std::mt19937 rng(3);
    for (int32_t y = 0; y < kSize; ++y) {
      for (int32_t x = 0; x < kSize; ++x) {
        const double dx = x - 31.5, dy = y - 31.5, d = sqrt(dx * dx + dy * dy);
        uint16_t p = 0;
        if (d < 26) {
          p = paint == Paint::Bands ? (uint16_t)(0x1084 * (1 + (int)(d / 3)))
                                    : (uint16_t)(((x / 2) << 11 | (y / 2) << 5 | (rng() & 3)) | 1);
        }
        sprite[(size_t)y * kSize + x] = p;
      }
    }
    for (uint16_t& p : screen) p = (uint16_t)rng();
    const zelk::rle::Source src{sprite.data(), kSize, kSize, kSize, false, 0};
    runs = zelk::rle::Encode16(src, true);
    literals = zelk::rle::Encode16(src, false);
  }
  // Place i: one of the screen's 70 sprite places, or (edge) across the left edge.
  void Place(int32_t i, bool edge, int32_t* x, int32_t* y) const {
    const int32_t k = i % kPlaces;
    *x = edge ? -kSize / 2 : (k % kCols) * kSize;
    *y = (k / kCols) * kSize;
  }
  RleJob Rle(const std::vector<uint16_t>& s, int32_t x, int32_t y) {
    return RleJob{s.data(), (int32_t)s.size(), kSize, kSize, screen.data(), kScreenW, kScreenH, kScreenW, x, y, nullptr};
  }
  // The blit of the sprite at (x, y), clipped at the left edge.
  BlitJob Blit(int32_t x, int32_t y) {
    const int32_t cut = x < 0 ? -x : 0;
    return BlitJob{screen.data() + (size_t)y * kScreenW + (x + cut), kScreenW, sprite.data() + cut, kSize,
                   nullptr, kSize - cut, kSize};
  }
};

Scene& TheScene(Paint paint) {
  static Scene bands(Paint::Bands), noise(Paint::Noise);
  return paint == Paint::Bands ? bands : noise;
}

enum class Kind { RleCopy, RleAlpha, RleLiteralAlphaMmx, KeyedMmx, AlphaMmx, Memcpy };
const char* kKindNames[] = {"rle copy", "rle alpha", "rle lit alpha mmx", "keyed copy mmx", "alpha blit mmx",
                            "memcpy rows"};

void Bench(benchmark::State& state, Paint paint, Kind kind, bool edge) {
  Scene& s = TheScene(paint);
  const zelk::BlitKernel keyed = zelk::FindBlitKernel(BlitOp::CopyKey, BlitForm::Mmx, 0x565);
  const zelk::BlitKernel alpha = zelk::FindBlitKernel(BlitOp::Alpha, BlitForm::Mmx, 0x565);
  int32_t i = 0;
  for (auto _ : state) {
    int32_t x, y;
    s.Place(i++, edge, &x, &y);
    switch (kind) {
      case Kind::RleCopy:
        zelk::rle::DrawRle(s.Rle(s.runs, x, y), RleStream::Runs16, RleRule::Copy, false, 0x565, 32);
        break;
      case Kind::RleAlpha:
        zelk::rle::DrawRle(s.Rle(s.runs, x, y), RleStream::Runs16, RleRule::Alpha, false, 0x565, 16);
        break;
      case Kind::RleLiteralAlphaMmx:
        zelk::rle::DrawRleLiteralAlphaMmx(s.Rle(s.literals, x, y), false, 0x565, 16);
        break;
      case Kind::KeyedMmx:
        keyed(s.Blit(x, y), 0);
        break;
      case Kind::AlphaMmx:
        alpha(s.Blit(x, y), 16);
        break;
      case Kind::Memcpy: {
        const BlitJob j = s.Blit(x, y);
        for (int32_t r = 0; r < j.height; ++r) {
          memcpy(j.dst + (size_t)r * j.dstPitch, j.src + (size_t)r * j.srcPitch, (size_t)j.width * 2);
        }
        break;
      }
    }
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, kPixels);
}

std::string Name(Paint p, Kind k, bool edge) {
  return std::string(kKindNames[(int)k]) + "/" + kPaintNames[(int)p] + (edge ? "/edge" : "/inside");
}

}  // namespace

int main(int argc, char** argv) {
  const Kind kinds[] = {Kind::RleCopy, Kind::RleAlpha, Kind::RleLiteralAlphaMmx, Kind::KeyedMmx, Kind::AlphaMmx,
                        Kind::Memcpy};
  for (Paint p : {Paint::Bands, Paint::Noise})
    for (bool edge : {false, true})
      for (Kind k : kinds) benchmark::RegisterBenchmark(Name(p, k, edge).c_str(), Bench, p, k, edge);
  zelk::bench::Initialize(argc, argv);
  zelk::bench::RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  printf("\nRun-length draws of a 64x64 sprite; megapixels per second of sprite pixels, 565, best of the\n"
         "repetitions; edge: half of it off the left edge; ratios to the keyed MMX copy and to memcpy\n");
  for (Paint p : {Paint::Bands, Paint::Noise}) {
    const Scene& s = TheScene(p);
    size_t opaque = 0;
    for (uint16_t v : s.sprite) opaque += v != 0;
    printf("\n%s: %zu of 4096 pixels opaque; stream %zu words with runs, %zu literal-only\n", kPaintNames[(int)p],
           opaque, s.runs.size(), s.literals.size());
    printf("%-18s %9s %9s %10s %10s %10s %10s\n", "draw", "inside", "edge", "/keyed in", "/keyed edge",
           "/memcpy in", "/memcpy edge");
    const double keyedIn = reporter.rate[Name(p, Kind::KeyedMmx, false)];
    const double keyedEdge = reporter.rate[Name(p, Kind::KeyedMmx, true)];
    const double memIn = reporter.rate[Name(p, Kind::Memcpy, false)];
    const double memEdge = reporter.rate[Name(p, Kind::Memcpy, true)];
    for (Kind k : kinds) {
      const double in = reporter.rate[Name(p, k, false)], edge = reporter.rate[Name(p, k, true)];
      printf("%-18s %9.0f %9.0f %10.2f %10.2f %10.2f %10.2f\n", kKindNames[(int)k], in, edge, in / keyedIn,
             edge / keyedEdge, in / memIn, edge / memEdge);
    }
  }
  return 0;
}
