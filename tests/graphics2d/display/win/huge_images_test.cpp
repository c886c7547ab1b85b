// The bitmap factory with sizes a 32-bit process cannot hold, under Wine:
// a null bitmap, nothing left in the display's list, and the process goes on.
#include <gtest/gtest.h>

#include <string>

#include "ZelkGraphics.h"
#include "graphics2d/display/display.h"
#include "tests/core/image_files.h"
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

}  // namespace
