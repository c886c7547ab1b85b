// What the benchmark programs share: three repetitions unless the caller
// asks otherwise, and a console reporter that keeps each benchmark's
// megapixels per second (the median of its repetitions) for a summary.
#ifndef ZELK_BENCH_SUPPORT_H
#define ZELK_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace zelk::bench {

// The machine may be busy: three repetitions, only their aggregates shown.
inline void Initialize(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions = false;
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitions = true;
  }
  static char kRepetitions[] = "--benchmark_repetitions=3";
  static char kAggregates[] = "--benchmark_report_aggregates_only=true";
  if (!repetitions) {
    args.push_back(kRepetitions);
    args.push_back(kAggregates);
  }
  int n = (int)args.size();
  benchmark::Initialize(&n, args.data());
}

// Keeps the "MPix/s" counter of each benchmark by name, in the order run.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rate;
  std::vector<std::string> order;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      auto it = r.counters.find("MPix/s");
      if (it == r.counters.end()) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      const std::string name = r.run_name.str();
      if (!rate.count(name)) order.push_back(name);
      rate[name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace zelk::bench

#endif
