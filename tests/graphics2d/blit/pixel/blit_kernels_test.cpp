// The blit kernels on raw spans: hand-worked pixels through every form (on
// quads and groups of eight and on tails), MMX and SSE2 against plain on
// random bitmaps of odd widths and pitches, and the parameter ranges in which
// the forms must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics2d/blit/pixel/blit_kernels.h"

namespace zelk {
namespace {

constexpr int32_t k565 = 0x565;
constexpr int32_t k555 = 0x555;
constexpr BlitForm kForms[] = {BlitForm::Plain, BlitForm::Mmx, BlitForm::Sse2};
// The forms compared with the plain reference.
constexpr BlitForm kFastForms[] = {BlitForm::Mmx, BlitForm::Sse2};

const char* FormName(BlitForm f) {
  return f == BlitForm::Plain ? "plain" : f == BlitForm::Mmx ? "mmx" : "sse2";
}

// Whether this processor runs the form (SSE2 is checked at load).
bool Runs(BlitForm f) { return f != BlitForm::Sse2 || BlitSse2Available(); }

// Runs op in exactly the given form on width x height pixels of dst (pitch
// dstPitch) from src.
void RunKernel(BlitOp op, BlitForm form, int32_t format, uint16_t* dst, int32_t dstPitch,
         const uint16_t* src, int32_t srcPitch, const uint8_t* alpha, int32_t width,
         int32_t height, int32_t param) {
  BlitKernel k = FindFormKernel(op, form, format);
  ASSERT_NE(k, nullptr);
  BlitJob job{dst, dstPitch, src, srcPitch, alpha, width, height};
  k(job, param);
}

struct PixelCase {
  const char* what;
  BlitOp op;
  int32_t format;
  uint16_t src, dst;
  uint8_t alpha;
  int32_t param;
  uint16_t expected;
};

// Expected values worked by hand from the per-channel formulas. 565 channels:
// red bits 11-15, green 5-10, blue 0-4; 555: red 10-14, green 5-9, blue 0-4.
const PixelCase kPixelCases[] = {
    {"key: 0 is transparent", BlitOp::CopyKey, k565, 0x0000, 0x1234, 0, 0, 0x1234},
    {"key: 1 is drawn", BlitOp::CopyKey, k565, 0x0001, 0x1234, 0, 0, 0x0001},
    {"key: white is drawn", BlitOp::CopyKey, k565, 0xFFFF, 0x1234, 0, 0, 0xFFFF},
    {"no key: 0 is drawn", BlitOp::Copy, k565, 0x0000, 0x1234, 0, 0, 0x0000},
    // red 31*16/32 = 15.5 -> 15, blue the same: 15 << 11 | 15
    {"alpha 16 red over blue", BlitOp::Alpha, k565, 0xF800, 0x001F, 0, 16, 0x780F},
    // red 15, green 63*16/32 = 31.5 -> 31, blue 15
    {"alpha 16 white over black", BlitOp::Alpha, k565, 0xFFFF, 0x0000, 0, 16, 0x7BEF},
    // only green, 63/32, reaches 1
    {"alpha 1 white over black", BlitOp::Alpha, k565, 0xFFFF, 0x0000, 0, 1, 0x0020},
    // red 961/32 -> 30, green 1953/32 -> 61, blue 30: 0xF000 | 0x07A0 | 0x1E
    {"alpha 31 white over black", BlitOp::Alpha, k565, 0xFFFF, 0x0000, 0, 31, 0xF7BE},
    {"alpha 32 is the source", BlitOp::Alpha, k565, 0x1234, 0xFFFF, 0, 32, 0x1234},
    {"alpha 0 is the destination", BlitOp::Alpha, k565, 0x1234, 0xFFFF, 0, 0, 0xFFFF},
    {"alpha: source 0 stays transparent", BlitOp::Alpha, k565, 0x0000, 0x1234, 0, 16, 0x1234},
    // green max over red max: red 31*16/32 -> 15, green 63*16/32 -> 31
    {"alpha 16 green over red", BlitOp::Alpha, k565, 0x07E0, 0xF800, 0, 16, 0x7BE0},
    // 555: every channel 31*16/32 -> 15
    {"555 alpha 16 white over black", BlitOp::Alpha, k555, 0x7FFF, 0x0000, 0, 16, 0x3DEF},
    {"555 alpha 31 white over black", BlitOp::Alpha, k555, 0x7FFF, 0x0000, 0, 31, 0x7BDE},
    // without the key, 0 is blended as black: white * 16/32
    {"alpha no key: 0 blends to black", BlitOp::AlphaNoKey, k565, 0x0000, 0xFFFF, 0, 16, 0x7BEF},
    {"plane 16 red over blue", BlitOp::AlphaPlane, k565, 0xF800, 0x001F, 16, 0, 0x780F},
    {"plane 20 fade 4 red over blue", BlitOp::AlphaPlane, k565, 0xF800, 0x001F, 20, 4, 0x780F},
    {"plane 31 white over black", BlitOp::AlphaPlane, k565, 0xFFFF, 0x0000, 31, 0, 0xF7BE},
    // black is drawn, not skipped: green 63/32 -> 1 of white is left
    {"plane 31 black over white", BlitOp::AlphaPlane, k565, 0x0000, 0xFFFF, 31, 0, 0x0020},
    {"plane 0 leaves the destination", BlitOp::AlphaPlane, k565, 0xFFFF, 0x1234, 0, 0, 0x1234},
    {"plane 10 fade 10 leaves it", BlitOp::AlphaPlane, k565, 0xFFFF, 0x1234, 10, 10, 0x1234},
    {"plane 31 fade 65535 leaves it", BlitOp::AlphaPlane, k565, 0xFFFF, 0x1234, 31, 65535, 0x1234},
    {"plane 32 is the source", BlitOp::AlphaPlane, k565, 0x1234, 0xFFFF, 32, 0, 0x1234},
    {"555 plane 16 white over black", BlitOp::AlphaPlane, k555, 0x7FFF, 0x0000, 16, 0, 0x3DEF},
    // red 16 green 32 blue 16 twice: every channel saturates
    {"add saturates to white", BlitOp::Add, k565, 0x8410, 0x8410, 0, 0, 0xFFFF},
    // red 31-15 = 16, green 63-30 = 33, blue 16: 0x8000 | 0x0420 | 0x10
    {"add fade 15 white over black", BlitOp::Add, k565, 0xFFFF, 0x0000, 0, 15, 0x8430},
    // green loses only 62 of its 63 steps
    {"add fade 31 white over black", BlitOp::Add, k565, 0xFFFF, 0x0000, 0, 31, 0x0020},
    {"add fade 8191 adds nothing", BlitOp::Add, k565, 0xFFFF, 0x1234, 0, 8191, 0x1234},
    {"add red max to red max", BlitOp::Add, k565, 0xF800, 0xF800, 0, 0, 0xF800},
    {"add blue max to green max", BlitOp::Add, k565, 0x001F, 0x07E0, 0, 0, 0x07FF},
    {"add source 0", BlitOp::Add, k565, 0x0000, 0x1234, 0, 0, 0x1234},
    {"555 add fade 31", BlitOp::Add, k555, 0x7FFF, 0x0000, 0, 31, 0x0000},
    {"555 add saturates", BlitOp::Add, k555, 0x4210, 0x4210, 0, 0, 0x7FFF},
    // 555 fade 10: red 20-10 = 10 over red 5 -> 15; green 30-10 + 0 = 20; blue 3-10 -> 0 + 7
    {"555 add fade 10", BlitOp::Add, k555, 20 << 10 | 30 << 5 | 3, 5 << 10 | 7, 0, 10,
     15 << 10 | 20 << 5 | 7},
    // red 1 green 2 blue 1 from white: 30, 61, 30
    {"sub from white", BlitOp::Sub, k565, 0x0841, 0xFFFF, 0, 0, 0xF7BE},
    {"555 sub from white", BlitOp::Sub, k555, 0x0421, 0x7FFF, 0, 0, 0x7BDE},
    {"sub over black stays black", BlitOp::Sub, k565, 0xFFFF, 0x0000, 0, 0, 0x0000},
    {"sub saturates per channel", BlitOp::Sub, k565, 0xF800, 0x8FFF, 0, 0, 0x07FF},
    {"sub source 0", BlitOp::Sub, k565, 0x0000, 0x1234, 0, 0, 0x1234},
};

// Each case on a row of 7 pixels (one quad and a tail of 3), of 19 (two
// groups of eight and a tail of 3) and on a single pixel (tail only), in
// every form.
TEST(BlitKernels, HandWorkedPixels) {
  for (const PixelCase& c : kPixelCases) {
    for (BlitForm form : kForms) {
      if (!Runs(form)) continue;
      for (int32_t width : {7, 19, 1}) {
        std::vector<uint16_t> src(width, c.src), dst(width + 1, c.dst);
        std::vector<uint8_t> alpha(width, c.alpha);
        dst[width] = 0xBEEF;
        RunKernel(c.op, form, c.format, dst.data(), width, src.data(), width, alpha.data(), width, 1,
            c.param);
        for (int32_t i = 0; i < width; ++i) {
          ASSERT_EQ(dst[i], c.expected) << c.what << ", " << FormName(form) << ", width "
                                        << width << ", pixel " << i;
        }
        EXPECT_EQ(dst[width], 0xBEEF) << c.what << ": wrote past the row";
      }
    }
  }
}

struct ColourCase {
  const char* what;
  BlitOp op;
  int32_t format;
  uint16_t colour, pixel, expected;
};

const ColourCase kColourCases[] = {
    // red 1 green 1 blue 1 added to pure red
    {"add colour to red", BlitOp::AddColor, k565, 0x0821, 0xF800, 0xF821},
    {"add colour saturates", BlitOp::AddColor, k565, 0xFFFF, 0x1234, 0xFFFF},
    {"555 add colour", BlitOp::AddColor, k555, 0x0421, 0x7C00, 0x7C21},
    {"sub colour from white", BlitOp::SubColor, k565, 0x0841, 0xFFFF, 0xF7BE},
    {"sub colour to black", BlitOp::SubColor, k555, 0x7FFF, 0x1234, 0x0000},
};

// The colour operations exist in the vector forms only; a bitmap 10 pixels
// wide with pitch 12 changes in its 10 pixels and not in its 2 pad pixels.
TEST(BlitKernels, ColourOperations) {
  EXPECT_EQ(FindBlitKernel(BlitOp::AddColor, BlitForm::Plain, k565), nullptr);
  EXPECT_EQ(FindBlitKernel(BlitOp::SubColor, BlitForm::Plain, k555), nullptr);
  for (const ColourCase& c : kColourCases) {
    for (BlitForm form : kFastForms) {
      if (!Runs(form)) continue;
      std::vector<uint16_t> bmp(12 * 3, c.pixel);
      RunKernel(c.op, form, c.format, bmp.data(), 12, nullptr, 0, nullptr, 10, 3, c.colour);
      for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
          ASSERT_EQ(bmp[y * 12 + x], x < 10 ? c.expected : c.pixel)
              << c.what << ", " << FormName(form) << " at (" << x << ", " << y << ")";
        }
      }
    }
  }
}

// A random bitmap: pixels biased towards 0, the extremes and single channels,
// alpha bytes 0..maxAlpha. pixelMask 0x7FFF keeps 555 pixels to their 15 bits.
struct RandomBitmap {
  int32_t width, height, pitch;
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> alpha;

  RandomBitmap(std::mt19937& rng, int32_t w, int32_t h, int32_t pad, int maxAlpha,
               uint16_t pixelMask)
      : width(w), height(h), pitch(w + pad), pixels((size_t)pitch * h), alpha(pixels.size()) {
    static const uint16_t kSpecial[] = {0x0000, 0xFFFF, 0x7FFF, 0xF800, 0x07E0, 0x001F,
                                        0x7C00, 0x03E0, 0x0001, 0x8410, 0x4210};
    for (uint16_t& p : pixels) {
      const uint32_t r = rng();
      p = (r & 3) == 0 ? kSpecial[(r >> 2) % (sizeof kSpecial / sizeof kSpecial[0])]
                       : (uint16_t)(r >> 8);
      p &= pixelMask;
    }
    for (uint8_t& a : alpha) {
      const uint32_t r = rng();
      a = (r & 3) == 0 ? 0 : (uint8_t)((r >> 2) % (maxAlpha + 1));
    }
  }
};

struct OpRange {
  BlitOp op;
  std::vector<int32_t> params;
};

std::vector<int32_t> Iota(int32_t from, int32_t to) {
  std::vector<int32_t> v;
  for (int32_t i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// Plain, MMX and SSE2 over random bitmaps of odd widths and pitches, each
// clipped to a random inner rectangle; every pixel of the destination buffer,
// pads and the area outside the rectangle included, must agree, and the
// outside must be untouched.
TEST(BlitKernels, FormsAgreeOnRandomBitmaps) {
  std::mt19937 rng(20240611);
  std::vector<int32_t> fades = Iota(0, 40);
  for (int32_t f : {63, 64, 255, 1000, 8191}) fades.push_back(f);
  std::vector<int32_t> planeFades = fades;
  for (int32_t f : {32767, 65535}) planeFades.push_back(f);
  const OpRange ops[] = {
      {BlitOp::Copy, {0}},          {BlitOp::CopyKey, {0}},       {BlitOp::Alpha, Iota(0, 32)},
      {BlitOp::AlphaNoKey, Iota(0, 32)}, {BlitOp::AlphaPlane, planeFades}, {BlitOp::Add, fades},
      {BlitOp::Sub, {0}},
  };
  const int32_t widths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 15, 16, 17, 31, 67};
  for (int32_t format : {k565, k555}) {
    for (const OpRange& r : ops) {
      for (int32_t width : widths) {
        const int32_t height = 1 + (int32_t)(rng() % 5);
        const uint16_t mask = format == k555 ? 0x7FFF : 0xFFFF;
        RandomBitmap src(rng, width + 3, height + 2, (int32_t)(rng() % 4), 32, mask);
        RandomBitmap dst(rng, width + 5, height + 3, 1 + (int32_t)(rng() % 3), 32, mask);
        const int32_t sx = (int32_t)(rng() % 4), sy = (int32_t)(rng() % 3);
        const int32_t dx = (int32_t)(rng() % 6), dy = (int32_t)(rng() % 4);
        for (int32_t param : r.params) {
          std::vector<uint16_t> out[3] = {dst.pixels, dst.pixels, dst.pixels};
          for (int f = 0; f < 3; ++f) {
            if (!Runs(kForms[f])) continue;
            RunKernel(r.op, kForms[f], format, out[f].data() + dy * dst.pitch + dx, dst.pitch,
                src.pixels.data() + sy * src.pitch + sx, src.pitch,
                src.alpha.data() + sy * src.pitch + sx, width, height, param);
          }
          for (int f = 1; f < 3; ++f) {
            if (!Runs(kForms[f])) continue;
            for (size_t i = 0; i < dst.pixels.size(); ++i) {
              const int32_t x = (int32_t)(i % dst.pitch), y = (int32_t)(i / dst.pitch);
              const bool inside = x >= dx && x < dx + width && y >= dy && y < dy + height;
              ASSERT_EQ(out[0][i], out[f][i])
                  << FormName(kForms[f]) << " op " << (int)r.op << " format " << std::hex
                  << format << std::dec << " width " << width << " param " << param << " at ("
                  << x << ", " << y << ")";
              if (!inside) {
                ASSERT_EQ(out[0][i], dst.pixels[i]) << "wrote outside the rectangle";
              }
            }
          }
        }
      }
    }
  }
}

// The colour operations (vector forms only) against the plain additive and
// subtractive kernels with a source bitmap that holds the colour everywhere.
TEST(BlitKernels, ColourOperationsMatchPlainBlends) {
  std::mt19937 rng(77);
  for (int32_t format : {k565, k555}) {
    for (int32_t width : {1, 3, 4, 5, 10, 17, 24}) {
      RandomBitmap bmp(rng, width, 3, 3, 0, format == k555 ? 0x7FFF : 0xFFFF);
      for (int n = 0; n < 20; ++n) {
        static const uint16_t kFirst[] = {0, 0xFFFF, 0x0821, 0x8410};
        uint16_t colour = n < 4 ? kFirst[n] : (uint16_t)rng();
        if (format == k555) colour &= 0x7FFF;
        std::vector<uint16_t> fill((size_t)bmp.pitch * bmp.height, colour);
        const BlitOp pairs[2][2] = {{BlitOp::AddColor, BlitOp::Add},
                                    {BlitOp::SubColor, BlitOp::Sub}};
        for (const auto& p : pairs) {
          std::vector<uint16_t> plain = bmp.pixels;
          RunKernel(p[1], BlitForm::Plain, format, plain.data(), bmp.pitch, fill.data(), bmp.pitch,
              nullptr, width, bmp.height, 0);
          for (BlitForm form : kFastForms) {
            if (!Runs(form)) continue;
            std::vector<uint16_t> fast = bmp.pixels;
            RunKernel(p[0], form, format, fast.data(), bmp.pitch, nullptr, 0, nullptr, width,
                bmp.height, colour);
            ASSERT_EQ(fast, plain) << FormName(form) << " op " << (int)p[0] << " colour "
                                   << std::hex << colour;
          }
        }
      }
    }
  }
}

// Source pixels and plane values that between them reach every channel
// extreme, on a row of 35 pixels (8 quads and a tail of 3; 4 groups of eight
// and a tail of 3).
struct RangeRow {
  std::vector<uint16_t> src, dst;
  std::vector<uint8_t> alpha;
  RangeRow(std::mt19937& rng, uint16_t pixelMask) : src(35), dst(35), alpha(35) {
    static const uint16_t kSrc[] = {0x0000, 0xFFFF, 0x7FFF}, kDst[] = {0xFFFF, 0x0000, 0x8410};
    for (int i = 0; i < 35; ++i) {
      src[i] = i < 3 ? kSrc[i] : (uint16_t)rng();
      dst[i] = i < 3 ? kDst[i] : (uint16_t)rng();
      alpha[i] = (uint8_t)(i % 33);  // every plane value 0..32
      src[i] &= pixelMask;
      dst[i] &= pixelMask;
    }
  }
};

void ExpectFormsAgreeOver(BlitOp op, int32_t from, int32_t to) {
  for (int32_t format : {k565, k555}) {
    std::mt19937 rng(5);
    RangeRow row(rng, format == k555 ? 0x7FFF : 0xFFFF);
    for (int32_t param = from; param <= to; ++param) {
      std::vector<uint16_t> plain = row.dst;
      RunKernel(op, BlitForm::Plain, format, plain.data(), 35, row.src.data(), 35, row.alpha.data(), 35,
          1, param);
      for (BlitForm form : kFastForms) {
        if (!Runs(form)) continue;
        std::vector<uint16_t> fast = row.dst;
        RunKernel(op, form, format, fast.data(), 35, row.src.data(), 35, row.alpha.data(), 35, 1,
            param);
        ASSERT_EQ(plain, fast) << FormName(form) << " op " << (int)op << " format " << std::hex
                               << format << std::dec << " param " << param;
      }
    }
  }
}

// The ranges in which the forms are to give the same pixels: alpha 0..32,
// plane fades 0..65535 (16-bit lanes), additive fades 0..8191 (8 * fade in
// 16-bit lanes).
TEST(BlitKernels, FormsAgreeOverConstantAlphaRange) { ExpectFormsAgreeOver(BlitOp::Alpha, 0, 32); }
TEST(BlitKernels, FormsAgreeOverPlaneFadeRange) {
  ExpectFormsAgreeOver(BlitOp::AlphaPlane, 0, 65535);
}
TEST(BlitKernels, FormsAgreeOverAdditiveFadeRange) { ExpectFormsAgreeOver(BlitOp::Add, 0, 8191); }

// The constant-alpha result is floor((S a + D (32 - a)) / 32) per channel for
// every alpha, checked against that formula on every 565 channel pair.
TEST(BlitKernels, ConstantAlphaIsTheChannelFormula) {
  for (int32_t a = 0; a <= 32; ++a) {
    for (uint32_t s = 0; s < 64; ++s) {
      for (uint32_t d = 0; d < 64; ++d) {
        // s and d as green (6 bits) and, cut to 5 bits, as red and blue.
        const uint16_t sp = (uint16_t)((s >> 1) << 11 | s << 5 | (s >> 1));
        const uint16_t dp = (uint16_t)((d >> 1) << 11 | d << 5 | (d >> 1));
        const uint32_t r = ((s >> 1) * a + (d >> 1) * (32 - a)) / 32;
        const uint32_t g = (s * a + d * (32 - a)) / 32;
        const uint16_t want = (uint16_t)(r << 11 | g << 5 | r);
        if (sp == 0) continue;  // transparent
        for (BlitForm form : kForms) {
          if (!Runs(form)) continue;
          // one group of eight and a tail of 3 (a quad and a tail of 1)
          uint16_t out[11], in[11];
          std::fill(out, out + 11, dp);
          std::fill(in, in + 11, sp);
          RunKernel(BlitOp::Alpha, form, k565, out, 11, in, 11, nullptr, 11, 1, a);
          for (uint16_t o : out) ASSERT_EQ(o, want) << FormName(form) << " a " << a;
        }
      }
    }
  }
}

TEST(BlitKernels, EmptyJobsWriteNothing) {
  for (BlitForm form : kForms) {
    for (int op = 0; op < (int)BlitOp::Count; ++op) {
      BlitKernel k = FindFormKernel((BlitOp)op, form, k565);
      if (!k) continue;
      uint16_t dst[4] = {1, 2, 3, 4};
      const uint16_t src[4] = {9, 9, 9, 9};
      const uint8_t alpha[4] = {31, 31, 31, 31};
      k(BlitJob{dst, 4, src, 4, alpha, 0, 1}, 16);
      k(BlitJob{dst, 4, src, 4, alpha, 4, 0}, 16);
      EXPECT_EQ(dst[0], 1);
      EXPECT_EQ(dst[3], 4);
    }
  }
}

TEST(BlitKernels, FillSetsEveryPixel) {
  std::vector<uint16_t> p(25, 7);
  FillPixels16(p.data(), 24, 0xABCD);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(p[i], 0xABCD);
  EXPECT_EQ(p[24], 7);
}

// Short runs (padded stores at both ends) and long ones (the string store)
// from every alignment: exactly the run, nothing before or after it.
TEST(BlitKernels, FillRunsFromEveryAlignment) {
  std::vector<size_t> counts;
  for (size_t n = 0; n <= 80; ++n) counts.push_back(n);
  for (size_t n : {1023, 1024, 1025, 1026, 1027, 5000}) counts.push_back(n);
  for (size_t count : counts) {
    for (size_t start = 0; start < 8; ++start) {
      std::vector<uint16_t> p(count + 16, 0x5555);
      FillPixels16(p.data() + start, count, 0x1234);
      for (size_t i = 0; i < p.size(); ++i) {
        const bool inside = i >= start && i < start + count;
        ASSERT_EQ(p[i], inside ? 0x1234 : 0x5555)
            << "count " << count << " from " << start << " at " << i;
      }
    }
  }
}

// The MMX operations run the SSE2 kernels exactly when the processor has
// SSE2; the plain ones always run the plain kernels.
TEST(BlitKernels, MmxOperationsTakeTheProcessorsWidestForm) {
  const BlitForm widest = BlitSse2Available() ? BlitForm::Sse2 : BlitForm::Mmx;
  for (int32_t format : {k565, k555}) {
    for (int op = 0; op < (int)BlitOp::Count; ++op) {
      EXPECT_EQ(FindBlitKernel((BlitOp)op, BlitForm::Mmx, format),
                FindFormKernel((BlitOp)op, widest, format))
          << op;
      EXPECT_EQ(FindBlitKernel((BlitOp)op, BlitForm::Plain, format),
                FindFormKernel((BlitOp)op, BlitForm::Plain, format))
          << op;
    }
  }
  if (!BlitSse2Available()) {
    EXPECT_EQ(FindFormKernel(BlitOp::Copy, BlitForm::Sse2, k565), nullptr);
  }
}

// Bitmaps made of runs of 5 to 24 pixels, each run one kind: all transparent
// source (0), all plane 0, all plane 32, all plane 31, or random. Whole groups
// of eight then fall on the skipped and the copied paths, and groups that
// mix kinds on the arithmetic; every form must still agree with plain.
TEST(BlitKernels, FormsAgreeOnRunsOfOneKind) {
  std::mt19937 rng(4711);
  for (int32_t format : {k565, k555}) {
    const uint16_t mask = format == k555 ? 0x7FFF : 0xFFFF;
    for (int32_t width : {8, 16, 40, 67}) {
      const int32_t height = 4, pitch = width + 5;
      std::vector<uint16_t> src((size_t)pitch * height), dst(src.size());
      std::vector<uint8_t> alpha(src.size());
      for (size_t i = 0; i < src.size();) {
        const size_t run = 5 + rng() % 20;
        const uint32_t kind = rng() % 5;
        for (size_t k = 0; k < run && i < src.size(); ++k, ++i) {
          src[i] = kind == 0 ? 0 : (uint16_t)(rng() & mask);
          alpha[i] = kind == 1 ? 0 : kind == 2 ? 32 : kind == 3 ? 31 : (uint8_t)(rng() % 33);
          dst[i] = (uint16_t)(rng() & mask);
        }
      }
      const OpRange ops[] = {
          {BlitOp::Copy, {0}},          {BlitOp::CopyKey, {0}},
          {BlitOp::Alpha, {1, 16, 31}}, {BlitOp::AlphaNoKey, {0, 16, 32}},
          {BlitOp::AlphaPlane, {0, 1, 31, 32}}, {BlitOp::Add, {0, 3, 40}},
          {BlitOp::Sub, {0}},
      };
      // the destination one pixel in: the groups never align with the rows
      for (const OpRange& r : ops) {
        for (int32_t param : r.params) {
          std::vector<uint16_t> plain = dst;
          RunKernel(r.op, BlitForm::Plain, format, plain.data() + 1, pitch, src.data(), pitch,
              alpha.data(), width, height, param);
          for (BlitForm form : kFastForms) {
            if (!Runs(form)) continue;
            std::vector<uint16_t> fast = dst;
            RunKernel(r.op, form, format, fast.data() + 1, pitch, src.data(), pitch, alpha.data(),
                width, height, param);
            ASSERT_EQ(fast, plain) << FormName(form) << " op " << (int)r.op << " format "
                                   << std::hex << format << std::dec << " width " << width
                                   << " param " << param;
          }
        }
      }
    }
  }
}

// An unkeyed copy within one buffer moves each row as a memory block, the
// rows top to bottom, in every form: shifted right, left, down and up by a
// few pixels, and over contiguous rows.
TEST(BlitKernels, CopyWithinOneBuffer) {
  const int32_t pitch = 40, height = 12;
  std::vector<uint16_t> start((size_t)pitch * height);
  for (size_t i = 0; i < start.size(); ++i) start[i] = (uint16_t)(i * 7 + 1);
  struct Move {
    int32_t from, to, width, height, pitch;
  };
  const Move moves[] = {
      {0, 3, 33, 10, pitch},          {5, 0, 33, 10, pitch},
      {0, 2 * pitch, 40, 8, pitch},   {2 * pitch + 1, 1, 37, 9, pitch},
      {0, 5, 200, 2, 200},            {7, 0, 200, 2, 200},
  };
  for (const Move& m : moves) {
    std::vector<uint16_t> plain = start;
    RunKernel(BlitOp::Copy, BlitForm::Plain, k565, plain.data() + m.to, m.pitch, plain.data() + m.from,
        m.pitch, nullptr, m.width, m.height, 0);
    for (BlitForm form : kFastForms) {
      if (!Runs(form)) continue;
      std::vector<uint16_t> fast = start;
      RunKernel(BlitOp::Copy, form, k565, fast.data() + m.to, m.pitch, fast.data() + m.from, m.pitch,
          nullptr, m.width, m.height, 0);
      ASSERT_EQ(fast, plain) << FormName(form) << " from " << m.from << " to " << m.to;
    }
  }
  // worked by hand: one row of 6 moved right by 2 reads as memmove
  uint16_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  RunKernel(BlitOp::Copy, BlitForm::Mmx, k565, row + 2, 8, row, 8, nullptr, 6, 1, 0);
  const uint16_t want[8] = {1, 2, 1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(std::equal(row, row + 8, want));
}

}  // namespace
}  // namespace zelk
