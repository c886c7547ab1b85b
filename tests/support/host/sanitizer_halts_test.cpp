// The sanitizers stop the program at their first report, so undefined
// behaviour fails a test instead of printing a line that nothing reads.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <string.h>

namespace {

int Overflow(volatile int x) { return x + 1; }

TEST(SanitizersHalt, SignedOverflowEndsTheProgram) {
  EXPECT_DEATH(
      {
        volatile int y = Overflow(INT_MAX);
        (void)y;
        exit(0);  // only reached when the report was not fatal
      },
      "signed integer overflow");
}

TEST(SanitizersHalt, ReadPastABlockEndsTheProgram) {
  EXPECT_DEATH(
      {
        char* p = static_cast<char*>(malloc(8));
        memset(p, 0, 8);
        volatile char c = p[8];
        (void)c;
        free(p);
        exit(0);
      },
      "heap-buffer-overflow");
}

}  // namespace
