// The bitmap factory with sizes a 32-bit process cannot hold, under Wine:
// a null bitmap, nothing left in the display's list, and the process goes on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ZelkGraphics.h"
#include "graphics2d/display/display.h"
#include "tests/core/image_files.h"
#include "tests/support/expected_reports.h"
#include "tests/support/win/test_support.h"

using namespace zelk::test;

namespace {

TEST(HugeImages, BitmapsTooLargeForTheProcessAreNullAndUnlisted) {
  CDisplay display(640, 480, 0x565);
  // 30000 x 30000: 1.8 GB of pixels, within the layout's 2^31 bytes.
  EXPECT_EQ(display.CreateBitmap(30000, 30000, false), nullptr);
  EXPECT_EQ(display.CreateBitmapUncleared(30000, 30000, true), nullptr);
  EXPECT_TRUE(display.OwnedBitmaps().empty());
  iBitmapX* fine = display.CreateBitmap(64, 64, true);
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(display.OwnedBitmaps().size(), 1u);
}

TEST(HugeImages, LoadTgaOfAHugeRunLengthFileIsNullOrWhole) {
  ScopedTempDir dir;
  CDisplay display(640, 480, 0x565);
  // 20000 x 20000 cannot be decoded here at all; 12000 x 12000 (576 MB
  // decoded, then 432 MB of bitmap) may or may not fit beside it.
  ASSERT_TRUE(WriteFileBytes("huge.tga", RunLengthTga(20000, 20000)));
  EXPECT_EQ(display.LoadTGA(const_cast<char*>("huge.tga"), nullptr), nullptr);
  EXPECT_TRUE(display.OwnedBitmaps().empty());
  ASSERT_TRUE(WriteFileBytes("large.tga", RunLengthTga(12000, 12000)));
  iBitmapX* large = display.LoadTGA(const_cast<char*>("large.tga"), nullptr);
  if (large) {
    EXPECT_EQ(large->GetWidth(), 12000);
    EXPECT_EQ(large->GetHeight(), 12000);
    display.RemoveBitmap(large);
  }
  EXPECT_TRUE(display.OwnedBitmaps().empty());
}

// Takes the process's address space from the largest free blocks down to
// blocks of `floor` bytes, but for one hole of `hole` bytes: afterwards no
// block of `floor` bytes or more can be had outside the hole. All given back
// when it goes.
class AddressSpaceTaken {
 public:
  AddressSpaceTaken(size_t floor, size_t hole) {
    for (size_t size = size_t(1) << 30; size >= floor; size /= 2)
      while (void* p = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) held_.emplace_back(p, size);
    for (auto& block : held_) {
      if (block.second < hole) continue;
      // The block's first `hole` bytes freed, the rest taken again.
      VirtualFree(block.first, 0, MEM_RELEASE);
      char* rest = static_cast<char*>(block.first) + hole;
      block.second -= hole;
      block.first = block.second ? VirtualAlloc(rest, block.second, MEM_RESERVE, PAGE_NOACCESS) : nullptr;
      holeMade_ = !block.second || block.first == rest;
      break;
    }
  }
  ~AddressSpaceTaken() {
    for (auto& block : held_)
      if (block.first) VirtualFree(block.first, 0, MEM_RELEASE);
  }
  bool HoleMade() const { return holeMade_; }

 private:
  std::vector<std::pair<void*, size_t>> held_;
  bool holeMade_ = false;
};

TEST(HugeImages, LoadBmp256WhoseRowsTheProcessCannotHoldIsNullAndUnlisted) {
  ScopedTempDir dir;
  CDisplay display(640, 480, 0x565);
  // 4096 x 10240: 40 MB of rows in the file and 40 MB of pixels. The file
  // is read into the one hole of 64 MB, which leaves too little beside it.
  constexpr int32_t kWidth = 4096, kHeight = 10240;
  {
    const std::string file = Bmp(kWidth, kHeight, 8, std::string(1024, '\x40'),
                                 std::string(static_cast<size_t>(kWidth) * kHeight, '\x07'));
    ASSERT_TRUE(WriteFileBytes("big.bmp", file));
  }
  BoxAnswerer boxes(kFatalTitle, IDCANCEL, 1, 3000);
  iBitmapX* big = reinterpret_cast<iBitmapX*>(1);
  {
    AddressSpaceTaken taken(32u << 20, 64u << 20);
    ASSERT_TRUE(taken.HoleMade());
    big = display.LoadBMP256(const_cast<char*>("big.bmp"), nullptr);
  }
  EXPECT_EQ(big, nullptr);
  EXPECT_TRUE(display.OwnedBitmaps().empty());
  EXPECT_TRUE(display.OwnedPalettes().empty());
  EXPECT_TRUE(boxes.Wait().empty()) << "no box: the file is refused as one it cannot read";
  // The process goes on: with the space back the same file loads whole.
  iBitmapX* again = display.LoadBMP256(const_cast<char*>("big.bmp"), nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetWidth(), kWidth);
  EXPECT_EQ(again->GetHeight(), kHeight);
  EXPECT_EQ(static_cast<const uint8_t*>(again->GetBuffer())[0], 7);
  EXPECT_EQ(display.OwnedBitmaps().size(), 1u);
  EXPECT_EQ(display.OwnedPalettes().size(), 1u);
}

}  // namespace
