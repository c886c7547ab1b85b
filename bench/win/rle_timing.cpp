// The run-length draws as the DLL's i686 code runs them, timed under Wine
// on the scene of the host benchmark (rle_scene.h), in one run: the kinds
// of each sprite and placement take turns within each repetition.
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "bench/best_rate.h"
#include "bench/rle_scene.h"

using namespace zelk::bench::rle;

int main() {
  std::map<std::tuple<int, int, bool>, double> rates;
  for (Paint p : kPaints) {
    Scene& s = TheScene(p);
    for (bool edge : {false, true}) {
      int32_t i = 0;
      std::vector<std::function<void()>> runs;
      for (Kind k : kKinds) runs.push_back([&s, &i, k, edge] { DrawOnce(s, k, edge, i++); });
      const std::vector<double> r = zelk::bench::Rates(kPixels, runs);
      for (size_t k = 0; k < r.size(); ++k) rates[{(int)p, (int)kKinds[k], edge}] = r[k];
    }
  }
  PrintTable("i686 under Wine", [&](Paint p, Kind k, bool edge) { return rates[{(int)p, (int)k, edge}]; });
  return 0;
}
