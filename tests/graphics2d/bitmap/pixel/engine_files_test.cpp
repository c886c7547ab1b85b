// The layout builders' limits: sizes are counted in 64 bits and a file the
// format cannot hold (or a frame its reader could not read back) is refused
// before anything is allocated.
#include <gtest/gtest.h>

#include <vector>

#include "graphics2d/bitmap/pixel/engine_files.h"

namespace files = zelk::files;

namespace {

files::FrameShape Shape(int32_t w, int32_t h) {
  files::FrameShape s;
  s.width = w;
  s.height = h;
  s.pad = files::PitchPadOf(w);
  return s;
}

TEST(EngineFileLimits, FramesTheHeaderWordsCannotHoldAreRefused) {
  files::PackageImage image;
  EXPECT_TRUE(files::FrameFits(Shape(65535, 1)));
  EXPECT_FALSE(files::FrameFits(Shape(65536, 1)));
  EXPECT_FALSE(files::FrameFits(Shape(4, 65536)));
  EXPECT_FALSE(files::FrameFits(Shape(-1, 1)));
  files::FrameShape odd = Shape(3, 1);
  odd.pad = 0;  // not the pad of width 3
  EXPECT_FALSE(files::FrameFits(odd));
  EXPECT_FALSE(files::BuildOneFramePackage(odd, false, &image));
  EXPECT_FALSE(files::BuildAnimationPackage({Shape(2, 2), Shape(65536, 1)}, &image));
  EXPECT_TRUE(image.words.empty());
}

TEST(EngineFileLimits, FilesPastWhatTheFormatOrMemoryHoldsAreRefusedUnbuilt) {
  files::PackageImage image;
  // Two frames of 65532 x 65535 words: more than 2^32 words in all, which
  // 32-bit indices cannot reach (and no buffer here could hold).
  EXPECT_FALSE(files::BuildAnimationPackage({Shape(65532, 65535), Shape(65532, 65535)}, &image));
  EXPECT_FALSE(files::BuildOneFramePackage(Shape(65532, 65535), true, &image));
  std::vector<uint8_t> bytes;
  // 3 x 40000 bytes a row, 40000 rows: past 4 GiB, which the file size field cannot say.
  EXPECT_FALSE(files::BuildBmp24File(40000, 40000, &bytes));
  EXPECT_FALSE(files::BuildBmp24File(-1, 2, &bytes));
  EXPECT_TRUE(bytes.empty());
  files::RleHeader h;
  h.dataSize = 0x7FFFFFFF;  // 2^32 bytes of words
  EXPECT_FALSE(files::BuildRle16File(h, nullptr, &bytes));
}

TEST(EngineFileLimits, SmallestFilesAreTheirHeaders) {
  files::PackageImage image;
  ASSERT_TRUE(files::BuildAnimationPackage({}, &image));
  EXPECT_EQ((std::vector<uint16_t>{0x0101, 0, 0}), image.words);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(files::BuildBmp24File(0, 0, &bytes));
  EXPECT_EQ(54u, bytes.size());
  files::RleHeader h;
  ASSERT_TRUE(files::BuildRle8File(h, nullptr, 0, nullptr, &bytes));
  EXPECT_EQ(28u, bytes.size());
}

}  // namespace
