// Megapixels per second of every blit kernel, plain and MMX, on a 640x480
// screen and on 64x64 sprites, beside memcpy of the same bytes; a summary
// table follows the benchmark's own output.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "graphics2d/blit/pixel/blit_kernels.h"

namespace {

using zelk::BlitForm;
using zelk::BlitJob;
using zelk::BlitOp;

struct Size {
  int32_t w, h;
};
const Size kSizes[] = {{640, 480}, {64, 64}};

struct Kind {
  const char* name;
  BlitOp op;
  int32_t param;
};
// Mid-range parameters: alpha 16, fade 2 (the arithmetic runs for every pixel).
const Kind kKinds[] = {
    {"copy", BlitOp::Copy, 0},       {"copy key", BlitOp::CopyKey, 0},
    {"alpha", BlitOp::Alpha, 16},    {"alpha plane", BlitOp::AlphaPlane, 2},
    {"add", BlitOp::Add, 2},         {"sub", BlitOp::Sub, 0},
    {"add colour", BlitOp::AddColor, 0x0821}, {"sub colour", BlitOp::SubColor, 0x0841},
};

// Random pixels with one in 16 transparent (0); plane values 0..31 with one
// in 16 transparent.
struct Buffers {
  std::vector<uint16_t> src, dst;
  std::vector<uint8_t> alpha;
  Buffers(size_t srcPixels, size_t dstPixels) : src(srcPixels), dst(dstPixels), alpha(srcPixels) {
    std::mt19937 rng(1);
    for (size_t i = 0; i < srcPixels; ++i) {
      const uint32_t r = rng();
      src[i] = (r & 15) == 0 ? 0 : (uint16_t)(r >> 16);
      alpha[i] = (r & 0xF0) == 0 ? 0 : (uint8_t)((r >> 8) % 32);
    }
    for (uint16_t& p : dst) p = (uint16_t)rng();
  }
};

// A 640x480 screen; a full-size source drawn over it, or a set of 64x64
// sprites drawn one per iteration onto the 70 sprite places of the screen,
// each sprite different, so that no branch pattern repeats from one draw to
// the next.
constexpr int32_t kScreenW = 640, kScreenH = 480;
constexpr int32_t kSpriteCols = kScreenW / 64, kSprites = kSpriteCols * (kScreenH / 64);

struct Scene {
  Size size;
  int32_t count;  // sources
  Buffers b;
  explicit Scene(Size s)
      : size(s), count(s.w == kScreenW ? 1 : kSprites),
        b((size_t)s.w * s.h * count, (size_t)kScreenW * kScreenH) {}
  BlitJob Job(int32_t i) {
    const size_t n = (size_t)size.w * size.h;
    const int32_t k = i % count;
    uint16_t* d = b.dst.data() + (size_t)(k / kSpriteCols) * size.h * kScreenW +
                  (size_t)(k % kSpriteCols) * size.w;
    return BlitJob{d, kScreenW, b.src.data() + n * k, size.w, b.alpha.data() + n * k,
                   size.w, size.h};
  }
};

void BlitBench(benchmark::State& state, Kind kind, BlitForm form, Size size) {
  Scene scene(size);
  const zelk::BlitKernel k = zelk::FindBlitKernel(kind.op, form, 0x565);
  int32_t i = 0;
  for (auto _ : state) {
    k(scene.Job(i++), kind.param);
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)size.w * size.h);
}

// memcpy of the same bytes: row by row into the rows the blit writes (what
// any copy of a sprite onto a screen must do), and as one block into a
// contiguous slice of the screen (the bound no pitched copy reaches).
void MemcpyBench(benchmark::State& state, Size size, bool rows) {
  Scene scene(size);
  const size_t n = (size_t)size.w * size.h;
  int32_t i = 0;
  for (auto _ : state) {
    const int32_t k = i % scene.count;
    if (rows) {
      const BlitJob j = scene.Job(i);
      for (int32_t y = 0; y < j.height; ++y) {
        memcpy(j.dst + (size_t)y * j.dstPitch, j.src + (size_t)y * j.srcPitch, (size_t)j.width * 2);
      }
    } else {
      memcpy(scene.b.dst.data() + n * k, scene.b.src.data() + n * k, n * 2);
    }
    ++i;
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)size.w * size.h);
}

std::string SizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

std::string Name(const char* kind, const char* form, Size s) {
  return std::string(kind) + "/" + form + "/" + SizeName(s);
}

}  // namespace

int main(int argc, char** argv) {
  for (Size s : kSizes) {
    benchmark::RegisterBenchmark(("memcpy rows/" + SizeName(s)).c_str(), MemcpyBench, s, true);
    benchmark::RegisterBenchmark(("memcpy block/" + SizeName(s)).c_str(), MemcpyBench, s, false);
    for (const Kind& k : kKinds) {
      for (BlitForm f : {BlitForm::Plain, BlitForm::Mmx}) {
        if (!zelk::FindBlitKernel(k.op, f, 0x565)) continue;
        const char* form = f == BlitForm::Plain ? "plain" : "mmx";
        benchmark::RegisterBenchmark(Name(k.name, form, s).c_str(), BlitBench, k, f, s);
      }
    }
  }
  zelk::bench::Initialize(argc, argv);
  zelk::bench::RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  printf("\nMegapixels per second, 565, best of the repetitions\n");
  printf("memcpy of the same bytes: rows = one call per row into the same rows, block = one call\n");
  printf("%-12s %-8s %8s %8s %9s %8s %8s %9s %9s\n", "blit", "size", "plain", "mmx", "mmx/plain",
         "mem rows", "mem blk", "mmx/rows", "mmx/blk");
  for (Size s : kSizes) {
    const double rows = reporter.rate["memcpy rows/" + SizeName(s)];
    const double block = reporter.rate["memcpy block/" + SizeName(s)];
    for (const Kind& k : kKinds) {
      const double p = reporter.rate[Name(k.name, "plain", s)];
      const double m = reporter.rate[Name(k.name, "mmx", s)];
      char plain[16] = "-", ratio[16] = "-";
      if (p > 0) {
        snprintf(plain, sizeof plain, "%.0f", p);
        snprintf(ratio, sizeof ratio, "%.2f", m / p);
      }
      printf("%-12s %-8s %8s %8.0f %9s %8.0f %8.0f %9.2f %9.2f\n", k.name, SizeName(s).c_str(),
             plain, m, ratio, rows, block, m / rows, m / block);
    }
  }
  return 0;
}
