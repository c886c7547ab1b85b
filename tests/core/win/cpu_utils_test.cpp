// Processor facts, random numbers and rectangle tests, through Zelk.dll.
#include <gtest/gtest.h>

#include <cpuid.h>
#include <string.h>

#include "ZelkCore.h"

namespace {

TEST(Cpu, NameIsTheTwelveVendorBytes) {
  char* name = GetCPUName();
  ASSERT_EQ(12u, strlen(name));
  unsigned a, b, c, d;
  // Leaf 0 returns the vendor text in EBX, EDX and ECX, in that order, which is why b, d and c are
  // copied below.
  __cpuid(0, a, b, c, d);
  // The thirteenth byte stays zero and ends the text.
  char expect[13] = {0};
  memcpy(expect, &b, 4);
  memcpy(expect + 4, &d, 4);
  memcpy(expect + 8, &c, 4);
  EXPECT_STREQ(expect, name);
  EXPECT_EQ(name, GetCPUName()) << "the library owns one text";
}

TEST(Cpu, FeatureBitsAgreeWithCaps) {
  unsigned long caps = GetCPUCaps();
  // Bits 23 and 25 are the MMX and SSE flags of CPUID leaf 1 in EDX, and bit 4, tested below, is
  // the time-stamp counter.
  EXPECT_EQ(((caps >> 23) & 1) != 0, IsMMX());
  EXPECT_EQ(((caps >> 25) & 1) != 0, IsSIMD());
  // Every x86-64 machine that runs these tests has MMX, SSE and a time-stamp counter.
  EXPECT_TRUE(IsMMX());
  EXPECT_TRUE(IsSIMD());
  EXPECT_TRUE(caps & (1u << 4));
}

TEST(Cpu, SpeedIsMeasuredOverAboutASecond) {
  DWORD start = GetTickCount();
  int mhz = GetCPUSpeed();
  // The subtraction is unsigned, so it stays right even if the tick count wraps during the
  // measurement.
  DWORD took = GetTickCount() - start;
  EXPECT_GT(mhz, 100);
  EXPECT_LT(mhz, 10000);
  // The lower bound is a little under 1000 because the tick count advances in coarse steps. The
  // upper one leaves room for a busy machine.
  EXPECT_GE(took, 990u);
  EXPECT_LT(took, 3000u);
}

TEST(Random, StaysWithinItsRange) {
  EXPECT_EQ(0, Random(0));
  bool sawTop = false, sawZero = false;
  srand(12345);
  for (int i = 0; i < 200000; ++i) {
    long r = Random(10);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 10);
    sawTop |= r == 10;
    sawZero |= r == 0;
    // Truncation toward zero keeps negative ranges between -7 and 0.
    long neg = Random(-7);
    ASSERT_LE(neg, 0);
    ASSERT_GE(neg, -7);
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawTop);  // r = 32767 comes up about 6 times in 200000 draws
}

TEST(Random, LargeRangeDoesNotOverflow) {
  srand(1);
  for (int i = 0; i < 10000; ++i) {
    // Already 2 x 2000000000 is more than a signed 32-bit integer holds, so the product needs a
    // wider type.
    long r = Random(2000000000);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 2000000000);
  }
}

struct RectCase {
  int px, py;
  bool inside;
};

// The rectangle x 10, y 10, w 5, h 5: inside means 10 < px < 15 and 10 < py < 15.
const RectCase kRectCases[] = {
    {10, 12, false}, {15, 12, false}, {11, 12, true}, {14, 12, true}, {12, 10, false},
    {12, 15, false}, {12, 11, true},  {12, 14, true}, {9, 12, false}, {12, 16, false},
};

TEST(GameIsOverRect, AllFourFormsAgreeOnTheStrictInterior) {
  // A RECT holds edges and not sizes: right and bottom are 10 + 5 = 15, which matches the x, y, w,
  // h form.
  RECT r = {10, 10, 15, 15};
  for (const auto& c : kRectCases) {
    POINT p = {c.px, c.py};
    EXPECT_EQ(c.inside, gameIsOverRect(c.px, c.py, 10, 10, 5, 5)) << c.px << "," << c.py;
    EXPECT_EQ(c.inside, gameIsOverRect(&p, 10, 10, 5, 5)) << c.px << "," << c.py;
    EXPECT_EQ(c.inside, gameIsOverRect(c.px, c.py, &r)) << c.px << "," << c.py;
    EXPECT_EQ(c.inside, gameIsOverRect(&p, &r)) << c.px << "," << c.py;
  }
}

TEST(GameIsOverRect, WidthOneHoldsNoPoint) {
  RECT r = {0, 0, 1, 10};
  // No integer lies strictly between 0 and 1. The y of 5 is well inside, so the width alone
  // decides.
  for (int x = -1; x <= 2; ++x) {
    EXPECT_FALSE(gameIsOverRect(x, 5, 0, 0, 1, 10));
    EXPECT_FALSE(gameIsOverRect(x, 5, &r));
  }
}

}  // namespace
