// The pure helpers behind the message functions and Random, natively.
#include <gtest/gtest.h>

#include <stdarg.h>
#include <string.h>

#include <string>

#include "ZelkCore.h"
#include "core/text_format.h"
#include "core/utils.h"

namespace {

struct ScaleCase {
  int32_t r, n, expect;
};

// r * n / 32767, truncated toward zero, worked by hand.
const ScaleCase kScale[] = {
    {0, 10, 0},          {32767, 10, 10},  {32766, 10, 9},  // 327660 / 32767 = 9.9997
    {16384, 100, 50},                                       // 1638400 / 32767 = 50.0015
    {32767, -10, -10},   {1, -10, 0},                       // -10 / 32767 rounds toward zero
    {3277, -10, -1},                                        // -32770 / 32767 = -1.0001
    {32767, 0, 0},
    // Past 65538 the 32-bit product would wrap.
    {32767, 2147483647, 2147483647}, {16384, 2000000000, 1000030518},  // 32768e9 / 32767
    {32767, -2147483647 - 1, -2147483647 - 1},
};

TEST(ScaleRandom, WorkedCases) {
  for (const auto& c : kScale) EXPECT_EQ(c.expect, zelk::ScaleRandom(c.r, c.n)) << c.r << " " << c.n;
}

TEST(GameIsOverRect, HugeRectangleDoesNotWrap) {
  EXPECT_TRUE(gameIsOverRect(2147483640, 5, 2147483600, 0, 100, 10));
  EXPECT_FALSE(gameIsOverRect(5, 5, 2147483600, 0, 100, 10));
}

struct PrefixCase {
  const char* text;
  size_t limit, expect;
};

const PrefixCase kPrefix[] = {
    {"abc", 5, 3},
    {"abcdef", 4, 4},
    {"\xd6\xd0\xd6\xd0", 3, 2},   // the cut would split the second character
    {"a\xd6\xd0", 2, 1},          //
    {"a\xd6\xd0", 3, 3},          //
    {"\x80\x80\x80", 2, 2},       // 0x80 leads nothing
    {"\xd6\xd0\xd6", 3, 3},       // a text that fits is never cut
};

TEST(GbkPrefix, NeverEndsInsideACharacter) {
  for (const auto& c : kPrefix)
    EXPECT_EQ(c.expect, zelk::GbkPrefix(c.text, strlen(c.text), c.limit)) << c.text << " " << c.limit;
}

size_t Format(char* out, const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  size_t n = zelk::FormatBounded(out, fmt, a);
  va_end(a);
  return n;
}

TEST(FormatBounded, CutsAt255Bytes) {
  char out[zelk::kMaxMessage + 1];
  std::string big(1000, 'y');
  EXPECT_EQ(255u, Format(out, "%s", big.c_str()));
  EXPECT_EQ(std::string(255, 'y'), out);
  EXPECT_EQ(5u, Format(out, "%d-%s", 12, "ab"));
  EXPECT_STREQ("12-ab", out);
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\xd6\xd0";
  // "z" + 127 characters = 255 bytes exactly; without the z the 128th would split.
  EXPECT_EQ(255u, Format(out, "z%s", wide.c_str()));
  EXPECT_EQ(254u, Format(out, "%s", wide.c_str()));
}

TEST(JoinBounded, KeepsPrefixAndSuffixWhole) {
  char out[zelk::kMaxMessage + 1];
  std::string msg(300, 'm');
  EXPECT_EQ(255u, zelk::JoinBounded(out, "pre:", msg.c_str(), "<br>"));
  EXPECT_EQ("pre:" + std::string(247, 'm') + "<br>", std::string(out));
  EXPECT_EQ(4u, zelk::JoinBounded(out, "", "", "<br>"));
  EXPECT_STREQ("<br>", out);
}

}  // namespace
