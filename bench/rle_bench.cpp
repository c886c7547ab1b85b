// Megapixels per second of the run-length draws on the scene of
// rle_scene.h, natively; a summary table follows the benchmark's output.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "bench/rle_scene.h"

namespace {

using namespace zelk::bench::rle;

void Bench(benchmark::State& state, Paint paint, Kind kind, bool edge) {
  Scene& s = TheScene(paint);
  int32_t i = 0;
  for (auto _ : state) {
    DrawOnce(s, kind, edge, i++);
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, kPixels);
}

std::string Name(Paint p, Kind k, bool edge) {
  return std::string(kKindNames[(int)k]) + "/" + kPaintNames[(int)p] + (edge ? "/edge" : "/inside");
}

}  // namespace

int main(int argc, char** argv) {
  for (Paint p : kPaints)
    for (bool edge : {false, true})
      for (Kind k : kKinds) benchmark::RegisterBenchmark(Name(p, k, edge).c_str(), Bench, p, k, edge);
  zelk::bench::Initialize(argc, argv);
  zelk::bench::RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable("x86-64 host", [&](Paint p, Kind k, bool edge) { return reporter.rate[Name(p, k, edge)]; });
  return 0;
}
