// The frame draws on a display in memory, natively and under Wine: each of
// the eight forwards to its own operation with the frame and the offset
// position and its extra arguments unchanged, asks the bitmap in the given
// order, and gives 0; and real drawings of plain bitmaps and animations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::MakeBitmap16;
using zelk::test::MakeFilled16;
using zelk::test::Stored16;

namespace {

// What one forwarded call received.
struct Call {
  std::string op;
  int x, y;
  iBitmapX* src;
  iBitmapX* dst;
  // The arguments after dst, in call order and widened to long, so that one comparison serves
  // operations with none, one or two of them. A RECT pointer is kept as a number, which tests that
  // the same rectangle arrives and not merely an equal one.
  std::vector<long> extra;
};

// A display whose forwarded operations only record their calls and report
// that nothing showed.
class RecordingDisplay : public CDisplay {
 public:
  RecordingDisplay() : CDisplay(64, 64, 0x565) {}
  std::vector<Call> calls;
  int Note(const char* op, int x, int y, iBitmapX* s, iBitmapX* d, std::vector<long> extra) {
    calls.push_back({op, x, y, s, d, extra});
    return -1;
  }
  // The rectangle as it is at the time of the call, beside its address: a
  // draw that shifted it for the call and put it back is caught.
  int BltMMXRect(int x, int y, iBitmapX* s, iBitmapX* d, RECT* r, bool key) override {
    return Note("BltMMXRect", x, y, s, d, {(long)(intptr_t)r, r->left, r->top, r->right, r->bottom, key});
  }
  int BltMMX(int x, int y, iBitmapX* s, iBitmapX* d, bool key) override { return Note("BltMMX", x, y, s, d, {key}); }
  int BltAlphaMMX(int x, int y, iBitmapX* s, iBitmapX* d, int a) override {
    return Note("BltAlphaMMX", x, y, s, d, {a});
  }
  int BltAlphaChannelMMX(int x, int y, iBitmapX* s, iBitmapX* d, int f) override {
    return Note("BltAlphaChannelMMX", x, y, s, d, {f});
  }
  int BltAddMMX(int x, int y, iBitmapX* s, iBitmapX* d, int f) override { return Note("BltAddMMX", x, y, s, d, {f}); }
  int BltSubMMX(int x, int y, iBitmapX* s, iBitmapX* d) override { return Note("BltSubMMX", x, y, s, d, {}); }
  int DrawRLE(int x, int y, iBitmapX* s, iBitmapX* d) override { return Note("DrawRLE", x, y, s, d, {}); }
  int DrawRLEAlpha(int x, int y, iBitmapX* s, iBitmapX* d, int a) override {
    return Note("DrawRLEAlpha", x, y, s, d, {a});
  }
};

// An animation that records what is asked of it.
class WatchedAnimation : public CAnimation {
 public:
  std::vector<std::string> asked;
  // The answer GetType gives. It can be changed between draws, so one object with real frames and
  // offsets can pose as an animation or as a plain bitmap.
  int type = BTYPE_ANIMATION;
  int GetType() override {
    asked.push_back("type");
    return type;
  }
  // Notes the question first and then lets CAnimation answer, so the draw works with the real
  // frame while the order is being watched. The two offset methods do the same.
  iBitmapX* GetCurrentFrame() override {
    asked.push_back("frame");
    return CAnimation::GetCurrentFrame();
  }
  int GetFrameOffsetX() override {
    asked.push_back("offsetX");
    return CAnimation::GetFrameOffsetX();
  }
  int GetFrameOffsetY() override {
    asked.push_back("offsetY");
    return CAnimation::GetFrameOffsetY();
  }
};

struct FrameDraw {
  const char* forwarded;
  std::vector<long> extra;  // what the forwarded operation must receive after dst
  // A plain function pointer, so the lambdas in the table may capture nothing. Their extra
  // arguments are therefore written out in the lambda and again in `extra`, and the two must be
  // kept equal.
  int (*call)(iDisplay&, int, int, iBitmapX*, iBitmapX*);
};

// The source rectangle of DrawFrameMMXRect, in the frame's coordinates.
RECT gRect = {1, 2, 3, 4};

const std::vector<FrameDraw>& FrameDraws() {
  static const std::vector<FrameDraw> all = {
      {"BltMMXRect", {(long)(intptr_t)&gRect, 1, 2, 3, 4, 1},
       [](iDisplay& d, int x, int y, iBitmapX* b, iBitmapX* t) { return d.DrawFrameMMXRect(x, y, b, t, &gRect, true); }},
      {"BltMMX", {0}, [](iDisplay& d, int x, int y, iBitmapX* b, iBitmapX* t) { return d.DrawFrameMMX(x, y, b, t, false); }},
      {"BltAlphaMMX", {33},
       [](iDisplay& d, int x, int y, iBitmapX* b, iBitmapX* t) { return d.DrawFrameAlphaMMX(x, y, b, t, 33); }},
      {"BltAlphaChannelMMX", {-70000},
       [](iDisplay& d, int x, int y, iBitmapX* b, iBitmapX* t) { return d.DrawFrameAlphaChannelMMX(x, y, b, t, -70000); }},
      {"BltAddMMX", {0x12345678},
       [](iDisplay& d, int x, int y, iBitmapX* b, iBitmapX* t) { return d.DrawFrameAddMMX(x, y, b, t, 0x12345678); }},
      {"BltSubMMX", {}, [](iDisplay& d, int x, int y, iBitmapX* b, iBitmapX* t) { return d.DrawFrameSubMMX(x, y, b, t); }},
      {"DrawRLE", {}, [](iDisplay& d, int x, int y, iBitmapX* b, iBitmapX* t) { return d.DrawFrameRLE(x, y, b, t); }},
      {"DrawRLEAlpha", {7},
       [](iDisplay& d, int x, int y, iBitmapX* b, iBitmapX* t) { return d.DrawFrameRLEAlpha(x, y, b, t, 7); }},
  };
  return all;
}

TEST(FrameDraws, EachForwardsToItsOperationAtTheFrameOffset) {
  RecordingDisplay d;
  iBitmapX* plain = MakeFilled16(d, 4, 4, 1);
  iBitmapX* f0 = MakeFilled16(d, 4, 4, 2);
  iBitmapX* f1 = MakeFilled16(d, 4, 4, 3);
  iBitmapX* dst = MakeFilled16(d, 8, 8, 0);
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->AppendFrame(f0, 5, 3);
  anim->AppendFrame(f1, -2, 0);
  anim->FirstFrame();
  for (const FrameDraw& f : FrameDraws()) {
    d.calls.clear();
    EXPECT_EQ(0, f.call(d, 10, 20, plain, dst)) << f.forwarded;  // though the operation gave -1
    EXPECT_EQ(0, f.call(d, 100, 100, anim, dst));
    anim->NextFrame();
    EXPECT_EQ(0, f.call(d, 100, 100, anim, dst));
    EXPECT_EQ(0, f.call(d, 100, 100, anim, dst));  // not advanced by the draw
    anim->FirstFrame();
    ASSERT_EQ(4u, d.calls.size()) << f.forwarded;
    const int want[4][2] = {{10, 20}, {105, 103}, {98, 100}, {98, 100}};
    iBitmapX* src[4] = {plain, f0, f1, f1};
    for (int i = 0; i < 4; ++i) {
      const Call& c = d.calls[i];
      EXPECT_EQ(f.forwarded, c.op);
      EXPECT_EQ(want[i][0], c.x) << f.forwarded << " " << i;
      EXPECT_EQ(want[i][1], c.y) << f.forwarded << " " << i;
      EXPECT_EQ(src[i], c.src) << f.forwarded << " " << i;
      EXPECT_EQ(dst, c.dst);
      EXPECT_EQ(f.extra, c.extra) << f.forwarded;
    }
  }
  // Nor is it left changed after the calls.
  EXPECT_EQ(1, gRect.left);
  EXPECT_EQ(2, gRect.top);
  EXPECT_EQ(3, gRect.right);
  EXPECT_EQ(4, gRect.bottom);
}

// Four sources that yield nothing to draw: an animation without frames, one past its last frame, a
// bitmap of another type, and null. The result is 0 here too, so only the empty call list shows
// that nothing was forwarded.
TEST(FrameDraws, NothingIsDrawnWithoutASource) {
  RecordingDisplay d;
  iBitmapX* dst = MakeFilled16(d, 8, 8, 0);
  auto* empty = new CAnimation;
  d.AddBitmap(empty);
  auto* ended = new CAnimation;
  d.AddBitmap(ended);
  ended->AppendFrame(MakeFilled16(d, 2, 2, 1), 0, 0);
  ended->SeekFrame(1);  // the end position: no current frame
  ASSERT_TRUE(ended->IsEnd());
  iBitmapX* other = MakeFilled16(d, 2, 2, 1);
  other->SetType(0x300);
  for (const FrameDraw& f : FrameDraws()) {
    for (iBitmapX* b : {static_cast<iBitmapX*>(empty), static_cast<iBitmapX*>(ended), other,
                        static_cast<iBitmapX*>(nullptr)}) {
      EXPECT_EQ(0, f.call(d, 1, 1, b, dst)) << f.forwarded;
    }
  }
  // The list is not cleared between draws, so a single forwarded call among the 8 * 4 would show
  // here.
  EXPECT_TRUE(d.calls.empty());
}

TEST(FrameDraws, AskTheBitmapInOrder) {
  RecordingDisplay d;
  iBitmapX* dst = MakeFilled16(d, 8, 8, 0);
  auto* anim = new WatchedAnimation;
  d.AddBitmap(anim);
  anim->AppendFrame(MakeFilled16(d, 2, 2, 1), 4, 6);
  anim->FirstFrame();
  d.DrawFrameMMX(0, 0, anim, dst, true);
  // An animation is asked for its type twice, while a plain answer below is settled by one
  // question. The vertical offset is asked before the horizontal one. The inner parentheses keep
  // the macro from splitting the list at its commas.
  EXPECT_EQ((std::vector<std::string>{"type", "type", "frame", "offsetY", "offsetX"}), anim->asked);
  anim->asked.clear();
  anim->type = BTYPE_BITMAP;  // answers as a plain bitmap: drawn as itself
  d.DrawFrameRLE(0, 0, anim, dst);
  // No "frame" here: a plain bitmap is its own source, so the current frame is not looked up.
  EXPECT_EQ((std::vector<std::string>{"type", "offsetY", "offsetX"}), anim->asked);
  ASSERT_EQ(2u, d.calls.size());
  EXPECT_EQ(anim, d.calls[1].src);
  EXPECT_EQ(4, d.calls[1].x);  // its offsets are still asked and added
  EXPECT_EQ(6, d.calls[1].y);
}

// ---- real drawings ------------------------------------------------------------------

TEST(FrameDraws, APlainBitmapIsDrawnAsTheBlitDrawsIt) {
  CDisplay d(64, 64, 0x565);
  std::vector<uint16_t> px(6 * 5);
  // Every fourth pixel is 0, which gives the keyed draw holes to leave. The largest product,
  // 0x0841 * 29 = 61277, still fits in 16 bits, so no other pixel becomes 0 by wrapping.
  for (size_t i = 0; i < px.size(); ++i) px[i] = i % 4 ? (uint16_t)(0x0841 * i) : 0;
  iBitmapX* sprite = MakeBitmap16(d, 6, 5, px);
  // Two equal targets, one for the frame draw and one for the direct blit, so the blit itself
  // supplies the expected pixels.
  iBitmapX* a = MakeFilled16(d, 40, 40, 0x1234);
  iBitmapX* b = MakeFilled16(d, 40, 40, 0x1234);
  EXPECT_EQ(0, d.DrawFrameMMX(10, 20, sprite, a, true));
  d.BltMMX(10, 20, sprite, b, true);
  EXPECT_EQ(Stored16(b), Stored16(a));
  // Wholly outside: the blit reports -1, the frame draw 0.
  EXPECT_EQ(-1, d.BltMMX(50, 50, sprite, b, true));
  EXPECT_EQ(0, d.DrawFrameMMX(50, 50, sprite, a, true));
  EXPECT_EQ(Stored16(b), Stored16(a));
}

TEST(FrameDraws, AnAnimationFrameIsDrawnAtItsOffset) {
  CDisplay d(64, 64, 0x565);
  iBitmapX* f0 = MakeFilled16(d, 3, 2, 0x1111);
  iBitmapX* f1 = MakeFilled16(d, 2, 2, 0x2222);
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->AppendFrame(f0, 5, 3);
  anim->AppendFrame(f1, 0, 0);
  anim->FirstFrame();
  iBitmapX* dst = MakeFilled16(d, 128, 128, 0);
  d.DrawFrameMMX(100, 100, anim, dst, false);
  EXPECT_EQ(0x1111, dst->GetPixel(105, 103));
  EXPECT_EQ(0x1111, dst->GetPixel(107, 104));
  EXPECT_EQ(0, dst->GetPixel(104, 103));
  EXPECT_EQ(0, dst->GetPixel(100, 100));
  anim->NextFrame();
  d.DrawFrameMMX(100, 100, anim, dst, false);
  EXPECT_EQ(0x2222, dst->GetPixel(100, 100));
  EXPECT_EQ(0x2222, dst->GetPixel(101, 101));
}

// Frame pixel (x, y) of the rectangle draws: a value that names its place.
uint16_t Placed(int x, int y) { return static_cast<uint16_t>(0x0100 + 0x10 * y + x); }

// The source rectangle of DrawFrameMMXRect picks pixels of the frame in the
// frame's own coordinates, while the position moves by the frame's offset;
// what it draws is what BltMMXRect draws of the frame at the moved position.
TEST(FrameDraws, TheRectangleIsTheFramesOwnAndOnlyThePositionMoves) {
  CDisplay d(64, 64, 0x565);
  std::vector<uint16_t> px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) px.push_back(Placed(x, y));
  iBitmapX* frame = MakeBitmap16(d, 8, 4, px);
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->AppendFrame(MakeFilled16(d, 2, 2, 0x2222), 0, 0);
  anim->AppendFrame(frame, 5, 3);
  anim->SeekFrame(1);
  ASSERT_EQ(frame, anim->GetCurrentFrame());

  struct Case {
    int x, y;
    RECT rect;           // given to the draw
    RECT normalised;     // what the caller's rectangle holds afterwards
    int dx, dy;          // where the first pixel drawn lands
    int sx, sy, w, h;    // the frame pixels drawn
  };
  const Case cases[] = {
      // At (100, 100) + (5, 3): columns 1..6 of rows 1..2, a quad and a tail of 2.
      {100, 100, {1, 1, 7, 3}, {1, 1, 7, 3}, 105, 103, 1, 1, 6, 2},
      // A reversed rectangle: the blit normalises the caller's own RECT.
      {100, 100, {7, 3, 1, 1}, {1, 1, 7, 3}, 105, 103, 1, 1, 6, 2},
      // At (-6, -4) + (5, 3) = (-1, -1): one column and one row fall off the
      // top left, so columns 2..3 of rows 1..2 land at (0, 0).
      {-6, -4, {1, 0, 4, 3}, {1, 0, 4, 3}, 0, 0, 2, 1, 2, 2},
      // The whole frame at the bottom right: cut to 3 x 1 by the destination.
      {120, 124, {0, 0, 8, 4}, {0, 0, 8, 4}, 125, 127, 0, 0, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    iBitmapX* drawn = MakeFilled16(d, 128, 128, 0x7777);
    RECT r = c.rect;
    EXPECT_EQ(0, d.DrawFrameMMXRect(c.x, c.y, anim, drawn, &r, false));
    EXPECT_EQ(c.normalised.left, r.left);
    EXPECT_EQ(c.normalised.top, r.top);
    EXPECT_EQ(c.normalised.right, r.right);
    EXPECT_EQ(c.normalised.bottom, r.bottom);
    std::vector<uint16_t> want(128 * 128, 0x7777);
    for (int j = 0; j < c.h; ++j)
      for (int i = 0; i < c.w; ++i) want[(c.dy + j) * 128 + c.dx + i] = Placed(c.sx + i, c.sy + j);
    EXPECT_EQ(want, Stored16(drawn));
    // The blit itself, of the frame at the moved position.
    iBitmapX* blitted = MakeFilled16(d, 128, 128, 0x7777);
    RECT b = c.rect;
    d.BltMMXRect(c.x + 5, c.y + 3, frame, blitted, &b, false);
    EXPECT_EQ(Stored16(blitted), Stored16(drawn));
  }
  // The draw left the animation where it was.
  EXPECT_EQ(frame, anim->GetCurrentFrame());
}

TEST(FrameDraws, RunLengthFramesOfAnAnimation) {
  CDisplay d(64, 64, 0x565);
  iBitmapX* frame = d.CreateRLEBitmap(2, 1, 3, BFMT_RLE16);
  const uint16_t s[3] = {0x0211, 0xF800, 0x0031};
  memcpy(frame->GetBuffer(), s, sizeof s);
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->AppendFrame(frame, -1, 2);
  anim->FirstFrame();
  iBitmapX* dst = MakeFilled16(d, 4, 4, 0);
  // The frame starts at x = 0 - 1 = -1 and y = 0 + 2 = 2, so its first pixel is cut off and its
  // second lands on (0, 2).
  EXPECT_EQ(0, d.DrawFrameRLE(0, 0, anim, dst));  // across the left edge
  EXPECT_EQ(0xF800, dst->GetPixel(0, 2));
  EXPECT_EQ(0, dst->GetPixel(1, 2));
  // From x = 2 - 1 = 1 both pixels show. At 16 of 32 the red 31 over black becomes 15.5, cut to
  // 15, and 15 << 11 is 0x7800.
  EXPECT_EQ(0, d.DrawFrameRLEAlpha(2, 0, anim, dst, 16));
  EXPECT_EQ(0x7800, dst->GetPixel(1, 2));
  EXPECT_EQ(0x7800, dst->GetPixel(2, 2));
}

}  // namespace
