// The buffers every blit benchmark draws on, host and Wine alike: a 640x480
// 565 screen, and either one full-screen source or 200 different 64x64
// sprites at odd places (every row starts off a 4-byte boundary). Sources
// are random pixels with one in 16 transparent (0), plane values 0..31 with
// one in 16 transparent.
#ifndef ZELK_BENCH_BLIT_SCENE_H
#define ZELK_BENCH_BLIT_SCENE_H

#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "graphics2d/blit/pixel/blit_kernels.h"

namespace zelk::bench {

constexpr int32_t kScreenW = 640, kScreenH = 480;
constexpr int32_t kSpriteSize = 64, kSprites = 200;

struct BlitKind {
  const char* name;
  BlitOp op;
  int32_t param;
};
// Mid-range parameters: alpha 16, fade 2 (the arithmetic runs for every pixel).
inline const BlitKind kBlitKinds[] = {
    {"copy", BlitOp::Copy, 0},          {"copy key", BlitOp::CopyKey, 0},
    {"alpha", BlitOp::Alpha, 16},       {"alpha plane", BlitOp::AlphaPlane, 2},
    {"add", BlitOp::Add, 2},            {"sub", BlitOp::Sub, 0},
    {"add colour", BlitOp::AddColor, 0x0821}, {"sub colour", BlitOp::SubColor, 0x0841},
};

inline const char* FormName(BlitForm f) {
  return f == BlitForm::Plain ? "plain" : f == BlitForm::Mmx ? "mmx" : "sse2";
}

class BlitScene {
 public:
  // sprites: 200 sprites a frame; otherwise one full-screen source.
  explicit BlitScene(bool sprites)
      : sprites_(sprites), w_(sprites ? kSpriteSize : kScreenW), h_(sprites ? kSpriteSize : kScreenH),
        count_(sprites ? kSprites : 1), src_((size_t)w_ * h_ * count_), alpha_(src_.size()),
        dst_((size_t)kScreenW * kScreenH) {
    std::mt19937 rng(1);
    for (size_t i = 0; i < src_.size(); ++i) {
      const uint32_t r = rng();
      src_[i] = (r & 15) == 0 ? 0 : (uint16_t)(r >> 16);
      alpha_[i] = (r & 0xF0) == 0 ? 0 : (uint8_t)((r >> 8) % 32);
    }
    for (uint16_t& p : dst_) p = (uint16_t)rng();
    for (int32_t k = 0; k < count_; ++k) {
      // odd x and any y, inside the screen
      x_.push_back(sprites ? 1 + 2 * (int32_t)(rng() % ((kScreenW - kSpriteSize) / 2)) : 0);
      y_.push_back(sprites ? (int32_t)(rng() % (kScreenH - kSpriteSize + 1)) : 0);
    }
  }

  const char* Name() const { return sprites_ ? "200 sprites 64x64" : "640x480"; }
  // Pixels drawn by one Frame().
  double Pixels() const { return (double)w_ * h_ * count_; }
  int32_t Count() const { return count_; }

  BlitJob Job(int32_t k) {
    const size_t n = (size_t)w_ * h_;
    return BlitJob{dst_.data() + (size_t)y_[k] * kScreenW + x_[k], kScreenW, src_.data() + n * k, w_,
                   alpha_.data() + n * k, w_, h_};
  }
  // Every source drawn once.
  void Frame(BlitKernel kernel, int32_t param) {
    for (int32_t k = 0; k < count_; ++k) kernel(Job(k), param);
  }
  // memcpy of the same bytes into the rows the blit writes, one call per row.
  void MemcpyRows() {
    for (int32_t k = 0; k < count_; ++k) {
      const BlitJob j = Job(k);
      for (int32_t y = 0; y < j.height; ++y)
        memcpy(j.dst + (size_t)y * j.dstPitch, j.src + (size_t)y * j.srcPitch, (size_t)j.width * 2);
    }
  }
  // memcpy of each source as one block into a contiguous slice of the screen
  // (the bound no pitched copy reaches).
  void MemcpyBlocks() {
    const size_t n = (size_t)w_ * h_;
    for (int32_t k = 0; k < count_; ++k)
      memcpy(dst_.data() + (n * k) % (dst_.size() - n + 1), src_.data() + n * k, n * 2);
  }

 private:
  bool sprites_;
  int32_t w_, h_, count_;
  std::vector<uint16_t> src_;
  std::vector<uint8_t> alpha_;
  std::vector<uint16_t> dst_;
  std::vector<int32_t> x_, y_;
};

}  // namespace zelk::bench

#endif
