// The texture size rule, the format by depth, the row padding and the three
// pixel rules of the file loaders, worked by hand.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <vector>

#include "render3d/texture_rules.h"

namespace {

using zelk::ImageLayout;

TEST(TextureRules, SizesArePowersOfTwoFrom2To1024) {
  for (int32_t size : {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}) EXPECT_TRUE(zelk::IsValidTextureSize(size)) << size;
  for (int32_t size : {-2, 0, 1, 3, 6, 300, 1023, 1025, 2048, INT32_MIN, INT32_MAX})
    EXPECT_FALSE(zelk::IsValidTextureSize(size)) << size;
}

TEST(TextureRules, FormatByDepthAndRowPadding) {
  EXPECT_EQ(21u, zelk::TextureFormatForDepth(32));
  EXPECT_EQ(26u, zelk::TextureFormatForDepth(16));
  EXPECT_EQ(26u, zelk::TextureFormatForDepth(24));
  EXPECT_EQ(0, zelk::TextureRowPadding(128, 64));
  EXPECT_EQ(30, zelk::TextureRowPadding(64, 2));
  EXPECT_EQ(1, zelk::TextureRowPadding(11, 4)) << "(11 - 8) / 2 truncates";
}

std::vector<uint16_t> Convert(ImageLayout layout, const std::vector<uint8_t>& src, int w, int h, bool alpha,
                              int pitch) {
  std::vector<uint8_t> dst(static_cast<size_t>(pitch) * h, 0xAB);
  zelk::ConvertToA4R4G4B4(layout, src.data(), w, h, alpha, dst.data(), pitch);
  std::vector<uint16_t> out(dst.size() / 2);
  memcpy(out.data(), dst.data(), out.size() * 2);
  return out;
}

TEST(TextureRules, BmpPixelsAreRgbAndOpaque) {
  // 2 x 1: R 0x12 G 0x34 B 0x56, then R 0xFF G 0x0F B 0xF0.
  auto out = Convert(ImageLayout::kBmp, {0x12, 0x34, 0x56, 0xFF, 0x0F, 0xF0}, 2, 1, true, 4);
  EXPECT_EQ(0xF135, out[0]);
  EXPECT_EQ(0xFF0F, out[1]);
}

TEST(TextureRules, TgaPixelsTakeTheirAlphaOnlyWhenTheImageHasOne) {
  // In memory A, B, G, R: A 0x80 B 0x56 G 0x34 R 0x12.
  const std::vector<uint8_t> src = {0x80, 0x56, 0x34, 0x12};
  EXPECT_EQ(0x8135, Convert(ImageLayout::kTga, src, 1, 1, true, 2)[0]);
  EXPECT_EQ(0xF135, Convert(ImageLayout::kTga, src, 1, 1, false, 2)[0]);
}

TEST(TextureRules, JpegPixelsAreBgrWithRowsPaddedToFourBytes) {
  // Width 2: 6 bytes of pixels and 2 of padding a row.
  const std::vector<uint8_t> src = {0x56, 0x34, 0x12, 0x65, 0x43, 0x21, 0xEE, 0xEE,
                                    0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xEE, 0xEE};
  auto out = Convert(ImageLayout::kJpeg, src, 2, 2, false, 4);
  EXPECT_EQ(0xF135, out[0]);
  EXPECT_EQ(0xF246, out[1]);
  EXPECT_EQ(0xF321, out[2]);
  EXPECT_EQ(0xF654, out[3]);
  EXPECT_EQ(8u, zelk::SourceRowBytes(ImageLayout::kJpeg, 2));
  EXPECT_EQ(12u, zelk::SourceRowBytes(ImageLayout::kJpeg, 4));
  EXPECT_EQ(16u, zelk::SourceRowBytes(ImageLayout::kJpeg, 5));
}

TEST(TextureRules, RowsGoAtThePitchAndTheGapIsLeftAlone) {
  // 2 x 2 BMP pixels into rows 8 bytes apart: 2 pixels, then 2 untouched.
  const std::vector<uint8_t> src = {0xF0, 0, 0, 0, 0xF0, 0, 0, 0, 0xF0, 0xF0, 0xF0, 0xF0};
  auto out = Convert(ImageLayout::kBmp, src, 2, 2, false, 8);
  const std::vector<uint16_t> expected = {0xFF00, 0xF0F0, 0xABAB, 0xABAB, 0xF00F, 0xFFFF, 0xABAB, 0xABAB};
  EXPECT_EQ(expected, out);
}

}  // namespace
