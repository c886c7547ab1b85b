// CAnimation: playback in ticks forwards and backwards, SetFrame and
// SeekFrame, and the per-frame keying, trimming and encoding. Runs natively
// and under Wine through Zelk.dll.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::MakeBitmap16;
using zelk::test::MakeFilled16;
using zelk::test::Stored16;

namespace {

// Three frames A, B, C of widths 1, 2, 3, owned by the display; the
// animation too.
struct ThreeFrames : ::testing::Test {
  CDisplay d{64, 64, 0x565};
  CBitmapX* a = MakeFilled16(d, 1, 1, 0xA);
  CBitmapX* b = MakeFilled16(d, 2, 1, 0xB);
  CBitmapX* c = MakeFilled16(d, 3, 1, 0xC);
  CAnimation* anim = Build();

  CAnimation* Build() {
    auto* x = new CAnimation;
    d.AddBitmap(x);
    x->SetOwner(&d);
    x->AppendFrame(a, 1, 2);
    x->AppendFrame(b, 3, 4);
    x->AppendFrame(c, 5, 6);
    x->FirstFrame();
    return x;
  }
  iBitmapX* Now() { return anim->GetCurrentFrame(); }
};

TEST_F(ThreeFrames, ForwardsAndBackwardsWrap) {
  EXPECT_EQ(BTYPE_ANIMATION, anim->GetType());
  EXPECT_EQ(3, anim->GetFrameCount());
  EXPECT_EQ(a, Now());
  std::vector<iBitmapX*> seen;
  for (int i = 0; i < 3; ++i) {
    anim->NextFrame();
    seen.push_back(Now());
  }
  EXPECT_EQ((std::vector<iBitmapX*>{b, c, a}), seen);
  anim->PrevFrame();
  EXPECT_EQ(c, Now());
  anim->PrevFrame();
  EXPECT_EQ(b, Now());
}

TEST_F(ThreeFrames, TheCurrentFrameAnswersForTheAnimation) {
  anim->NextFrame();  // B
  EXPECT_EQ(2, anim->GetWidth());
  EXPECT_EQ(1, anim->GetHeight());
  EXPECT_EQ(0xB, anim->GetPixel(1, 0));
  EXPECT_EQ(3, anim->GetFrameOffsetX());
  EXPECT_EQ(4, anim->GetFrameOffsetY());
  // Its own bitmap fields stay empty.
  EXPECT_EQ(0, anim->GetPitch());
  EXPECT_EQ(nullptr, anim->GetBuffer());
  EXPECT_EQ(4, anim->GetCurrentFrame()->GetPitch());
  EXPECT_FALSE(anim->IsFirstFrame());
  EXPECT_FALSE(anim->IsEnd());
}

TEST_F(ThreeFrames, TicksPerFrame) {
  anim->SetDelay(3);
  anim->NextFrame();
  anim->NextFrame();
  EXPECT_EQ(a, Now());
  anim->NextFrame();
  EXPECT_EQ(b, Now());
  // FirstFrame keeps the tick count: after two ticks, one more moves.
  anim->NextFrame();
  anim->NextFrame();
  anim->FirstFrame();
  EXPECT_EQ(a, Now());
  anim->NextFrame();
  EXPECT_EQ(b, Now());
  // PrevFrame counts on the same ticks.
  anim->NextFrame();
  anim->NextFrame();
  anim->PrevFrame();
  EXPECT_EQ(a, Now());
  anim->SetFrameDelay(1);
  anim->NextFrame();
  EXPECT_EQ(b, Now());
}

TEST_F(ThreeFrames, TicksPerFrameZeroOrNegativeActAsOne) {
  for (int ticks : {0, -5}) {
    anim->FirstFrame();
    anim->SetDelay(ticks);
    anim->NextFrame();
    EXPECT_EQ(b, Now()) << ticks;
    anim->PrevFrame();
    EXPECT_EQ(a, Now()) << ticks;
  }
}

TEST_F(ThreeFrames, StoppedNothingMovesAndPlayTicksOnce) {
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
  anim->NextFrame();
  anim->PrevFrame();
  EXPECT_EQ(a, Now());
  anim->SetDelay(2);
  anim->NextFrame();
  EXPECT_EQ(0, anim->TickCount()) << "a stopped animation counts no ticks";
  anim->SetDelay(1);
  anim->SetFrame(2);
  EXPECT_EQ(a, Now());
  anim->Play();
  EXPECT_TRUE(anim->IsPlaying());
  EXPECT_EQ(b, Now());
}

TEST_F(ThreeFrames, SetFrame) {
  anim->NextFrame();  // B
  anim->SetFrame(4);  // beyond the three records: nothing, not even a rewind
  EXPECT_EQ(b, Now());
  anim->SetFrame(-1);
  EXPECT_EQ(b, Now());
  anim->SetFrame(2);
  EXPECT_EQ(c, Now());
  anim->SetFrame(3);
  EXPECT_EQ(a, Now());
  anim->SetFrame(0);
  EXPECT_EQ(a, Now());
}

TEST_F(ThreeFrames, SeekFrameWalksTheCycleOfPositions) {
  anim->Stop();
  anim->SeekFrame(1);
  EXPECT_EQ(b, Now());
  anim->SeekFrame(3);
  EXPECT_TRUE(anim->IsEnd());
  EXPECT_FALSE(anim->IsFirstFrame());
  // At the end position there is no frame to answer.
  EXPECT_EQ(nullptr, Now());
  EXPECT_EQ(0, anim->GetWidth());
  EXPECT_EQ(0, anim->GetHeight());
  EXPECT_EQ(0, anim->GetPixel(0, 0));
  EXPECT_EQ(0, anim->GetFrameOffsetX());
  EXPECT_EQ(0, anim->GetFrameOffsetY());
  anim->SeekFrame(4);
  EXPECT_EQ(a, Now());
  EXPECT_TRUE(anim->IsFirstFrame());
  anim->SeekFrame(-2);
  EXPECT_EQ(a, Now());
  anim->SeekFrame(6);  // two laps of four positions less two
  EXPECT_EQ(c, Now());
  anim->SeekFrame(INT_MAX);  // INT_MAX % 4 = 3: the end, without walking two billion steps
  EXPECT_TRUE(anim->IsEnd());
}

TEST(Animation, WithoutFramesOnlyTheEndPosition) {
  CDisplay d(8, 8, 0x565);
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->FirstFrame();
  EXPECT_TRUE(anim->IsEnd());
  EXPECT_TRUE(anim->IsFirstFrame());
  anim->NextFrame();
  anim->PrevFrame();
  anim->SeekFrame(5);
  anim->SetFrame(0);
  anim->Play();
  EXPECT_EQ(nullptr, anim->GetCurrentFrame());
  EXPECT_EQ(0, anim->GetFrameCount());
  anim->TrimToContent();
  anim->CompressRLE();
  anim->SetColorKey(3);
}

TEST_F(ThreeFrames, ColorKeyKeysEveryFrameNotTheAnimation) {
  CBitmapX* black = MakeBitmap16(d, 2, 1, {0, 0xF81F});
  anim->AppendFrame(black);
  anim->SetColorKey(0xF81F);
  EXPECT_EQ(0, anim->GetColorKey());
  EXPECT_EQ(1, black->GetPixel(0, 0));
  EXPECT_EQ(0, black->GetPixel(1, 0));
  anim->SetFramesColorKey(0xB);
  EXPECT_EQ(0, b->GetPixel(0, 0));
  EXPECT_EQ(0xA, a->GetPixel(0, 0));
}

TEST(Animation, TrimSetsOffsetsToTheContentOrigin) {
  CDisplay d(64, 64, 0x565);
  // A 50 x 40 frame with content from (12, 7) to (40, 30).
  std::vector<uint16_t> p(50 * 40, 0);
  p[7 * 50 + 12] = 0x1111;
  p[30 * 50 + 40] = 0x2222;
  CBitmapX* big = MakeBitmap16(d, 50, 40, p);
  CBitmapX* empty = MakeFilled16(d, 6, 6, 0);
  CBitmapX* encoded = MakeBitmap16(d, 4, 1, {0, 5, 5, 0});
  encoded->CompressRLE();
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->AppendFrame(big, 100, 100);  // replaced, not added to
  anim->AppendFrame(empty, 8, 9);
  anim->AppendFrame(encoded, 8, 9);
  anim->FirstFrame();
  anim->TrimToContent();
  EXPECT_EQ(29, big->GetWidth());
  EXPECT_EQ(24, big->GetHeight());
  EXPECT_EQ(0x1111, big->GetPixel(0, 0));
  EXPECT_EQ(0x2222, big->GetPixel(28, 23));
  EXPECT_EQ(12, anim->GetFrameOffsetX());
  EXPECT_EQ(7, anim->GetFrameOffsetY());
  // A frame without content is not cropped and keeps its own origin.
  anim->NextFrame();
  EXPECT_EQ(6, empty->GetWidth());
  EXPECT_EQ(0, anim->GetFrameOffsetX());
  EXPECT_EQ(0, anim->GetFrameOffsetY());
  // A frame that holds no 16-bit pixels keeps its offsets.
  anim->NextFrame();
  EXPECT_EQ(8, anim->GetFrameOffsetX());
  EXPECT_EQ(9, anim->GetFrameOffsetY());
  EXPECT_EQ(BFMT_RLE16, encoded->GetFormat());
}

TEST_F(ThreeFrames, EncodersEncodeEveryFrame) {
  anim->CompressRLE();
  for (CBitmapX* f : {a, b, c}) EXPECT_EQ(BFMT_RLE16, f->GetFormat());
  // a: one pixel 0xA: run 1 of 0xA, end of row
  EXPECT_EQ((std::vector<uint16_t>{0x0111, 0xA, 0x0031}), zelk::test::StreamWords(a));
  EXPECT_EQ(BFMT_BUFFER16, anim->GetFormat());
  CBitmapX* d2 = MakeFilled16(d, 3, 1, 0xD);
  auto* other = new CAnimation;
  d.AddBitmap(other);
  other->AppendFrame(d2);
  other->FirstFrame();
  other->CompressRLELiteral();
  EXPECT_EQ((std::vector<uint16_t>{0x0321, 0xD, 0xD, 0xD, 0x0031}), zelk::test::StreamWords(d2));
}

}  // namespace
