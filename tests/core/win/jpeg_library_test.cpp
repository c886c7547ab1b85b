// ijl15.dll itself under Wine, through the loader the library uses: its
// entry points are found by plain name and called with its calling
// convention, writing a file that the library reads back; and the
// properties record in the published layout, which the original library
// and its callers share.
#include <gtest/gtest.h>

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "ZelkCore.h"
#include "core/win/ijl_library.h"
#include "tests/support/win/test_support.h"

// The published layout: every field 4 bytes, in this order, then the
// library's own block at 88, 20072 bytes in all.
static_assert(sizeof(void*) == 4, "the published layout is the 32-bit one");
static_assert(offsetof(JPEG_CORE_PROPERTIES, UseJPEGPROPERTIES) == 0, "UseJPEGPROPERTIES");
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBBytes) == 4, "DIBBytes");
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBWidth) == 8, "DIBWidth");
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBHeight) == 12, "DIBHeight");
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBPadBytes) == 16, "DIBPadBytes");
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBChannels) == 20, "DIBChannels");
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBColor) == 24, "DIBColor");
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBSubsampling) == 28, "DIBSubsampling");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGFile) == 32, "JPGFile");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGBytes) == 36, "JPGBytes");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGSizeBytes) == 40, "JPGSizeBytes");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGWidth) == 44, "JPGWidth");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGHeight) == 48, "JPGHeight");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGChannels) == 52, "JPGChannels");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGColor) == 56, "JPGColor");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGSubsampling) == 60, "JPGSubsampling");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGThumbWidth) == 64, "JPGThumbWidth");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGThumbHeight) == 68, "JPGThumbHeight");
static_assert(offsetof(JPEG_CORE_PROPERTIES, cconversion_reqd) == 72, "cconversion_reqd");
static_assert(offsetof(JPEG_CORE_PROPERTIES, upsampling_reqd) == 76, "upsampling_reqd");
static_assert(offsetof(JPEG_CORE_PROPERTIES, jquality) == 80, "jquality");
static_assert(offsetof(JPEG_CORE_PROPERTIES, lowLevel) == 88, "the library's own block");
static_assert(alignof(JPEG_CORE_PROPERTIES) == 8, "the library's own block is 8-byte aligned");
static_assert(sizeof(JPEG_CORE_PROPERTIES) == 20072, "the record of the library's last 1.5 release");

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

// A record filled as the original library's callers fill it: raw 4-byte
// values at the published offsets, in 32 KiB of room.
class RawRecord {
 public:
  explicit RawRecord(unsigned char fill) : bytes_(32 * 1024, fill) {}
  JPEG_CORE_PROPERTIES* get() { return reinterpret_cast<JPEG_CORE_PROPERTIES*>(bytes_.data()); }
  void Set(size_t offset, uint32_t v) { memcpy(&bytes_[offset], &v, 4); }
  void SetPointer(size_t offset, const void* p) { Set(offset, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p))); }
  int32_t Get(size_t offset) const {
    int32_t v;
    memcpy(&v, &bytes_[offset], 4);
    return v;
  }
  // True when every byte from `from` on still holds `fill`.
  bool Untouched(size_t from, unsigned char fill) const {
    for (size_t i = from; i < bytes_.size(); ++i)
      if (bytes_[i] != fill) return false;
    return true;
  }

 private:
  std::vector<unsigned char> bytes_;
};

// The first table of the file's first quantisation segment: its first entry.
int FirstQuantiser(const std::string& f) {
  for (size_t i = 2; i + 5 < f.size(); ++i)
    if (static_cast<unsigned char>(f[i]) == 0xFF && static_cast<unsigned char>(f[i + 1]) == 0xDB)
      return static_cast<unsigned char>(f[i + 5]);
  return -1;
}

// Our library writes, reads and keeps its state only where the published
// layout puts each field, and ijlInit stays within the published size.
TEST(JpegLibrary, ReadsAndWritesTheRecordAtThePublishedOffsets) {
  zelk::test::ScopedTempDir dir;
  zelk::CIjlLibrary ijl;
  ASSERT_TRUE(ijl.Load());
  ASSERT_TRUE(ijl.CanRead() && ijl.CanWrite());

  // 3 x 2 pixels B 20, G 120, R 240, written at quality 100 and at 5.
  std::vector<unsigned char> bgr;
  for (int i = 0; i < 6; ++i) bgr.insert(bgr.end(), {20, 120, 240});
  const char* names[] = {"q100.jpg", "q5.jpg"};
  const uint32_t qualities[] = {100, 5};
  for (int i = 0; i < 2; ++i) {
    RawRecord r(0xEE);
    ASSERT_EQ(IJL_OK, ijl.init(r.get()));
    EXPECT_TRUE(r.Untouched(20072, 0xEE)) << "ijlInit wrote past the published record";
    r.SetPointer(4, bgr.data());  // DIBBytes
    r.Set(8, 3), r.Set(12, 2);  // DIBWidth, DIBHeight
    r.Set(16, 0), r.Set(20, 3);  // DIBPadBytes, DIBChannels
    r.Set(24, IJL_BGR);  // DIBColor
    r.SetPointer(32, names[i]);  // JPGFile
    r.Set(44, 3), r.Set(48, 2);  // JPGWidth, JPGHeight
    r.Set(52, 3);  // JPGChannels
    r.Set(56, IJL_YCBCR);  // JPGColor
    r.Set(60, IJL_411);  // JPGSubsampling
    r.Set(80, qualities[i]);  // jquality
    ASSERT_EQ(IJL_OK, ijl.write(r.get(), IJL_JFILE_WRITEWHOLEIMAGE)) << names[i];
    ASSERT_EQ(IJL_OK, ijl.free(r.get()));
    EXPECT_TRUE(r.Untouched(20072, 0xEE));
  }
  const std::string best = zelk::test::ReadFileBytes("q100.jpg");
  const std::string worst = zelk::test::ReadFileBytes("q5.jpg");
  // The quality at 80 reached the encoder: at 100 every quantiser is 1; at
  // 5 the tables are scaled by 5000 / 5 per cent, the luminance DC step 16
  // to (16 x 1000 + 50) / 100.
  EXPECT_EQ(1, FirstQuantiser(best));
  EXPECT_EQ(160, FirstQuantiser(worst));

  RawRecord r(0);
  ASSERT_EQ(IJL_OK, ijl.init(r.get()));
  r.SetPointer(32, nullptr);  // JPGFile
  r.SetPointer(36, best.data());  // JPGBytes
  r.Set(40, static_cast<uint32_t>(best.size()));  // JPGSizeBytes
  ASSERT_EQ(IJL_OK, ijl.read(r.get(), IJL_JBUFF_READPARAMS));
  EXPECT_EQ(3, r.Get(44));  // JPGWidth
  EXPECT_EQ(2, r.Get(48));  // JPGHeight
  EXPECT_EQ(3, r.Get(52));  // JPGChannels
  // Rows of 9 bytes and 3 of padding.
  std::vector<unsigned char> image(24, 0x77);
  r.SetPointer(4, image.data());
  r.Set(8, 3), r.Set(12, 2), r.Set(16, 3), r.Set(20, 3), r.Set(24, IJL_BGR), r.Set(56, IJL_YCBCR);
  ASSERT_EQ(IJL_OK, ijl.read(r.get(), IJL_JBUFF_READWHOLEIMAGE));
  EXPECT_EQ(IJL_OK, ijl.free(r.get()));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_NEAR(20, image[y * 12 + x * 3], 3);
      EXPECT_NEAR(120, image[y * 12 + x * 3 + 1], 3);
      EXPECT_NEAR(240, image[y * 12 + x * 3 + 2], 3);
    }
    for (int i = 9; i < 12; ++i) EXPECT_EQ(0x77, image[y * 12 + i]) << "padding is the caller's";
  }
}

}  // namespace
