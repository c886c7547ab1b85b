// The structured-exception guard that the packet coder's calls and the
// screen copy into the back buffer run under: an access violation or a
// throw ends the call, not the process.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "core/win/guarded_call.h"
#include "graphics2d/display/pixel/screen_copy.h"

namespace {

void Returns(void* p) { *static_cast<int*>(p) = 42; }
void WritesThroughNull(void* p) { *static_cast<volatile int*>(p) = 1; }
void Throws(void*) { throw std::runtime_error("thrown"); }

TEST(GuardedCall, ReturnsWhetherTheCallEndedNormally) {
  int out = 0;
  EXPECT_TRUE(zelk::CallGuarded(Returns, &out));
  EXPECT_EQ(out, 42);
  EXPECT_FALSE(zelk::CallGuarded(WritesThroughNull, nullptr));
  EXPECT_FALSE(zelk::CallGuarded(Throws, nullptr));
  // The guard is gone after each call: the next one runs as usual.
  out = 0;
  EXPECT_TRUE(zelk::CallGuarded(Returns, &out));
  EXPECT_EQ(out, 42);
}

struct Copy {
  zelk::CopyBlock block;
  static void Run(void* p) { zelk::CopyRows16MMX(static_cast<Copy*>(p)->block); }
};

TEST(GuardedCall, AnMmxCopyOntoMemoryThatVanishedEndsTheCopyOnly) {
  // The back buffer as a page that can no longer be written.
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READONLY);
  ASSERT_NE(page, nullptr);
  uint16_t src[64] = {};
  Copy copy;
  copy.block.src = src;
  copy.block.srcPitch = 64;
  copy.block.dst = static_cast<uint8_t*>(page);
  copy.block.dstPitch = 128;
  copy.block.columns = 64;
  copy.block.rows = 1;
  EXPECT_FALSE(zelk::CallGuarded(&Copy::Run, &copy));
  __asm__ __volatile__("emms");
  // Floating point works again after the MMX state is left.
  volatile double x = 1.5;
  EXPECT_EQ(x * 2, 3.0);
  VirtualFree(page, 0, MEM_RELEASE);
}

}  // namespace
