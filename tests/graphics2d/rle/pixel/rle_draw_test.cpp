// The run-length walk on raw pixels: placements inside and across every
// edge, the pixel rules (copy, alpha, soft literal ends, palette colours),
// the bounds that end a draw on a stream that breaks them, clipped against
// unclipped drawing on random streams, and the MMX literal alpha against
// the plain form. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics2d/bitmap/pixel/rle_encoder.h"
#include "graphics2d/rle/pixel/rle_draw.h"

using zelk::rle::DrawRle;
using zelk::rle::DrawRleLiteralAlphaMmx;
using zelk::rle::RleJob;
using zelk::rle::RleRule;
using zelk::rle::RleStream;

namespace {

constexpr uint16_t kFill = 0x0F0F;   // what the destination holds before a draw
constexpr uint16_t kGuard = 0xBEEF;  // the rows above and below it, and its pads

// A destination of width x height pixels with pitch `pitch`, between two
// guard rows; its pads hold kGuard too.
struct Canvas {
  int32_t width, height, pitch;
  std::vector<uint16_t> px;
  Canvas(int32_t w, int32_t h, int32_t p = 0, uint16_t fill = kFill)
      : width(w), height(h), pitch(p ? p : w), px((size_t)pitch * (h + 2), kGuard) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) At(x, y) = fill;
  }
  uint16_t* Pixels() { return px.data() + pitch; }
  uint16_t& At(int32_t x, int32_t y) { return px[(size_t)(y + 1) * pitch + x]; }
  // True when no guard element changed.
  bool GuardsKept() const {
    for (size_t i = 0; i < px.size(); ++i) {
      const int64_t row = (int64_t)(i / pitch) - 1, col = (int64_t)(i % pitch);
      if ((row < 0 || row >= height || col >= width) && px[i] != kGuard) return false;
    }
    return true;
  }
};

template <typename T>
RleJob JobOf(const std::vector<T>& s, int32_t w, int32_t h, Canvas& c, int32_t x, int32_t y,
             const uint16_t* palette = nullptr) {
  return RleJob{s.data(), (int32_t)s.size(), w, h, c.Pixels(), c.width, c.height, c.pitch, x, y, palette};
}

// The worked sprite, 4 x 2: row 0 skip 1, literal 3 (A, B, C); row 1 run 4 (D).
constexpr uint16_t A = 0x1111, B = 0x2222, C = 0x3333, D = 0x4444;
const std::vector<uint16_t> kSprite = {0x0141, 0x0321, A, B, C, 0x0031, 0x0411, D, 0x0031};

void Draw16(const std::vector<uint16_t>& s, int32_t w, int32_t h, Canvas& c, int32_t x, int32_t y,
            bool clipped = true, RleStream stream = RleStream::Runs16, RleRule rule = RleRule::Copy,
            int32_t alpha = 32, int32_t format = 0x565) {
  DrawRle(JobOf(s, w, h, c, x, y), stream, rule, clipped, format, alpha);
}

struct Placed {
  int32_t x, y;
  std::vector<std::vector<int32_t>> set;  // {x, y, value}
};

TEST(RleDraw, WorkedSpriteInsideAndAcrossEachEdge) {
  const std::vector<Placed> cases = {
      {10, 20, {{11, 20, A}, {12, 20, B}, {13, 20, C}, {10, 21, D}, {11, 21, D}, {12, 21, D}, {13, 21, D}}},
      {-2, 20, {{0, 20, B}, {1, 20, C}, {0, 21, D}, {1, 21, D}}},
      {638, 20, {{639, 20, A}, {638, 21, D}, {639, 21, D}}},
      {10, -1, {{10, 0, D}, {11, 0, D}, {12, 0, D}, {13, 0, D}}},
      {637, 478, {{638, 478, A}, {639, 478, B}, {637, 479, D}, {638, 479, D}, {639, 479, D}}},
      {-4, 20, {}}, {640, 20, {}}, {10, -2, {}}, {10, 480, {}},
  };
  for (const Placed& p : cases) {
    for (bool clipped : {false, true}) {
      Canvas got(640, 480), want(640, 480);
      for (const auto& s : p.set) want.At(s[0], s[1]) = (uint16_t)s[2];
      Draw16(kSprite, 4, 2, got, p.x, p.y, clipped);
      EXPECT_TRUE(got.px == want.px) << p.x << "," << p.y << (clipped ? " clipped" : "");
    }
  }
}

TEST(RleDraw, RowsFollowTheDestinationPitch) {
  // Width 6, pitch 8: the sprite at (1, 3) starts its first row at element 3 * 8 + 1.
  Canvas c(6, 6, 8);
  Draw16(kSprite, 4, 2, c, 1, 3, false);
  const uint16_t* p = c.Pixels();
  EXPECT_EQ(kFill, p[3 * 8 + 1]);
  EXPECT_EQ(A, p[3 * 8 + 2]);
  EXPECT_EQ(C, p[3 * 8 + 4]);
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(D, p[4 * 8 + x]) << x;
  EXPECT_EQ(kFill, p[4 * 8 + 5]);
  EXPECT_TRUE(c.GuardsKept());
}

TEST(RleDraw, SpriteWiderThanTheDestinationStaysInItsRows) {
  // Three rows of run 10 (E) across a 6-wide destination of pitch 8.
  constexpr uint16_t E = 0x5555;
  const std::vector<uint16_t> s = {0x0A11, E, 0x0031, 0x0A11, E, 0x0031, 0x0A11, E, 0x0031};
  for (int32_t y : {-1, 0, 2}) {
    Canvas c(6, 4, 8);
    Draw16(s, 10, 3, c, -2, y);
    for (int32_t row = 0; row < 4; ++row)
      for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(row >= y && row < y + 3 ? E : kFill, c.At(x, row)) << x << "," << row;
    EXPECT_TRUE(c.GuardsKept()) << y;
  }
}

TEST(RleDraw, AlphaRule) {
  // a = 32 draws as the copy; a = 0 keeps the destination.
  for (bool clipped : {false, true}) {
    Canvas copy(16, 4), full(16, 4), none(16, 4);
    Draw16(kSprite, 4, 2, copy, 3, 1, clipped);
    Draw16(kSprite, 4, 2, full, 3, 1, clipped, RleStream::Runs16, RleRule::Alpha, 32);
    Draw16(kSprite, 4, 2, none, 3, 1, clipped, RleStream::Runs16, RleRule::Alpha, 0);
    EXPECT_TRUE(copy.px == full.px);
    EXPECT_TRUE(none.px == Canvas(16, 4).px);
  }
  // Half: per channel floor((s + d) / 2). 565 red 0xF800 over black -> red 15;
  // 555 red 0x7C00 -> 0x3C00; 565 0x8410 (16, 32, 16) over 0x0841 (1, 2, 1)
  // -> (8, 17, 8) = 0x4228.
  struct Case {
    int32_t format;
    uint16_t s, d, want;
  } cases[] = {{0x565, 0xF800, 0, 0x7800}, {0x555, 0x7C00, 0, 0x3C00}, {0x565, 0x8410, 0x0841, 0x4228}};
  for (const Case& k : cases) {
    for (RleStream stream : {RleStream::Runs16, RleStream::Literals16}) {
      // A run of 3 (runs only) or a literal of 5, over d.
      const std::vector<uint16_t> s = stream == RleStream::Runs16
                                          ? std::vector<uint16_t>{0x0311, k.s, 0x0031}
                                          : std::vector<uint16_t>{0x0521, k.s, k.s, k.s, k.s, k.s, 0x0031};
      const int32_t w = stream == RleStream::Runs16 ? 3 : 5;
      Canvas c(8, 1, 0, k.d);
      Draw16(s, w, 1, c, 0, 0, false, stream, RleRule::Alpha, 16, k.format);
      for (int32_t x = 0; x < w; ++x) EXPECT_EQ(k.want, c.At(x, 0)) << x;
      EXPECT_EQ(k.d, c.At(w, 0));
      Canvas m(8, 1, 0, k.d);
      if (stream == RleStream::Literals16) {
        DrawRleLiteralAlphaMmx(JobOf(s, w, 1, m, 0, 0), false, k.format, 16);
        EXPECT_TRUE(m.px == c.px) << "mmx";
      }
    }
  }
}

TEST(RleDraw, AlphaOutsideItsRangeIsHeldToIt) {
  Canvas high(8, 2), full(8, 2), low(8, 2);
  Draw16(kSprite, 4, 2, high, 0, 0, false, RleStream::Runs16, RleRule::Alpha, 1000);
  Draw16(kSprite, 4, 2, full, 0, 0, false, RleStream::Runs16, RleRule::Alpha, 32);
  Draw16(kSprite, 4, 2, low, 0, 0, false, RleStream::Runs16, RleRule::Alpha, -7);
  EXPECT_TRUE(high.px == full.px);
  EXPECT_TRUE(low.px == Canvas(8, 2).px);
}

TEST(RleDraw, LiteralFormatCopiesWithSoftEnds) {
  // White over black: half white is red 15, green 31, blue 15.
  struct Case {
    int32_t format;
    uint16_t white, half;
  } formats[] = {{0x565, 0xFFFF, 0x7BEF}, {0x555, 0x7FFF, 0x3DEF}};
  for (const Case& f : formats) {
    const uint16_t W = f.white, H = f.half;
    // Literal 5 then literal 2, one row of 7.
    const std::vector<uint16_t> s = {0x0521, W, W, W, W, W, 0x0221, W, W, 0x0031};
    struct Place {
      int32_t x;
      std::vector<uint16_t> want;  // columns 0..7
    } places[] = {
        {0, {H, W, W, W, H, H, H, 0}},
        {1, {0, H, W, W, W, H, H, H}},
        // Cut at the left: the cut end is copied like an inner pixel.
        {-1, {W, W, W, H, H, H, 0, 0}},
        {-4, {H, H, H, 0, 0, 0, 0, 0}},
        {-5, {H, H, 0, 0, 0, 0, 0, 0}},
        {-6, {H, 0, 0, 0, 0, 0, 0, 0}},
        // Cut at the right.
        {3, {0, 0, 0, H, W, W, W, H}},
    };
    for (const Place& p : places) {
      for (bool clipped : {false, true}) {
        Canvas c(8, 1, 0, 0);
        Draw16(s, 7, 1, c, p.x, 0, clipped, RleStream::Literals16, RleRule::Copy, 32, f.format);
        for (int32_t x = 0; x < 8; ++x)
          EXPECT_EQ(p.want[x], c.At(x, 0)) << f.format << " at " << p.x << " col " << x;
      }
    }
  }
}

TEST(RleDraw, StreamsThatEndTheDraw) {
  // One-row sprites of width 4 drawn at (0, 0) into an 8 x 3 destination,
  // unclipped and clipped: what each leaves in row 0 (row 1 must stay).
  struct Case {
    const char* what;
    std::vector<uint16_t> stream;
    int32_t height;
    std::vector<uint16_t> row0;
  } cases[] = {
      {"op 0x00 ends it", {0x0121, A, 0x0000, 0x0121, B, 0x0031}, 1, {A, kFill, kFill, kFill}},
      {"an unknown op", {0x0211, B, 0x0177, 0x0121, C, 0x0031}, 1, {B, B, kFill, kFill}},
      {"a run in a literal-only stream", {0x0121, A, 0x0111, B, 0x0031}, 1, {A, kFill, kFill, kFill}},
      {"a literal past the width", {0x0211, A, 0x0321, B, C, D, 0x0031}, 1, {A, A, kFill, kFill}},
      {"a run past the width", {0x0511, A, 0x0031}, 1, {kFill, kFill, kFill, kFill}},
      {"a skip past the width", {0x0541, 0x0111, A, 0x0031}, 1, {kFill, kFill, kFill, kFill}},
      {"a run without its pixel", {0x0121, B, 0x0211}, 1, {B, kFill, kFill, kFill}},
      {"a literal without its pixels", {0x0121, B, 0x0321, C, D}, 1, {B, kFill, kFill, kFill}},
      {"rows below the height", {0x0411, A, 0x0031, 0x0411, B, 0x0031}, 1, {A, A, A, A}},
  };
  for (const Case& k : cases) {
    const RleStream stream = std::string(k.what).find("literal-only") != std::string::npos
                                 ? RleStream::Literals16 : RleStream::Runs16;
    for (bool clipped : {false, true}) {
      Canvas c(8, 3);
      // (the literal format's copy softens literal ends: alpha 32 copies plainly)
      const RleRule rule = stream == RleStream::Literals16 ? RleRule::Alpha : RleRule::Copy;
      DrawRle(JobOf(k.stream, 4, k.height, c, 0, 0), stream, rule, clipped, 0x565, 32);
      for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(k.row0[x], c.At(x, 0)) << k.what << " col " << x;
      for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(kFill, c.At(x, 1)) << k.what << " row 1 col " << x;
      EXPECT_TRUE(c.GuardsKept()) << k.what;
    }
  }
  // A size of 0 or less draws nothing.
  for (int32_t size : {0, -1}) {
    Canvas c(8, 3);
    RleJob j = JobOf(kSprite, 4, 2, c, 0, 0);
    j.size = size;
    DrawRle(j, RleStream::Runs16, RleRule::Copy, false, 0x565, 32);
    EXPECT_TRUE(c.px == Canvas(8, 3).px);
  }
}

TEST(RleDraw, EightBitStreamsTakeThePaletteColours) {
  uint16_t palette[256] = {};
  palette[5] = 0x001F;
  palette[7] = 0xF800;
  // Width 5: run 2 of 5, literal 2 (7, 5), skip 1, row end.
  const std::vector<uint8_t> s = {0x11, 2, 5, 0x21, 2, 7, 5, 0x41, 1, 0x31, 0};
  Canvas c(8, 1);
  DrawRle(JobOf(s, 5, 1, c, 1, 0, palette), RleStream::Runs8, RleRule::Copy, false, 0x565, 32);
  const uint16_t want[8] = {kFill, 0x001F, 0x001F, 0xF800, 0x001F, kFill, kFill, kFill};
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(want[x], c.At(x, 0)) << x;
  // Alpha 16 of 0xF800 over black: 0x7800.
  Canvas b(8, 1, 0, 0);
  DrawRle(JobOf(s, 5, 1, b, 0, 0, palette), RleStream::Runs8, RleRule::Alpha, true, 0x565, 16);
  EXPECT_EQ(0x7800, b.At(2, 0));
  EXPECT_EQ(0x000F, b.At(0, 0));
  // No palette: nothing.
  Canvas n(8, 1);
  DrawRle(JobOf(s, 5, 1, n, 0, 0), RleStream::Runs8, RleRule::Copy, false, 0x565, 32);
  EXPECT_TRUE(n.px == Canvas(8, 1).px);
  // Bytes cut inside a record: a count, a run's index, a literal's indices.
  const std::vector<std::vector<uint8_t>> cut = {{0x11}, {0x11, 2}, {0x21, 2, 7}, {0x41}};
  for (const auto& part : cut) {
    Canvas t(8, 1);
    DrawRle(JobOf(part, 5, 1, t, 0, 0, palette), RleStream::Runs8, RleRule::Copy, false, 0x565, 32);
    EXPECT_TRUE(t.px == Canvas(8, 1).px) << part.size();
  }
}

// ---- random streams ----------------------------------------------------------

// A stream of mostly well-formed records of random counts, and now and then
// a record that breaks a bound or an unknown op.
template <typename T>
std::vector<T> RandomStream(std::mt19937& rng, int32_t width, int32_t height, bool literalOnly) {
  std::vector<T> s;
  auto head = [&](uint32_t op, uint32_t n) {
    if (sizeof(T) == 2) {
      s.push_back((T)(op | n << 8));
    } else {
      s.push_back((T)op);
      s.push_back((T)n);
    }
  };
  auto pixel = [&]() { return (T)(1 + rng() % (sizeof(T) == 2 ? 0xFFFE : 254)); };
  const int32_t rows = height + (int32_t)(rng() % 3) - 1;
  for (int32_t r = 0; r < rows; ++r) {
    int32_t c = 0;
    while (c < width) {
      int32_t n = 1 + (int32_t)(rng() % (uint32_t)(width - c));
      if (n > 255) n = 255;
      if (rng() % 40 == 0) n += 1 + rng() % 3;  // past the width
      const uint32_t kind = rng() % 3;
      if (kind == 0) {
        head(RLE_SKIP, (uint32_t)n);
      } else if (kind == 1 && !literalOnly) {
        head(RLE_RUN, (uint32_t)n);
        s.push_back(pixel());
      } else {
        head(RLE_LITERAL, (uint32_t)n);
        for (int32_t k = 0; k < n; ++k) s.push_back(pixel());
      }
      c += n;
      if (rng() % 200 == 0) head(0x77, 1);
    }
    head(RLE_END_ROW, 0);
  }
  if (rng() % 4 == 0 && !s.empty()) s.resize(rng() % s.size());  // cut short
  return s;
}

TEST(RleDraw, ClippedDrawsExactlyTheUnclippedDrawingCutToTheDestination) {
  std::mt19937 rng(7);
  uint16_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = (uint16_t)(i * 0x0101 + 3);
  struct Kind {
    RleStream stream;
    RleRule rule;
  } kinds[] = {{RleStream::Runs16, RleRule::Copy},     {RleStream::Runs16, RleRule::Alpha},
               {RleStream::Literals16, RleRule::Copy}, {RleStream::Literals16, RleRule::Alpha},
               {RleStream::Runs8, RleRule::Copy},      {RleStream::Runs8, RleRule::Alpha}};
  for (int round = 0; round < 300; ++round) {
    const Kind& k = kinds[round % 6];
    const int32_t w = 1 + (int32_t)(rng() % 20), h = 1 + (int32_t)(rng() % 20);
    const int32_t format = round % 2 ? 0x565 : 0x555, alpha = (int32_t)(rng() % 33);
    std::vector<uint16_t> s16;
    std::vector<uint8_t> s8;
    if (k.stream == RleStream::Runs8) {
      s8 = RandomStream<uint8_t>(rng, w, h, false);
    } else {
      s16 = RandomStream<uint16_t>(rng, w, h, k.stream == RleStream::Literals16);
    }
    auto job = [&](Canvas& c, int32_t x, int32_t y) {
      return k.stream == RleStream::Runs8 ? JobOf(s8, w, h, c, x, y, palette) : JobOf(s16, w, h, c, x, y);
    };
    // The whole drawing, unclipped, in the middle of a large destination.
    Canvas big(60, 60, 64, 0x1234);
    DrawRle(job(big, 20, 20), k.stream, k.rule, false, format, alpha);
    ASSERT_TRUE(big.GuardsKept());
    for (int place = 0; place < 6; ++place) {
      const int32_t x = (int32_t)(rng() % 40) - 25, y = (int32_t)(rng() % 36) - 25;
      Canvas small(12, 9, 13, 0x1234);
      DrawRle(job(small, x, y), k.stream, k.rule, true, format, alpha);
      ASSERT_TRUE(small.GuardsKept()) << round;
      for (int32_t sy = 0; sy < 9; ++sy) {
        for (int32_t sx = 0; sx < 12; ++sx) {
          const int32_t bx = 20 + sx - x, by = 20 + sy - y;
          const uint16_t want = bx >= 0 && bx < 60 && by >= 0 && by < 60 ? big.At(bx, by) : 0x1234;
          ASSERT_EQ(want, small.At(sx, sy)) << "round " << round << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(RleDraw, MmxLiteralAlphaGivesThePlainPixels) {
  std::mt19937 rng(11);
  for (int32_t format : {0x565, 0x555}) {
    for (int round = 0; round < 60; ++round) {
      // A keyed sprite of odd width, about half transparent, encoded literal-only.
      const int32_t w = 1 + 2 * (int32_t)(rng() % 40), h = 1 + (int32_t)(rng() % 12);
      std::vector<uint16_t> pixels((size_t)w * h);
      for (uint16_t& p : pixels) p = rng() % 2 ? 0 : (uint16_t)(1 + rng() % 0xFFFF);
      zelk::rle::Source src{pixels.data(), w, h, w, false, 0};
      const std::vector<uint16_t> s = zelk::rle::Encode16(src, false);
      const int32_t alpha = (int32_t)(rng() % 33);
      const int32_t x = (int32_t)(rng() % 120) - 30, y = (int32_t)(rng() % 30) - 10;
      for (bool clipped : {false, true}) {
        Canvas plain(100, 20, 101, 0), mmx(100, 20, 101, 0);
        std::mt19937 fill(round);
        for (size_t i = 0; i < plain.px.size(); ++i) {
          if (plain.px[i] != kGuard) plain.px[i] = mmx.px[i] = (uint16_t)fill();
        }
        DrawRle(JobOf(s, w, h, plain, x, y), RleStream::Literals16, RleRule::Alpha, clipped, format, alpha);
        DrawRleLiteralAlphaMmx(JobOf(s, w, h, mmx, x, y), clipped, format, alpha);
        ASSERT_TRUE(plain.px == mmx.px) << format << " round " << round << " width " << w;
        ASSERT_TRUE(mmx.GuardsKept());
      }
    }
  }
}

}  // namespace
