// The blit kernels, the fill and the transforms as the DLL's i686 code runs
// them, timed under Wine on the scene of the host benchmarks (blit_scene.h):
// memcpy and memset of the same bytes, the plain, MMX and SSE2 forms, the
// full frame and 200 64x64 sprites at odd places, in one run. Prints the
// best of several repetitions in megapixels per second.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <vector>

#include "bench/best_rate.h"
#include "bench/blit_scene.h"
#include "bench/random_bitmap.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/blit/pixel/blit_kernels.h"
#include "graphics2d/blit/pixel/rotation.h"
#include "graphics2d/display/display.h"

namespace {

using zelk::BlitForm;
using zelk::bench::BlitKind;
using zelk::bench::BlitScene;

using zelk::bench::Rate;
using zelk::bench::Rates;

}  // namespace

// Times each blit kind's available forms against two memcpy loops, then fills and clears against
// memset, and last one stretch and one rotation, printing the rates as tables. Lists of callables
// go to Rates and the results are read back by position, so the order of a list and the indexes
// used after it must change together. The second half draws on one 640x480 screen bitmap. Its
// memset, fill and clear callables share the counter i, which gives successive calls another value
// and, for the small squares, another place.
int main() {
  printf("Megapixels per second, 565, i686 under Wine, best of 9; SSE2 %s\n",
         zelk::BlitSse2Available() ? "present" : "absent");
  printf("%-12s %-18s %8s %8s %8s %9s %8s %8s %9s\n", "blit", "scene", "plain", "mmx", "sse2",
         "sse2/mmx", "mem rows", "mem blk", "sse2/rows");
  for (bool sprites : {false, true}) {
    BlitScene s(sprites);
    double rows = 0, block = 0;
    for (const BlitKind& k : zelk::bench::kBlitKinds) {
      // memcpy of the same bytes takes its turns beside each kind's forms
      std::vector<std::function<void()>> runs = {[&] { s.MemcpyRows(); }, [&] { s.MemcpyBlocks(); }};
      std::vector<int> form;
      for (BlitForm f : {BlitForm::Plain, BlitForm::Mmx, BlitForm::Sse2}) {
        const zelk::BlitKernel kernel = zelk::FindFormKernel(k.op, f, 0x565);
        if (!kernel) continue;
        // Rates runs these after the form loop has ended, so kernel and k are copied into the
        // callable; s outlives the runs and is held by reference.
        runs.push_back([&s, kernel, k] { s.Frame(kernel, k.param); });
        form.push_back((int)f);
      }
      const std::vector<double> r = Rates(s.Pixels(), runs);
      rows = r[0];
      block = r[1];
      double rate[3] = {0, 0, 0};
      // Results 0 and 1 are the two memcpy runs, so form i is result i + 2. A form without a
      // kernel is not in the list: with only Mmx and Sse2 found, r[2] and r[3] go to their own
      // slots and the plain slot stays 0, printed as a dash.
      for (size_t i = 0; i < form.size(); ++i) rate[form[i]] = r[i + 2];
      char plain[16] = "-";
      if (rate[0] > 0) snprintf(plain, sizeof plain, "%.0f", rate[0]);
      printf("%-12s %-18s %8s %8.0f %8.0f %9.2f %8.0f %8.0f %9.2f\n", k.name, s.Name(), plain,
             rate[1], rate[2], rate[1] > 0 ? rate[2] / rate[1] : 0.0, rows, block,
             rows > 0 ? rate[2] / rows : 0.0);
    }
  }

  // Fills beside memset, and the transforms, on a 640x480 screen bitmap.
  CDisplay display(640, 480, kPixelFormat565);
  CBitmapX* screen = zelk::bench::MakeRandomBitmap(display, 640, 480);
  display.SetRenderTarget(screen);
  auto* px = static_cast<uint16_t*>(screen->GetBuffer());
  int i = 0;
  const std::vector<double> full =
      Rates(640 * 480, {[&] { memset(px, ++i & 0xFF, 640 * 480 * 2); },
                        [&] { display.FillRect(screen, 0, 0, 640, 480, ++i); },
                        [&] { display.ClearMMX(++i); }});
  const double memsetFull = full[0], fillFull = full[1], clearMmx = full[2];
  const std::vector<double> small64 = Rates(64 * 64, {[&] {
                                                        // x is odd, from 1 to 559, and y runs from 0 to 399,
                                                        // so x + 64 is at most 623 and y + 64 at most 463,
                                                        // inside the screen. With i at 281, x is 3 and y is
                                                        // 281.
                                                        const int x = 1 + 2 * (++i % 280), y = i % 400;
                                                        // px steps in 16-bit pixels, 640 to a row, while
                                                        // memset counts bytes: 128 of them cover 64 pixels.
                                                        for (int r = 0; r < 64; ++r)
                                                          memset(px + (y + r) * 640 + x, i & 0xFF, 128);
                                                      },
                                                      [&] {
                                                        const int x = 1 + 2 * (++i % 280), y = i % 400;
                                                        display.FillRect(screen, x, y, x + 64, y + 64, i);
                                                      }});
  const double memsetSmall = small64[0], fillSmall = small64[1];
  CBitmapX* small = zelk::bench::MakeRandomBitmap(display, 320, 240);
  CBitmapX* square = zelk::bench::MakeRandomBitmap(display, 256, 256);
  const zelk::RotationGeometry g = zelk::MakeRotation(30, 256, 256);
  const double stretch =
      Rate(639.0 * 479, [&] { display.StretchDraw(0, 0, 640, 480, small, screen, 0); });
  // The rate counts the width and height of the rotation geometry, not the 65,536 pixels of the
  // source.
  const double rotate = Rate((double)g.width * g.height,
                             [&] { display.RotateDraw(0, 0, 30, square, screen, true); });
  printf("\n%-34s %8s %8s\n", "operation", "MPix/s", "ratio");
  printf("%-34s %8.0f\n", "memset 640x480", memsetFull);
  printf("%-34s %8.0f %8.2f  (/memset)\n", "fill rect 640x480", fillFull, fillFull / memsetFull);
  printf("%-34s %8.0f %8.2f  (/memset)\n", "clear mmx 640x480", clearMmx, clearMmx / memsetFull);
  printf("%-34s %8.0f\n", "memset 64x64 odd x", memsetSmall);
  printf("%-34s %8.0f %8.2f  (/memset)\n", "fill rect 64x64 odd x", fillSmall,
         fillSmall / memsetSmall);
  printf("%-34s %8.0f\n", "stretch 320x240 to 640x480", stretch);
  printf("%-34s %8.0f\n", "rotate 256x256 by 30", rotate);
  return 0;
}
