// What the benchmark programs share: short repetitions of every benchmark
// in random order unless the caller asks otherwise, and a console reporter
// that keeps each benchmark's best megapixels per second (on a busy machine
// the fastest repetition is the one least disturbed) and shows the median.
#ifndef ZELK_BENCH_SUPPORT_H
#define ZELK_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zelk::bench {

// The rate counter every benchmark sets: pixels per iteration, shown per second.
inline void SetPixelRate(benchmark::State& state, double pixels) {
  state.counters["MPix"] =
      benchmark::Counter(pixels * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

inline void Initialize(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions = false, minTime = false;
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitions = true;
    if (strncmp(argv[i], "--benchmark_min_time", 20) == 0) minTime = true;
  }
  static char kRepetitions[] = "--benchmark_repetitions=7";
  static char kInterleave[] = "--benchmark_enable_random_interleaving=true";
  static char kMinTime[] = "--benchmark_min_time=0.1";
  if (!repetitions) {
    args.push_back(kRepetitions);
    args.push_back(kInterleave);
  }
  if (!minTime) args.push_back(kMinTime);
  int n = (int)args.size();
  benchmark::Initialize(&n, args.data());
}

// Keeps the best "MPix" rate of each benchmark by name.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rate;
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") shown.push_back(r);
        continue;
      }
      auto it = r.counters.find("MPix");
      if (it == r.counters.end()) continue;
      double& best = rate[r.run_name.str()];
      if (it->second.value > best) best = it->second.value;
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
};

// A program's benchmarks in the order of its table.
struct Suite {
  std::vector<std::string> names;
  template <class... Args>
  void Add(const std::string& name, Args&&... args) {
    names.push_back(name);
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...);
  }
  // Runs them all; reporter keeps the best rates.
  void Run(int argc, char** argv, RateReporter* reporter) {
    Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
  }
};

// memcpy of a 640x480 16-bit screen: the yardstick of the tables.
constexpr const char* kMemcpyScreen = "memcpy/640x480";
inline void MemcpyScreenBench(benchmark::State& state) {
  std::vector<uint16_t> a((size_t)640 * 480, 1), b(a.size());
  for (auto _ : state) {
    memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::ClobberMemory();
  }
  SetPixelRate(state, (double)a.size());
}

// The summary table: each benchmark's best rate and its ratio to the
// yardstick's (memcpy of a 640x480 screen unless another is named).
inline void PrintRates(RateReporter& reporter, const std::vector<std::string>& names,
                       const std::string& yardstick = kMemcpyScreen) {
  const double mem = reporter.rate[yardstick];
  printf("\nMegapixels per second, best of the repetitions; %s: %.0f\n", yardstick.c_str(), mem);
  printf("%-40s %10s %10s\n", "operation", "MPix/s", "/memcpy");
  for (const std::string& name : names) {
    const double r = reporter.rate[name];
    printf("%-40s %10.1f %10.3f\n", name.c_str(), r, mem > 0 ? r / mem : 0.0);
  }
}

}  // namespace zelk::bench

#endif
