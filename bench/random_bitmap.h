// A bitmap of random pixels for the benchmarks, host and Wine alike.
#ifndef ZELK_BENCH_RANDOM_BITMAP_H
#define ZELK_BENCH_RANDOM_BITMAP_H

#include <random>

#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/display/display.h"

namespace zelk::bench {

// A BFMT_BUFFER16 bitmap of random pixels, pads included, owned by the display.
inline CBitmapX* MakeRandomBitmap(CDisplay& d, int32_t w, int32_t h) {
  auto* b = new CBitmapX;
  d.AddBitmap(b);
  b->SetOwner(&d);
  b->SetWidth(w);
  b->SetHeight(h);
  b->SetPitchPad((4 - w % 4) % 4);
  const size_t n = (size_t)b->GetPitch() * h;
  auto* px = static_cast<uint16_t*>(CBitmapX::Allocate(n * 2));
  std::mt19937 rng((uint32_t)(w * 31 + h));
  for (size_t i = 0; i < n; ++i) px[i] = (uint16_t)rng();
  b->SetBuffer(px);
  return b;
}

}  // namespace zelk::bench

#endif
