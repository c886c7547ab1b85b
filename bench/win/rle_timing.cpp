// The run-length draws as the DLL's i686 code runs them, timed under Wine
// on the scene of the host benchmark (rle_scene.h), in one run.
#include <map>
#include <tuple>

#include "bench/best_rate.h"
#include "bench/rle_scene.h"

using namespace zelk::bench::rle;

int main() {
  std::map<std::tuple<int, int, bool>, double> rates;
  for (Paint p : kPaints) {
    Scene& s = TheScene(p);
    for (bool edge : {false, true}) {
      for (Kind k : kKinds) {
        int32_t i = 0;
        rates[{(int)p, (int)k, edge}] = zelk::bench::BestRate(kPixels, [&] { DrawOnce(s, k, edge, i++); });
      }
    }
  }
  PrintTable("i686 under Wine", [&](Paint p, Kind k, bool edge) { return rates[{(int)p, (int)k, edge}]; });
  return 0;
}
