// Timing without a benchmark library, for the programs that run under
// Wine: the best rate of each piece of work over several repetitions.
#ifndef ZELK_BENCH_BEST_RATE_H
#define ZELK_BENCH_BEST_RATE_H

#include <chrono>
#include <functional>
#include <vector>

namespace zelk::bench {

using Clock = std::chrono::steady_clock;

// Iterations of run() that take about 20 ms.
inline int Iterations(const std::function<void()>& run) {
  for (int n = 1;; n *= 2) {
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < n; ++i) run();
    if (std::chrono::duration<double>(Clock::now() - t0).count() > 0.02) return n;
  }
}

// The best megapixels per second of each run over 9 repetitions, the runs
// taking turns within each repetition, so that a busy moment of the machine
// does not fall on one of them alone.
inline std::vector<double> Rates(double pixels, const std::vector<std::function<void()>>& runs) {
  std::vector<int> n;
  for (const auto& run : runs) n.push_back(Iterations(run));
  std::vector<double> best(runs.size(), 0);
  for (int r = 0; r < 9; ++r) {
    for (size_t k = 0; k < runs.size(); ++k) {
      const Clock::time_point t0 = Clock::now();
      for (int i = 0; i < n[k]; ++i) runs[k]();
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      if (s > 0 && pixels * n[k] / s / 1e6 > best[k]) best[k] = pixels * n[k] / s / 1e6;
    }
  }
  return best;
}

inline double Rate(double pixels, const std::function<void()>& run) { return Rates(pixels, {run})[0]; }

}  // namespace zelk::bench

#endif
