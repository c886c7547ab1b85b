// The blit operations of the display on real bitmaps: clipping and results
// of all twenty operations, their workers' contract, the fill and the colour
// blends, and what they refuse. Runs natively and under Wine through
// Zelk.dll.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::MakeBitmap16;
using zelk::test::MakeFilled16;
using zelk::test::Stored16;

namespace {

enum class Kind { Copy, Alpha, Plane, Add, Sub };

// (display, x, y, src, dst, source rectangle, parameter): the rectangle is
// ignored by the whole forms; the parameter is the key (0 or 1), the alpha
// or the fade, and ignored by the subtractive forms.
using Call = std::function<int(CDisplay&, int, int, iBitmapX*, iBitmapX*, RECT*, int)>;

struct Operation {
  const char* name;
  Kind kind;
  bool mmx;
  bool rect;
  Call call;
};

#define ZELK_RECT_OP(kind, mmx, name, ...)                                                   \
  {#name, kind, mmx, true, [](CDisplay& d, int x, int y, iBitmapX* s, iBitmapX* t, RECT* r, \
                              int p) { return d.name(x, y, s, t, r __VA_ARGS__); }}
#define ZELK_WHOLE_OP(kind, mmx, name, ...)                                                   \
  {#name, kind, mmx, false, [](CDisplay& d, int x, int y, iBitmapX* s, iBitmapX* t, RECT*,   \
                               int p) { return d.name(x, y, s, t __VA_ARGS__); }}

// Every blit operation in interface order: per kind the plain rectangle and
// whole forms, then their MMX twins, so the twin of entry i (i % 4 < 2) is
// entry i + 2.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      ZELK_RECT_OP(Kind::Copy, false, BltRect, , p != 0),
      ZELK_WHOLE_OP(Kind::Copy, false, Blt, , p != 0),
      ZELK_RECT_OP(Kind::Copy, true, BltMMXRect, , p != 0),
      ZELK_WHOLE_OP(Kind::Copy, true, BltMMX, , p != 0),
      ZELK_RECT_OP(Kind::Alpha, false, BltAlphaRect, , p),
      ZELK_WHOLE_OP(Kind::Alpha, false, BltAlpha, , p),
      ZELK_RECT_OP(Kind::Alpha, true, BltAlphaMMXRect, , p),
      ZELK_WHOLE_OP(Kind::Alpha, true, BltAlphaMMX, , p),
      ZELK_RECT_OP(Kind::Plane, false, BltAlphaChannelRect, , p),
      ZELK_WHOLE_OP(Kind::Plane, false, BltAlphaChannel, , p),
      ZELK_RECT_OP(Kind::Plane, true, BltAlphaChannelMMXRect, , p),
      ZELK_WHOLE_OP(Kind::Plane, true, BltAlphaChannelMMX, , p),
      ZELK_RECT_OP(Kind::Add, false, BltAddRect, , p),
      ZELK_WHOLE_OP(Kind::Add, false, BltAdd, , p),
      ZELK_RECT_OP(Kind::Add, true, BltAddMMXRect, , p),
      ZELK_WHOLE_OP(Kind::Add, true, BltAddMMX, , p),
      ZELK_RECT_OP(Kind::Sub, false, BltSubRect),
      ZELK_WHOLE_OP(Kind::Sub, false, BltSub),
      ZELK_RECT_OP(Kind::Sub, true, BltSubMMXRect),
      ZELK_WHOLE_OP(Kind::Sub, true, BltSubMMX),
  };
  return ops;
}

// The parameter that makes every kind change each pixel it draws: key on
// (the sources hold no 0), alpha 16, fade 0 (with a plane of 16).
int DefaultParam(Kind kind) { return kind == Kind::Alpha ? 16 : kind == Kind::Copy ? 1 : 0; }

// One destination pixel after a draw of source pixel `s` (plane 16) over
// 565 white-ish destination 0x8410 (red 16, green 32, blue 16), by kind:
//   copy: s; alpha 16 and plane 16: per channel (S + D) / 2 rounded down;
//   add: min(max, S + D); sub: max(0, D - S).
// The sources used are (x + 1) * 0x0841 (red x+1, green 2x+2, blue x+1).
constexpr uint16_t kDst = 0x8410;

uint16_t Expected(Kind kind, uint16_t s) {
  const int sr = s >> 11, sg = (s >> 5) & 63, sb = s & 31;
  const int dr = 16, dg = 32, db = 16;
  int r, g, b;
  switch (kind) {
    case Kind::Copy:
      return s;
    case Kind::Alpha:
    case Kind::Plane:
      r = (sr + dr) / 2, g = (sg + dg) / 2, b = (sb + db) / 2;
      break;
    case Kind::Add:
      r = std::min(31, sr + dr), g = std::min(63, sg + dg), b = std::min(31, sb + db);
      break;
    default:
      r = std::max(0, dr - sr), g = std::max(0, dg - sg), b = std::max(0, db - sb);
      break;
  }
  return (uint16_t)(r << 11 | g << 5 | b);
}

// A source whose pixel (x, y) is (x + y + 1) * 0x0841 and whose plane holds
// 16 everywhere.
CBitmapX* MakeSource(CDisplay& d, int32_t w, int32_t h) {
  std::vector<uint16_t> px;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) px.push_back((uint16_t)((x + y + 1) % 15 * 0x0841 + 0x0841));
  CBitmapX* b = MakeBitmap16(d, w, h, px, 0, true);
  std::fill(b->GetAlphaBuffer(), b->GetAlphaBuffer() + b->GetPitch() * h, (BYTE)16);
  return b;
}

uint16_t SourceAt(int32_t x, int32_t y) { return (uint16_t)((x + y + 1) % 15 * 0x0841 + 0x0841); }

struct ClipCase {
  const char* what;
  int32_t x, y;
  RECT source;  // for the rectangle forms; the whole forms use the whole source
  int result;
  // what must show: source column sl.. and row st.. at destination (dx, dy), w x h
  int32_t sl, st, dx, dy, w, h;
};

// A 10 x 10 source on a 20 x 20 destination.
const ClipCase kClipCases[] = {
    {"above and left", -3, -4, {0, 0, 10, 10}, 0, 3, 4, 0, 0, 7, 6},
    {"below and right", 15, 15, {0, 0, 10, 10}, 0, 0, 0, 15, 15, 5, 5},
    {"x at the width: nothing", 20, 0, {0, 0, 10, 10}, 0, 0, 0, 0, 0, 0, 0},
    {"x past the width", 21, 0, {0, 0, 10, 10}, -1, 0, 0, 0, 0, 0, 0},
    {"y at the height: nothing", 0, 20, {0, 0, 10, 10}, 0, 0, 0, 0, 0, 0, 0},
    {"y past the height", 0, 21, {0, 0, 10, 10}, -1, 0, 0, 0, 0, 0, 0},
    {"ends at x 0: nothing", -10, 0, {0, 0, 10, 10}, 0, 0, 0, 0, 0, 0, 0},
    {"ends at x -1", -11, 0, {0, 0, 10, 10}, -1, 0, 0, 0, 0, 0, 0},
    {"ends at y -1", 0, -11, {0, 0, 10, 10}, -1, 0, 0, 0, 0, 0, 0},
};

// Runs op and returns the destination; checks the result code.
std::vector<uint16_t> Draw(const Operation& op, int32_t format, int32_t x, int32_t y, RECT* r,
                           int expectResult, int32_t sw = 10, int32_t sh = 10) {
  CDisplay d(20, 20, format);
  CBitmapX* src = MakeSource(d, sw, sh);
  CBitmapX* dst = MakeFilled16(d, 20, 20, kDst);
  EXPECT_EQ(op.call(d, x, y, src, dst, r, DefaultParam(op.kind)), expectResult) << op.name;
  return Stored16(dst);
}

// The 20 x 20 destination holds op's result over source column sl.., row
// st.. in the w x h area at (dx, dy) and kDst everywhere else.
void ExpectDrawn(const std::vector<uint16_t>& got, const Operation& op, int32_t sl, int32_t st,
                 int32_t dx, int32_t dy, int32_t w, int32_t h, const char* what) {
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      const bool inside = x >= dx && x < dx + w && y >= dy && y < dy + h;
      const uint16_t want = inside ? Expected(op.kind, SourceAt(sl + x - dx, st + y - dy)) : kDst;
      ASSERT_EQ(got[y * 20 + x], want) << op.name << ", " << what << " at (" << x << ", " << y << ")";
    }
  }
}

TEST(BlitOperations, ClipAndDrawEveryOperation) {
  for (const Operation& op : Operations()) {
    for (const ClipCase& c : kClipCases) {
      RECT r = c.source;
      const std::vector<uint16_t> got = Draw(op, 0x565, c.x, c.y, &r, c.result);
      ExpectDrawn(got, op, c.sl, c.st, c.dx, c.dy, c.w, c.h, c.what);
    }
  }
}

// The rectangle forms: normalised in the caller's RECT, clamped to the
// source, and refused beyond it.
TEST(BlitOperations, SourceRectangles) {
  struct RectCase {
    const char* what;
    int32_t x, y;
    RECT given, after;
    int result;
    int32_t sl, st, dx, dy, w, h;
  };
  const RectCase cases[] = {
      // columns 2..5 of rows 1..7 at (0, 0)
      {"reversed", 0, 0, {6, 8, 2, 1}, {2, 1, 6, 8}, 0, 2, 1, 0, 0, 4, 7},
      // reaches left of and above the source: the whole 10 x 10 at (3, 4)
      {"beyond the source", 3, 4, {-5, -2, 12, 30}, {-5, -2, 12, 30}, 0, 0, 0, 3, 4, 10, 10},
      {"left edge past the source", 0, 0, {11, 0, 14, 4}, {11, 0, 14, 4}, -1, 0, 0, 0, 0, 0, 0},
      {"position refused first", 21, 0, {6, 8, 2, 1}, {6, 8, 2, 1}, -1, 0, 0, 0, 0, 0, 0},
  };
  for (const Operation& op : Operations()) {
    if (!op.rect) continue;
    for (const RectCase& c : cases) {
      RECT r = c.given;
      const std::vector<uint16_t> got = Draw(op, 0x565, c.x, c.y, &r, c.result);
      EXPECT_EQ(r.left, c.after.left) << op.name << ", " << c.what;
      EXPECT_EQ(r.top, c.after.top) << op.name << ", " << c.what;
      EXPECT_EQ(r.right, c.after.right) << op.name << ", " << c.what;
      EXPECT_EQ(r.bottom, c.after.bottom) << op.name << ", " << c.what;
      ExpectDrawn(got, op, c.sl, c.st, c.dx, c.dy, c.w, c.h, c.what);
    }
  }
}

// Each plain operation and its MMX twin give the same destination and result
// on both formats, at random places, with random rectangles and parameters,
// over random pixels and planes.
TEST(BlitOperations, PlainAndMmxTwinsAgree) {
  const std::vector<Operation>& ops = Operations();
  std::mt19937 rng(3);
  for (int32_t format : {0x565, 0x555}) {
    const uint16_t mask = format == 0x555 ? 0x7FFF : 0xFFFF;
    for (size_t i = 0; i < ops.size(); ++i) {
      if (i % 4 >= 2) continue;
      const Operation* twins[2] = {&ops[i], &ops[i + 2]};
      for (int n = 0; n < 40; ++n) {
        const int32_t sw = 1 + (int32_t)(rng() % 13), sh = 1 + (int32_t)(rng() % 6);
        std::vector<uint16_t> spx((size_t)sw * sh), dpx(23 * 9);
        for (uint16_t& p : spx) p = (uint16_t)((rng() & 3) ? rng() & mask : 0);
        for (uint16_t& p : dpx) p = (uint16_t)(rng() & mask);
        std::vector<BYTE> plane((size_t)(sw + zelk::test::PadFor(sw)) * sh);
        for (BYTE& a : plane) a = (BYTE)(rng() % 33);
        const int32_t x = (int32_t)(rng() % 30) - 8, y = (int32_t)(rng() % 14) - 4;
        const RECT given{(LONG)(rng() % 5) - 1, (LONG)(rng() % 3), (LONG)(rng() % 15),
                         (LONG)(rng() % 8)};
        const Kind kind = twins[0]->kind;
        const int param = kind == Kind::Copy    ? (int)(rng() & 1)
                          : kind == Kind::Alpha ? (int)(rng() % 33)
                                                : (int)(rng() % 40);
        std::vector<uint16_t> out[2];
        int results[2];
        RECT after[2];
        for (int f = 0; f < 2; ++f) {
          CDisplay d(23, 9, format);
          CBitmapX* src = MakeBitmap16(d, sw, sh, spx, 0, true);
          std::copy(plane.begin(), plane.end(), src->GetAlphaBuffer());
          CBitmapX* dst = MakeBitmap16(d, 23, 9, dpx);
          after[f] = given;
          results[f] = twins[f]->call(d, x, y, src, dst, &after[f], param);
          out[f] = Stored16(dst);
        }
        SCOPED_TRACE(std::string(twins[0]->name) + " / " + twins[1]->name + " format " +
                     std::to_string(format) + " param " + std::to_string(param));
        ASSERT_EQ(results[0], results[1]);
        ASSERT_EQ(out[0], out[1]);
        ASSERT_EQ(after[0].left, after[1].left);
        ASSERT_EQ(after[0].bottom, after[1].bottom);
      }
    }
  }
}

// A few results worked by hand through every form, on both formats: they
// show that each operation reaches its kernel with its parameter, its key
// and the display's format.
TEST(BlitOperations, HandWorkedResults) {
  struct Case {
    const char* what;
    Kind kind;
    int32_t format;
    uint16_t src, dst;
    BYTE plane;
    int param;
    uint16_t expected;
  };
  const Case cases[] = {
      {"keyed copy skips 0", Kind::Copy, 0x565, 0x0000, 0x1234, 0, 1, 0x1234},
      {"unkeyed copy writes 0", Kind::Copy, 0x565, 0x0000, 0x1234, 0, 0, 0x0000},
      // the constant-alpha operations always key out source 0
      {"alpha keeps source 0 out", Kind::Alpha, 0x565, 0x0000, 0x1234, 0, 16, 0x1234},
      {"565 alpha 31 white over black", Kind::Alpha, 0x565, 0xFFFF, 0x0000, 0, 31, 0xF7BE},
      {"555 alpha 16 white over black", Kind::Alpha, 0x555, 0x7FFF, 0x0000, 0, 16, 0x3DEF},
      // plane 31 over black: red 30, green 61, blue 30
      {"565 plane 31 white over black", Kind::Plane, 0x565, 0xFFFF, 0x0000, 31, 0, 0xF7BE},
      {"plane black is drawn", Kind::Plane, 0x565, 0x0000, 0xFFFF, 31, 0, 0x0020},
      {"plane 20 fade 4 red over blue", Kind::Plane, 0x565, 0xF800, 0x001F, 20, 4, 0x780F},
      {"plane fade above the plane", Kind::Plane, 0x565, 0xFFFF, 0x1234, 20, 21, 0x1234},
      {"555 plane 16", Kind::Plane, 0x555, 0x7FFF, 0x0000, 16, 0, 0x3DEF},
      {"565 add fade 15 white over black", Kind::Add, 0x565, 0xFFFF, 0x0000, 0, 15, 0x8430},
      {"555 add fade 31", Kind::Add, 0x555, 0x7FFF, 0x0000, 0, 31, 0x0000},
      {"555 add saturates", Kind::Add, 0x555, 0x4210, 0x4210, 0, 0, 0x7FFF},
      // 555 fade 10: red 20-10+5 = 15, green 30-10+0 = 20, blue max(0, 3-10)+7 = 7
      {"555 add fade 10", Kind::Add, 0x555, 20 << 10 | 30 << 5 | 3, 5 << 10 | 7, 0, 10,
       15 << 10 | 20 << 5 | 7},
      {"565 sub from white", Kind::Sub, 0x565, 0x0841, 0xFFFF, 0, 0, 0xF7BE},
      {"555 sub from white", Kind::Sub, 0x555, 0x0421, 0x7FFF, 0, 0, 0x7BDE},
  };
  for (const Operation& op : Operations()) {
    for (const Case& c : cases) {
      if (c.kind != op.kind) continue;
      CDisplay d(8, 8, c.format);
      // 7 wide: one quad and a tail of 3 in the MMX forms
      CBitmapX* src = MakeBitmap16(d, 7, 2, std::vector<uint16_t>(14, c.src), 0, true);
      std::fill(src->GetAlphaBuffer(), src->GetAlphaBuffer() + src->GetPitch() * 2, c.plane);
      CBitmapX* dst = MakeFilled16(d, 8, 8, c.dst);
      RECT r{0, 0, 7, 2};
      ASSERT_EQ(op.call(d, 1, 3, src, dst, &r, c.param), 0) << op.name;
      for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
          const bool inside = x >= 1 && y >= 3 && y < 5;
          ASSERT_EQ(dst->GetPixel(x, y), inside ? c.expected : c.dst)
              << op.name << ", " << c.what << " at (" << x << ", " << y << ")";
        }
    }
  }
}

// A black pixel keyed by SetColorKey becomes 1 and is drawn as 1; the key's
// pixels become 0 and are skipped.
TEST(BlitOperations, KeyedBitmapThroughTheCopy) {
  CDisplay d(4, 1, 0x565);
  CBitmapX* src = MakeBitmap16(d, 3, 1, {0x0000, 0xF81F, 0xFFFF});
  src->SetColorKey(0xF81F);
  for (bool mmx : {false, true}) {
    CBitmapX* dst = MakeFilled16(d, 4, 1, 0x1234);
    EXPECT_EQ(mmx ? d.BltMMX(0, 0, src, dst, true) : d.Blt(0, 0, src, dst, true), 0);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x0001);
    EXPECT_EQ(dst->GetPixel(1, 0), 0x1234);
    EXPECT_EQ(dst->GetPixel(2, 0), 0xFFFF);
  }
}

// What the blits cannot draw from or into: nothing is drawn and the result
// is -1. A bitmap with an alpha plane is a valid source and destination of
// every kind; only the alpha-plane blits need the plane.
TEST(BlitOperations, RefusedBitmaps) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* good = MakeSource(d, 4, 4);
  CBitmapX* noPlane = MakeFilled16(d, 4, 4, 0x0841);
  CBitmapX* eightBit = zelk::test::MakeBitmap8(d, 4, 4, std::vector<uint8_t>(16, 1), nullptr);
  CBitmapX* rle = MakeFilled16(d, 4, 4, 0x0841);
  rle->SetFormat(BFMT_RLE16);
  auto* animation = new CAnimation;  // holds no pixels of its own
  d.AddBitmap(animation);
  for (const Operation& op : Operations()) {
    CBitmapX* dst = MakeFilled16(d, 8, 8, kDst);
    const std::vector<uint16_t> before = Stored16(dst);
    RECT r{0, 0, 4, 4};
    const int p = DefaultParam(op.kind);
    EXPECT_EQ(op.call(d, 0, 0, nullptr, dst, &r, p), -1) << op.name;
    EXPECT_EQ(op.call(d, 0, 0, good, nullptr, &r, p), -1) << op.name;
    EXPECT_EQ(op.call(d, 0, 0, eightBit, dst, &r, p), -1) << op.name;
    EXPECT_EQ(op.call(d, 0, 0, rle, dst, &r, p), -1) << op.name;
    EXPECT_EQ(op.call(d, 0, 0, animation, dst, &r, p), -1) << op.name;
    EXPECT_EQ(op.call(d, 0, 0, good, eightBit, &r, p), -1) << op.name;
    if (op.rect) {
      EXPECT_EQ(op.call(d, 0, 0, good, dst, nullptr, p), -1) << op.name;
    }
    EXPECT_EQ(Stored16(dst), before) << op.name;
    EXPECT_EQ(op.call(d, 0, 0, noPlane, dst, &r, p), op.kind == Kind::Plane ? -1 : 0) << op.name;
    if (op.kind == Kind::Plane) {
      EXPECT_EQ(Stored16(dst), before) << op.name;
    }
    EXPECT_EQ(op.call(d, 0, 0, good, good, &r, p), 0) << op.name;  // a plane bitmap as destination
  }
}

// The workers draw exactly the rectangle they are given, at the place given;
// a rectangle that breaks their contract draws nothing.
TEST(BlitWorkers, ContractOfTheUnclippedWorkers) {
  using Worker = std::function<int(CDisplay&, int, int, iBitmapX*, iBitmapX*, RECT*)>;
  const Worker workers[] = {
      [](CDisplay& d, int x, int y, iBitmapX* s, iBitmapX* t, RECT* r) { return d.BltNoClip(x, y, s, t, r, true); },
      [](CDisplay& d, int x, int y, iBitmapX* s, iBitmapX* t, RECT* r) { return d.BltMMXNoClip(x, y, s, t, r, false); },
      [](CDisplay& d, int x, int y, iBitmapX* s, iBitmapX* t, RECT* r) { return d.BltAlphaNoClip(x, y, s, t, r, 32, true); },
      [](CDisplay& d, int x, int y, iBitmapX* s, iBitmapX* t, RECT* r) { return d.BltAlphaMMXNoClip(x, y, s, t, r, 32, true); },
  };
  for (const Worker& w : workers) {
    CDisplay d(20, 20, 0x565);
    CBitmapX* src = MakeSource(d, 10, 10);
    CBitmapX* dst = MakeFilled16(d, 20, 20, kDst);
    RECT clip{2, 3, 8, 5};  // 6 x 2 from (2, 3)
    ASSERT_EQ(w(d, 14, 18, src, dst, &clip), 0);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 20; ++x) {
        const bool inside = x >= 14 && y >= 18;
        ASSERT_EQ(dst->GetPixel(x, y), inside ? SourceAt(2 + x - 14, 3 + y - 18) : kDst) << x << ", " << y;
      }
    const std::vector<uint16_t> before = Stored16(dst);
    RECT empty{4, 4, 4, 9};
    EXPECT_EQ(w(d, 0, 0, src, dst, &empty), 0);
    RECT outside[] = {{2, 3, 8, 5}, {-1, 0, 3, 3}, {0, 0, 11, 3}, {5, 0, 4, 3}, {0, 0, 3, 11}};
    const int at[][2] = {{15, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(w(d, at[k][0], at[k][1], src, dst, &outside[k]), -1) << k;
    }
    EXPECT_EQ(w(d, -1, 0, src, dst, &clip), -1);
    EXPECT_EQ(Stored16(dst), before);
  }
}

// ---- fill and colour blends ------------------------------------------------

TEST(FillBitmap, EveryStoredPixelOfAPlainBitmap) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = MakeFilled16(d, 5, 3, 0x1111);  // pitch 8
  ASSERT_EQ(b->GetPitch(), 8);
  d.FillBitmap(b, 0x1ABCD);  // only the low 16 bits count
  EXPECT_EQ(Stored16(b), std::vector<uint16_t>(24, 0xABCD));

  CBitmapX* withPlane = MakeSource(d, 5, 3);
  const std::vector<uint16_t> before = Stored16(withPlane);
  d.FillBitmap(withPlane, 0xABCD);
  EXPECT_EQ(Stored16(withPlane), before);
  d.FillBitmap(nullptr, 1);
}

TEST(ColourBlends, AddAndSubtractAColour) {
  CDisplay d(16, 4, 0x565);
  // 10 wide, pitch 12: the 2 pad pixels of each row stay
  CBitmapX* b = MakeBitmap16(d, 10, 3, std::vector<uint16_t>(30, 0xF800), 0x5555);
  EXPECT_EQ(d.AddColor(b, 0x0821), 0);  // red 1, green 1, blue 1
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 12; ++x)
      ASSERT_EQ(Stored16(b)[y * 12 + x], x < 10 ? 0xF821 : 0x5555) << x << ", " << y;
  EXPECT_EQ(d.SubColor(b, 0xFFFF), 0);
  for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(Stored16(b)[12 + x], x < 10 ? 0 : 0x5555);

  CDisplay d555(16, 4, 0x555);
  CBitmapX* c = MakeFilled16(d555, 3, 1, 0x7FFF);
  EXPECT_EQ(d555.SubColor(c, 0x0421), 0);
  EXPECT_EQ(c->GetPixel(2, 0), 0x7BDE);
}

TEST(ColourBlends, SubColorRectChangesExactlyItsRectangle) {
  struct Case {
    const char* what;
    int x, y, w, h;
    int left, top, right, bottom;  // what changes
  };
  const Case cases[] = {
      {"width 5", 1, 1, 5, 2, 1, 1, 6, 3},
      {"width 3", 0, 0, 3, 1, 0, 0, 3, 1},
      {"width 7", 2, 0, 7, 4, 2, 0, 9, 4},
      {"past the bottom", 0, 3, 4, 10, 0, 3, 4, 6},
      // cut on the other three sides too
      {"left of the bitmap", -3, 1, 5, 1, 0, 1, 2, 2},
      {"above the bitmap", 1, -2, 2, 3, 1, 0, 3, 1},
      {"past the right edge", 8, 0, 5, 1, 8, 0, 10, 1},
      {"all round", -5, -5, 30, 30, 0, 0, 10, 6},
      {"below the bitmap", 0, 6, 4, 2, 0, 0, 0, 0},
      {"right of the bitmap", 10, 0, 4, 2, 0, 0, 0, 0},
      {"negative width", 4, 0, -2, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CDisplay d(16, 8, 0x565);
    CBitmapX* b = MakeBitmap16(d, 10, 6, std::vector<uint16_t>(60, 0xFFFF), 0x5555);
    EXPECT_EQ(d.SubColorRect(c.x, c.y, c.w, c.h, 0x0841, b), 0) << c.what;
    const std::vector<uint16_t> got = Stored16(b);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 12; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        ASSERT_EQ(got[y * 12 + x], inside ? 0xF7BE : x < 10 ? 0xFFFF : 0x5555)
            << c.what << " at (" << x << ", " << y << ")";
      }
  }
}

TEST(ColourBlends, RefusedBitmapsAndUnknownFormats) {
  CDisplay d(8, 8, 0x565);
  EXPECT_EQ(d.AddColor(nullptr, 1), -1);
  EXPECT_EQ(d.SubColor(nullptr, 1), -1);
  EXPECT_EQ(d.SubColorRect(0, 0, 1, 1, 1, nullptr), -1);
  CBitmapX* eightBit = zelk::test::MakeBitmap8(d, 4, 4, std::vector<uint8_t>(16, 1), nullptr);
  EXPECT_EQ(d.AddColor(eightBit, 1), -1);

  // A display whose format is neither 565 nor 555 changes nothing.
  CDisplay unknown(8, 8, 0);
  CBitmapX* b = MakeFilled16(unknown, 4, 4, 0x1234);
  const std::vector<uint16_t> before = Stored16(b);
  EXPECT_EQ(unknown.AddColor(b, 0x0821), 0);
  EXPECT_EQ(unknown.SubColor(b, 0x0821), 0);
  EXPECT_EQ(unknown.SubColorRect(0, 0, 4, 4, 0x0821, b), 0);
  EXPECT_EQ(Stored16(b), before);
}

// A source with a fresh plane (all 0) changes nothing in either form.
TEST(AlphaPlane, FreshPlaneDrawsNothing) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* src = MakeBitmap16(d, 6, 3, std::vector<uint16_t>(18, 0xFFFF), 0, true);
  CBitmapX* dst = MakeFilled16(d, 8, 8, 0x1234);
  EXPECT_EQ(d.BltAlphaChannel(1, 1, src, dst, 0), 0);
  EXPECT_EQ(d.BltAlphaChannelMMX(1, 1, src, dst, 0), 0);
  EXPECT_EQ(Stored16(dst), std::vector<uint16_t>(64, 0x1234));
}

}  // namespace
