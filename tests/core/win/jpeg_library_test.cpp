// ijl15.dll itself under Wine, through the loader the library uses: its
// entry points are found by plain name and called with its calling
// convention, writing a file that the library reads back.
#include <gtest/gtest.h>

#include <vector>

#include "ZelkCore.h"
#include "core/win/ijl_library.h"
#include "tests/support/win/test_support.h"

namespace {

TEST(JpegLibrary, WritesThroughTheDllAndLoadFromJPGReadsItBack) {
  zelk::test::ScopedTempDir dir;
  zelk::CIjlLibrary ijl;
  ASSERT_TRUE(ijl.Load());
  ASSERT_TRUE(ijl.CanRead());
  ASSERT_TRUE(ijl.CanWrite());

  // 3 x 2 pixels B 20, G 120, R 240, rows unpadded as the saver gives them.
  std::vector<unsigned char> bgr;
  for (int i = 0; i < 6; ++i) bgr.insert(bgr.end(), {20, 120, 240});
  JPEG_CORE_PROPERTIES p = {};
  ASSERT_EQ(IJL_OK, ijl.init(&p));
  p.DIBWidth = 3, p.DIBHeight = 2, p.DIBChannels = 3, p.DIBPadBytes = 0, p.DIBColor = IJL_BGR;
  p.DIBBytes = bgr.data();
  p.JPGFile = "out.jpg", p.JPGWidth = 3, p.JPGHeight = 2, p.JPGChannels = 3, p.JPGColor = IJL_YCBCR;
  p.JPGSubsampling = IJL_411, p.jquality = 100;
  ASSERT_EQ(IJL_OK, ijl.write(&p, IJL_JFILE_WRITEWHOLEIMAGE));
  ASSERT_EQ(IJL_OK, ijl.free(&p));

  GRAPHICS_FILE img = {};
  LoadFromJPG(const_cast<char*>("out.jpg"), &img, nullptr);
  ASSERT_NE(nullptr, img.pixels);
  EXPECT_EQ(3, img.width);
  EXPECT_EQ(2, img.height);
  // Rows of 9 bytes padded to 12.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_NEAR(20, img.pixels[y * 12 + x * 3], 3);
      EXPECT_NEAR(120, img.pixels[y * 12 + x * 3 + 1], 3);
      EXPECT_NEAR(240, img.pixels[y * 12 + x * 3 + 2], 3);
    }
  delete[] img.pixels;
}

TEST(JpegLibrary, UnwritableFileIsAnError) {
  zelk::CIjlLibrary ijl;
  ASSERT_TRUE(ijl.Load());
  unsigned char bgr[3] = {1, 2, 3};
  JPEG_CORE_PROPERTIES p = {};
  ASSERT_EQ(IJL_OK, ijl.init(&p));
  p.DIBWidth = 1, p.DIBHeight = 1, p.DIBChannels = 3, p.DIBColor = IJL_BGR, p.DIBBytes = bgr;
  p.JPGFile = "no-such-folder\\out.jpg";
  EXPECT_EQ(IJL_FILE_ERROR, ijl.write(&p, IJL_JFILE_WRITEWHOLEIMAGE));
  ijl.free(&p);
}

}  // namespace
