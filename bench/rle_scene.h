// The scene of the run-length benchmarks, host and Wine alike: a 64x64
// sprite that is about half transparent, encoded by the library, drawn on
// a 640x480 565 screen at its 70 sprite places or across the left edge,
// beside the keyed MMX copy and the constant-alpha MMX blit of the same
// sprite as a plain bitmap and memcpy of the same bytes.
#ifndef ZELK_BENCH_RLE_SCENE_H
#define ZELK_BENCH_RLE_SCENE_H

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphics2d/bitmap/pixel/rle_encoder.h"
#include "graphics2d/blit/pixel/blit_kernels.h"
#include "graphics2d/rle/pixel/rle_draw.h"

namespace zelk::bench::rle {

using zelk::BlitForm;
using zelk::BlitJob;
using zelk::BlitOp;
using zelk::rle::RleJob;
using zelk::rle::RleRule;
using zelk::rle::RleStream;

constexpr int32_t kScreenW = 640, kScreenH = 480, kSize = 64;
constexpr int32_t kCols = kScreenW / kSize, kPlaces = kCols * (kScreenH / kSize);
constexpr double kPixels = (double)kSize * kSize;

// A disc of radius 26 (about half of the square), 0 around it, in one of
// three paints: flat, four colours, one to a quarter (long runs); bands,
// eight colours in rings 3 pixels wide, as drawn art has areas of one
// colour; noise, a shaded colour with noise in every pixel, so that nearly
// every record covers one or two pixels.
enum class Paint { Flat, Bands, Noise };
inline const char* kPaintNames[] = {"flat", "bands", "noise"};
inline const Paint kPaints[] = {Paint::Flat, Paint::Bands, Paint::Noise};

struct Scene {
  std::vector<uint16_t> sprite, screen;
  std::vector<uint16_t> runs, literals;
  explicit Scene(Paint paint) : sprite((size_t)kSize * kSize), screen((size_t)kScreenW * kScreenH) {
    std::mt19937 rng(3);
    for (int32_t y = 0; y < kSize; ++y) {
      for (int32_t x = 0; x < kSize; ++x) {
        const double dx = x - 31.5, dy = y - 31.5, d = sqrt(dx * dx + dy * dy);
        uint16_t p = 0;
        if (d < 26) {
          if (paint == Paint::Flat) {
            p = (uint16_t)(0x2104 * (1 + (x >= 32) + 2 * (y >= 32)));
          } else if (paint == Paint::Bands) {
            p = (uint16_t)(0x1084 * (1 + (int)(d / 3)));
          } else {
            p = (uint16_t)(((x / 2) << 11 | (y / 2) << 5 | (rng() & 3)) | 1);
          }
        }
        sprite[(size_t)y * kSize + x] = p;
      }
    }
    for (uint16_t& p : screen) p = (uint16_t)rng();
    const zelk::rle::Source src{sprite.data(), kSize, kSize, kSize, false, 0};
    runs = zelk::rle::Encode16(src, true);
    literals = zelk::rle::Encode16(src, false);
  }
  // Place i: one of the screen's 70 sprite places, or (edge) across the left edge.
  void Place(int32_t i, bool edge, int32_t* x, int32_t* y) const {
    const int32_t k = i % kPlaces;
    *x = edge ? -kSize / 2 : (k % kCols) * kSize;
    *y = (k / kCols) * kSize;
  }
  RleJob Rle(const std::vector<uint16_t>& s, int32_t x, int32_t y) {
    return RleJob{s.data(), (int32_t)s.size(), kSize, kSize, screen.data(), kScreenW, kScreenH, kScreenW, x, y, nullptr};
  }
  // The blit of the sprite at (x, y), clipped at the left edge.
  BlitJob Blit(int32_t x, int32_t y) {
    const int32_t cut = x < 0 ? -x : 0;
    return BlitJob{screen.data() + (size_t)y * kScreenW + (x + cut), kScreenW, sprite.data() + cut, kSize,
                   nullptr, kSize - cut, kSize};
  }
};

inline Scene& TheScene(Paint paint) {
  static Scene flat(Paint::Flat), bands(Paint::Bands), noise(Paint::Noise);
  return paint == Paint::Flat ? flat : paint == Paint::Bands ? bands : noise;
}

// The keyed copy and alpha blit in their MMX form, and the keyed copy as the
// display's BltMMX runs it on a processor with SSE2 (its SSE2 form).
enum class Kind { RleCopy, RleAlpha, RleLiteralAlphaMmx, KeyedMmx, KeyedSse2, AlphaMmx, Memcpy };
inline const char* kKindNames[] = {"rle copy",        "rle alpha",      "rle lit alpha mmx",
                                   "keyed copy mmx",  "keyed copy sse2", "alpha blit mmx",
                                   "memcpy rows"};

inline const Kind kKinds[] = {Kind::RleCopy,  Kind::RleAlpha,  Kind::RleLiteralAlphaMmx, Kind::KeyedMmx,
                              Kind::KeyedSse2, Kind::AlphaMmx, Kind::Memcpy};

// One draw of the sprite by kind at place i.
inline void DrawOnce(Scene& s, Kind kind, bool edge, int32_t i) {
  static const zelk::BlitKernel keyed = zelk::FindFormKernel(BlitOp::CopyKey, BlitForm::Mmx, 0x565);
  static const zelk::BlitKernel keyedSse2 = zelk::FindFormKernel(BlitOp::CopyKey, BlitForm::Sse2, 0x565);
  static const zelk::BlitKernel alpha = zelk::FindFormKernel(BlitOp::Alpha, BlitForm::Mmx, 0x565);
  int32_t x, y;
  s.Place(i, edge, &x, &y);
  switch (kind) {
    case Kind::RleCopy:
      zelk::rle::DrawRle(s.Rle(s.runs, x, y), RleStream::Runs16, RleRule::Copy, false, 0x565, 32);
      break;
    case Kind::RleAlpha:
      zelk::rle::DrawRle(s.Rle(s.runs, x, y), RleStream::Runs16, RleRule::Alpha, false, 0x565, 16);
      break;
    case Kind::RleLiteralAlphaMmx:
      zelk::rle::DrawRleLiteralAlphaMmx(s.Rle(s.literals, x, y), false, 0x565, 16);
      break;
    case Kind::KeyedMmx:
      keyed(s.Blit(x, y), 0);
      break;
    case Kind::KeyedSse2:
      if (keyedSse2) keyedSse2(s.Blit(x, y), 0);  // none without SSE2: its row then means nothing
      break;
    case Kind::AlphaMmx:
      alpha(s.Blit(x, y), 16);
      break;
    case Kind::Memcpy: {
      const BlitJob j = s.Blit(x, y);
      for (int32_t r = 0; r < j.height; ++r) {
        memcpy(j.dst + (size_t)r * j.dstPitch, j.src + (size_t)r * j.srcPitch, (size_t)j.width * 2);
      }
      break;
    }
  }
}

// The table of rates (megapixels of sprite pixels per second) by paint,
// kind and placement, with their ratios to the keyed copy and to memcpy.
inline void PrintTable(const char* where, const std::function<double(Paint, Kind, bool)>& rate) {
  printf("\nRun-length draws of a 64x64 sprite, %s; megapixels per second of sprite pixels, 565,\n"
         "best of the repetitions; edge: half of it off the left edge; ratios to the keyed MMX copy\n"
         "and to memcpy\n", where);
  for (Paint p : kPaints) {
    const Scene& s = TheScene(p);
    size_t opaque = 0;
    for (uint16_t v : s.sprite) opaque += v != 0;
    printf("\n%s: %zu of 4096 pixels opaque; stream %zu words with runs, %zu literal-only\n", kPaintNames[(int)p],
           opaque, s.runs.size(), s.literals.size());
    printf("%-18s %9s %9s %10s %10s %10s %10s\n", "draw", "inside", "edge", "/keyed in", "/keyed edge",
           "/memcpy in", "/memcpy edge");
    const double keyedIn = rate(p, Kind::KeyedMmx, false), keyedEdge = rate(p, Kind::KeyedMmx, true);
    const double memIn = rate(p, Kind::Memcpy, false), memEdge = rate(p, Kind::Memcpy, true);
    for (Kind k : kKinds) {
      const double in = rate(p, k, false), edge = rate(p, k, true);
      printf("%-18s %9.0f %9.0f %10.2f %10.2f %10.2f %10.2f\n", kKindNames[(int)k], in, edge, in / keyedIn,
             edge / keyedEdge, in / memIn, edge / memEdge);
    }
  }
}

}  // namespace zelk::bench::rle

#endif
