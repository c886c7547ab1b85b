// Megapixels per second of every blit kernel in each processor form (plain,
// MMX, SSE2) on a 640x480 screen and on 200 64x64 sprites at odd places,
// beside memcpy of the same bytes; a summary table follows the benchmark's
// own output.
#include <benchmark/benchmark.h>

#include <stdio.h>

#include <string>

#include "bench/bench_support.h"
#include "bench/blit_scene.h"

namespace {

using zelk::BlitForm;
using zelk::bench::BlitKind;
using zelk::bench::BlitScene;

// These are the forms main tries for each kind. The summary looks its columns up by the literal
// names "plain", "mmx" and "sse2", so a form added here would be timed but not tabulated.
constexpr BlitForm kForms[] = {BlitForm::Plain, BlitForm::Mmx, BlitForm::Sse2};

// The scene and the kernel are set up before the loop, so only the drawing is timed. The kernel is
// called without a null check: main registers only the kinds and forms for which FindFormKernel
// returns one.
void BlitBench(benchmark::State& state, BlitKind kind, BlitForm form, bool sprites) {
  BlitScene scene(sprites);
  const zelk::BlitKernel k = zelk::FindFormKernel(kind.op, form, 0x565);
  for (auto _ : state) {
    scene.Frame(k, kind.param);
    benchmark::ClobberMemory();
  }
  // One iteration is a whole frame: 640 * 480 = 307200 pixels, or 200 * 64 * 64 = 819200 for the
  // sprites.
  zelk::bench::SetPixelRate(state, scene.Pixels());
}

void MemcpyBench(benchmark::State& state, bool sprites, bool rows) {
  BlitScene scene(sprites);
  for (auto _ : state) {
    if (rows) {
      scene.MemcpyRows();
    } else {
      scene.MemcpyBlocks();
    }
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, scene.Pixels());
}

// Builds both the registered name and the summary's lookup key, such as "copy/mmx/640x480", so the
// two must keep matching.
std::string Name(const char* kind, const char* form, const BlitScene& s) {
  return std::string(kind) + "/" + form + "/" + s.Name();
}

}  // namespace

int main(int argc, char** argv) {
  for (bool sprites : {false, true}) {
    // Supplies only the scene's name here; each benchmark builds its own buffers.
    const BlitScene s(sprites);
    benchmark::RegisterBenchmark(Name("memcpy", "rows", s).c_str(), MemcpyBench, sprites, true);
    benchmark::RegisterBenchmark(Name("memcpy", "block", s).c_str(), MemcpyBench, sprites, false);
    for (const BlitKind& k : zelk::bench::kBlitKinds) {
      for (BlitForm f : kForms) {
        if (!zelk::FindFormKernel(k.op, f, 0x565)) continue;
        benchmark::RegisterBenchmark(Name(k.name, zelk::bench::FormName(f), s).c_str(), BlitBench,
                                     k, f, sprites);
      }
    }
  }
  zelk::bench::Initialize(argc, argv);
  zelk::bench::RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  printf("\nMegapixels per second, 565, best of the repetitions (host)\n");
  printf("memcpy of the same bytes: rows = one call per row into the same rows, block = one call\n");
  printf("%-12s %-18s %8s %8s %8s %9s %8s %8s %9s\n", "blit", "scene", "plain", "mmx", "sse2",
         "sse2/mmx", "mem rows", "mem blk", "sse2/rows");
  for (bool sprites : {false, true}) {
    const BlitScene s(sprites);
    // A benchmark that was filtered out or not registered reads as 0 through operator[], so the
    // ratios below test their divisor first.
    const double rows = reporter.rate[Name("memcpy", "rows", s)];
    const double block = reporter.rate[Name("memcpy", "block", s)];
    for (const BlitKind& k : zelk::bench::kBlitKinds) {
      const double p = reporter.rate[Name(k.name, "plain", s)];
      const double m = reporter.rate[Name(k.name, "mmx", s)];
      const double e = reporter.rate[Name(k.name, "sse2", s)];
      // A kind without a plain rate shows a dash instead of 0.
      char plain[16] = "-";
      if (p > 0) snprintf(plain, sizeof plain, "%.0f", p);
      printf("%-12s %-18s %8s %8.0f %8.0f %9.2f %8.0f %8.0f %9.2f\n", k.name, s.Name(), plain, m, e,
             m > 0 ? e / m : 0.0, rows, block, rows > 0 ? e / rows : 0.0);
    }
  }
  return 0;
}
