// Megapixels per second of the texture loaders' conversion to A4R4G4B4 from
// each reader's layout, on a 512 x 512 image into rows of a 1024-byte
// pitch, beside memcpy of the same 16-bit rows; a summary table follows the
// benchmark's own output.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "render3d/texture_rules.h"

namespace {

constexpr int kSide = 512;

std::vector<uint8_t> Source(zelk::ImageLayout layout) {
  std::vector<uint8_t> src(zelk::SourceRowBytes(layout, kSide) * kSide);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37 + (i >> 9));
  return src;
}

void ConvertBench(benchmark::State& state, zelk::ImageLayout layout) {
  const std::vector<uint8_t> src = Source(layout);
  std::vector<uint8_t> dst(2 * kSide * kSide);
  for (auto _ : state) {
    zelk::ConvertToA4R4G4B4(layout, src.data(), kSide, kSide, true, dst.data(), 2 * kSide);
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, double(kSide) * kSide);
}

void MemcpyBench(benchmark::State& state) {
  std::vector<uint8_t> src(2 * kSide * kSide, 1), dst(src.size());
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) memcpy(&dst[size_t(y) * 2 * kSide], &src[size_t(y) * 2 * kSide], 2 * kSide);
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, double(kSide) * kSide);
}

}  // namespace

int main(int argc, char** argv) {
  zelk::bench::Suite suite;
  const std::string memcpyRows = "memcpy 16-bit rows/512x512";
  suite.Add(memcpyRows, MemcpyBench);
  suite.Add("BMP to A4R4G4B4/512x512", ConvertBench, zelk::ImageLayout::kBmp);
  suite.Add("TGA to A4R4G4B4/512x512", ConvertBench, zelk::ImageLayout::kTga);
  suite.Add("JPEG to A4R4G4B4/512x512", ConvertBench, zelk::ImageLayout::kJpeg);

  zelk::bench::RateReporter reporter;
  suite.Run(argc, argv, &reporter);
  zelk::bench::PrintRates(reporter, suite.names, memcpyRows);
  return 0;
}
