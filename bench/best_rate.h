// Timing without a benchmark library, for the programs that run under
// Wine: the best rate of several repetitions of a piece of work.
#ifndef ZELK_BENCH_BEST_RATE_H
#define ZELK_BENCH_BEST_RATE_H

#include <chrono>
#include <functional>

namespace zelk::bench {

// Best megapixels per second of run() over 7 repetitions of about 30 ms.
inline double BestRate(double pixels, const std::function<void()>& run) {
  using Clock = std::chrono::steady_clock;
  int n = 1;
  for (;;) {  // iterations for about 30 ms
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < n; ++i) run();
    if (std::chrono::duration<double>(Clock::now() - t0).count() > 0.03) break;
    n *= 2;
  }
  double best = 0;
  for (int r = 0; r < 7; ++r) {
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < n; ++i) run();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (s > 0 && pixels * n / s / 1e6 > best) best = pixels * n / s / 1e6;
  }
  return best;
}

}  // namespace zelk::bench

#endif
