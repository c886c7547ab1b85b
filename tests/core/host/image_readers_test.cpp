// The TGA and BMP decoders and the JPEG reader's steps natively, on
// hand-made files; JPEG through the host build of our ijl15 code.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZelkCore.h"
#include "core/bmp_reader.h"
#include "core/host/messages.h"
#include "core/ijl15/ijl15.h"
#include "core/ijl15/jpeg_frame.h"
#include "core/jpeg_reader.h"
#include "core/tga_reader.h"
#include "tests/core/image_files.h"
#include "tests/core/jpeg_samples.h"

using namespace zelk::test;
using zelk::host::ReportKind;
using zelk::host::TakeReports;

namespace {

const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A record the decoders must leave alone when they reject a file.
struct Image : GRAPHICS_FILE {
  Image() { width = -7, height = -9, hasAlpha = 0, pixels = nullptr; }
  ~Image() { delete[] pixels; }
  std::vector<int> Bytes(size_t n) const { return std::vector<int>(pixels, pixels + n); }
};

// ---- TGA ----

// Stored pixels (B, G, R) 1,2,3  4,5,6  7,8,9  10,11,12; in the result each
// is the value R<<24|G<<16|B<<8|A, in memory A, B, G, R.
const std::string kFour24 = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
const std::vector<int> kTopFirst = {255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12};
const std::vector<int> kBottomFirst = {255, 7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6};

struct TgaCase {
  const char* what;
  std::string file;
  int width, height, hasAlpha;
  std::vector<int> bytes;
};

TEST(DecodeTGA, TrueColourTypesDepthsAndOrientations) {
  const TgaCase cases[] = {
      {"24-bit, descriptor 0x20: first stored row on top", Tga(2, 24, 2, 2, 0x20, kFour24), 2, 2, 0, kTopFirst},
      {"24-bit, descriptor 0x00: first stored row at the bottom", Tga(2, 24, 2, 2, 0x00, kFour24), 2, 2, 0,
       kBottomFirst},
      {"descriptor 0x08 (alpha bits) is bottom-up too", Tga(2, 24, 2, 2, 0x08, kFour24), 2, 2, 0, kBottomFirst},
      {"right-to-left bit is not used", Tga(2, 24, 2, 2, 0x30, kFour24), 2, 2, 0, kTopFirst},
      {"identification field skipped", Tga(2, 24, 2, 2, 0x20, kFour24, "abc"), 2, 2, 0, kTopFirst},
      {"32-bit keeps its alpha, hasAlpha even at 255",
       Tga(2, 32, 2, 1, 0x28, Bytes({1, 2, 3, 255, 4, 5, 6, 128})), 2, 1, 1, {255, 1, 2, 3, 128, 4, 5, 6}},
      // 16 and 15 bits: x RRRRR GGGGG BBBBB, 5 bits widened as c<<3 | c>>2.
      {"16-bit pixels are 2 bytes", Tga(2, 16, 4, 1, 0x20, Bytes({0x00, 0x7c, 0xe0, 0x03, 0x1f, 0x00, 0x43, 0x84})),
       4, 1, 0,
       // 0x7C00 red 31; 0x03E0 green 31; 0x001F blue 31; 0x8443: R 1 -> 8, G 2 -> 16, B 3 -> 24
       {255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 24, 16, 8}},
      {"15-bit pixels are 2 bytes", Tga(2, 15, 1, 2, 0x20, Bytes({0xff, 0x7f, 0x10, 0x42})), 1, 2, 0,
       // 0x7FFF white; 0x4210: R 16 -> 132, G 16 -> 132, B 16 -> 132
       {255, 255, 255, 255, 255, 132, 132, 132}},
      {"run packet 0x82 gives three equal pixels", Tga(10, 24, 3, 1, 0x20, Bytes({0x82, 1, 2, 3})), 3, 1, 0,
       {255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3}},
      {"raw packet then run packet", Tga(10, 24, 3, 1, 0x20, Bytes({0x01, 1, 2, 3, 4, 5, 6, 0x80, 7, 8, 9})), 3, 1,
       0, {255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9}},
      {"run-length rows follow the descriptor", Tga(10, 24, 2, 2, 0x00, Bytes({0x01, 1, 2, 3, 4, 5, 6, 0x81, 7, 8, 9})),
       2, 2, 0, {255, 7, 8, 9, 255, 7, 8, 9, 255, 1, 2, 3, 255, 4, 5, 6}},
      {"a packet may run on into the next row", Tga(10, 24, 2, 2, 0x20, Bytes({0x82, 1, 2, 3, 0x00, 4, 5, 6})), 2,
       2, 0, {255, 1, 2, 3, 255, 1, 2, 3, 255, 1, 2, 3, 255, 4, 5, 6}},
      {"32-bit run-length", Tga(10, 32, 2, 1, 0x20, Bytes({0x81, 1, 2, 3, 4})), 2, 1, 1, {4, 1, 2, 3, 4, 1, 2, 3}},
      {"16-bit run-length", Tga(10, 16, 2, 1, 0x20, Bytes({0x81, 0x00, 0x7c})), 2, 1, 0,
       {255, 0, 0, 255, 255, 0, 0, 255}},
      {"bytes after the image are ignored", Tga(2, 24, 1, 1, 0x20, Bytes({1, 2, 3, 9, 9, 9})), 1, 1, 0,
       {255, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image img;
    ASSERT_TRUE(zelk::DecodeTGA(U(c.file), c.file.size(), &img));
    EXPECT_EQ(c.width, img.width);
    EXPECT_EQ(c.height, img.height);
    EXPECT_EQ(c.hasAlpha, img.hasAlpha);
    ASSERT_NE(nullptr, img.pixels);
    EXPECT_EQ(c.bytes, img.Bytes(c.bytes.size()));
  }
}

TEST(DecodeTGA, EmptyImageHasAnEmptyPixelArray) {
  std::string file = Tga(2, 24, 0, 5, 0x20, "");
  Image img;
  ASSERT_TRUE(zelk::DecodeTGA(U(file), file.size(), &img));
  EXPECT_EQ(0, img.width);
  EXPECT_EQ(5, img.height);
  EXPECT_NE(nullptr, img.pixels);
}

TEST(DecodeTGA, OtherKindsAndDamagedFilesLeaveTheRecordAlone) {
  std::string good = Tga(2, 24, 2, 2, 0x20, kFour24);
  std::string rle = Tga(10, 24, 3, 1, 0x20, Bytes({0x01, 1, 2, 3, 4, 5, 6, 0x80, 7, 8, 9}));
  const std::pair<const char*, std::string> cases[] = {
      {"colour-mapped (type 1)", Tga(1, 8, 2, 2, 0x20, kFour24)},
      {"grey (type 3)", Tga(3, 8, 2, 2, 0x20, kFour24)},
      {"run-length colour-mapped (type 9)", Tga(9, 8, 2, 2, 0x20, kFour24)},
      {"a colour map with type 2", Tga(2, 24, 2, 2, 0x20, kFour24, "", 1)},
      {"empty", ""},
      {"header cut short", good.substr(0, 17)},
      {"identification field past the end", Tga(2, 24, 0, 0, 0x20, "", std::string(5, 'x')).substr(0, 20)},
      {"last pixel one byte short", good.substr(0, good.size() - 1)},
      {"raw packet cut short", rle.substr(0, 24)},
      {"run packet without its pixel", rle.substr(0, rle.size() - 3)},
      {"packet header missing", rle.substr(0, rle.size() - 4)},
      // 65535 x 65535 pixels claimed by a few bytes: refused before any allocation.
      {"huge uncompressed", Tga(2, 32, 65535, 65535, 0x20, kFour24)},
      {"huge run-length", Tga(10, 32, 65535, 65535, 0x20, Bytes({0xff, 1, 2, 3, 4}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Image img;
    EXPECT_FALSE(zelk::DecodeTGA(U(c.second), c.second.size(), &img));
    EXPECT_EQ(-7, img.width);
    EXPECT_EQ(-9, img.height);
    EXPECT_EQ(nullptr, img.pixels);
  }
}

// ---- BMP ----

// A 24-bit BMP 3 wide, 2 high: stored rows of 9 bytes + 3 of padding,
// bottom row first.
const std::string kRows3x2 = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0});

struct BmpCase {
  const char* what;
  std::string file;
  int width, height;
  std::vector<int> bytes;
};

std::string Palette(std::initializer_list<int> bgrx, int entries) {
  std::string p = Bytes(bgrx);
  p.resize(static_cast<size_t>(entries) * 4, '\0');
  return p;
}

TEST(DecodeBMP, EightAndTwentyFourBitRowsTopFirstAsRGB) {
  // Palette: entry 0 B 10 G 20 R 30, entry 5 B 1 G 2 R 3.
  std::string palette = Palette({10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0}, 256);
  const BmpCase cases[] = {
      {"24-bit, width 3: 12-byte stored rows, 9-byte output rows", Bmp(3, 2, 24, "", kRows3x2), 3, 2,
       {12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
      {"negative height: rows stored top-down", Bmp(3, -2, 24, "", kRows3x2), 3, 2,
       {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16}},
      {"last row without its padding", Bmp(3, 2, 24, "", kRows3x2.substr(0, 21)), 3, 2,
       {12, 11, 10, 15, 14, 13, 18, 17, 16, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
      {"8-bit: index 5 (B 1, G 2, R 3) gives 3, 2, 1", Bmp(2, 1, 8, palette, Bytes({5, 0, 0, 0})), 2, 1,
       {3, 2, 1, 30, 20, 10}},
      {"8-bit rows padded to 4", Bmp(1, 2, 8, palette, Bytes({0, 9, 9, 9, 5, 9, 9, 9})), 1, 2, {3, 2, 1, 30, 20, 10}},
      {"palette after a 108-byte header", Bmp(1, 1, 8, palette, Bytes({5, 0, 0, 0}), 0, 108), 1, 1, {3, 2, 1}},
      // Four palette entries, then the pixel row at offset 70: index 255's
      // entry would lie past the end of the file, so it is black.
      {"palette entries past the end are black", Bmp(2, 1, 8, Palette({1, 2, 3, 0}, 4), Bytes({0, 255, 0, 0})), 2,
       1, {3, 2, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image img;
    ASSERT_EQ(zelk::BmpResult::kDecoded, zelk::DecodeBMP(U(c.file), c.file.size(), &img));
    EXPECT_EQ(c.width, img.width);
    EXPECT_EQ(c.height, img.height);
    EXPECT_EQ(0, img.hasAlpha);
    ASSERT_NE(nullptr, img.pixels);
    EXPECT_EQ(c.bytes, img.Bytes(c.bytes.size()));
  }
}

TEST(DecodeBMP, OtherDepthsSetTheSizeWithNoPixels) {
  for (int depth : {1, 4, 16, 32}) {
    SCOPED_TRACE(depth);
    std::string file = Bmp(7, -5, depth, "", std::string(200, '\0'));
    Image img;
    EXPECT_EQ(zelk::BmpResult::kNoPixels, zelk::DecodeBMP(U(file), file.size(), &img));
    EXPECT_EQ(7, img.width);
    EXPECT_EQ(5, img.height);
    EXPECT_EQ(nullptr, img.pixels);
  }
}

TEST(DecodeBMP, OtherFilesAndDamagedOnesLeaveTheRecordAlone) {
  std::string good = Bmp(3, 2, 24, "", kRows3x2);
  std::string badMagic = good;
  badMagic[1] = 'A';
  std::string farPixels = good;
  farPixels[10] = '\xf0', farPixels[11] = '\xff', farPixels[12] = '\xff', farPixels[13] = '\xff';
  const std::pair<const char*, std::string> cases[] = {
      {"not BM", badMagic},
      {"run-length compressed", Bmp(3, 2, 8, Palette({}, 256), kRows3x2, 1)},
      {"bit fields", Bmp(3, 2, 24, "", kRows3x2, 3)},
      {"empty", ""},
      {"header cut before the compression field", good.substr(0, 33)},
      {"pixel rows cut short", good.substr(0, good.size() - 4)},
      {"pixel data past the end", farPixels},
      {"negative width", Bmp(-3, 2, 24, "", kRows3x2)},
      {"most negative height", Bmp(3, INT32_MIN, 24, "", kRows3x2)},
      // 2^31-1 pixels a row claimed: the row sizes are computed in 64 bits.
      {"huge width", Bmp(INT32_MAX, 1, 24, "", kRows3x2)},
      {"huge height", Bmp(3, INT32_MAX, 8, Palette({}, 256), kRows3x2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Image img;
    EXPECT_EQ(zelk::BmpResult::kRejected, zelk::DecodeBMP(U(c.second), c.second.size(), &img));
    EXPECT_EQ(-7, img.width);
    EXPECT_EQ(-9, img.height);
    EXPECT_EQ(nullptr, img.pixels);
  }
}

// ---- JPEG ----

std::vector<uint8_t> V(const unsigned char* p, unsigned n) { return std::vector<uint8_t>(p, p + n); }

const zelk::IjlReader kIjl = {ijlInit, ijlRead, ijlFree};

std::vector<std::string> Failures() {
  std::vector<std::string> out;
  for (const auto& r : TakeReports())
    if (r.kind == ReportKind::kFailed) out.push_back(r.text);
  return out;
}

struct JpegCase {
  const char* what;
  std::vector<uint8_t> file;
  int width, height, rowBytes, pixelBytes;
  std::vector<int> colour;  // every pixel, within 2 per byte
};

TEST(DecodeJPG, ComponentsGiveTheirLayouts) {
  const JpegCase cases[] = {
      // Width 5, 3 bytes a pixel: 15 bytes padded to 16.
      {"3 components", V(rgb5x3_jpg, rgb5x3_jpg_len), 5, 3, 16, 3, {50, 100, 200}},
      {"1 component as B, G, R", V(gray5x3_jpg, gray5x3_jpg_len), 5, 3, 16, 3, {77, 77, 77}},
      // Width 6: 18 bytes padded to 20.
      {"progressive", V(prog6x2_jpg, prog6x2_jpg_len), 6, 2, 20, 3, {30, 20, 10}},
      // White, A 255: each colour (255 * 255 + 1) >> 8 = 254; no padding.
      {"4 components as B, G, R, A weighted by A", V(cmyk4x2_jpg, cmyk4x2_jpg_len), 4, 2, 16, 4,
       {254, 254, 254, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image img;
    ASSERT_TRUE(zelk::DecodeJPG(kIjl, "x.jpg", c.file, &img));
    EXPECT_TRUE(Failures().empty());
    EXPECT_EQ(c.width, img.width);
    EXPECT_EQ(c.height, img.height);
    EXPECT_EQ(0, img.hasAlpha);
    ASSERT_NE(nullptr, img.pixels);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int k = 0; k < c.pixelBytes; ++k)
          EXPECT_NEAR(c.colour[k], img.pixels[y * c.rowBytes + x * c.pixelBytes + k], 2) << x << "," << y;
  }
}

TEST(DecodeJPG, DamagedFilesReportEachFailingStepAndGiveNoPixels) {
  std::vector<uint8_t> rgb = V(rgb5x3_jpg, rgb5x3_jpg_len);
  {
    // No frame header: both reads fail, each reported; then the size is 0.
    Image img;
    EXPECT_TRUE(zelk::DecodeJPG(kIjl, "cut.jpg", std::vector<uint8_t>(rgb.begin(), rgb.begin() + 20), &img));
    EXPECT_EQ(nullptr, img.pixels);
    EXPECT_EQ(0, img.width);
    std::vector<std::string> f = Failures();
    ASSERT_EQ(2u, f.size());
    EXPECT_EQ("Cannot read JPEG file header from cut.jpg file\n", f[0]);
    EXPECT_EQ("Cannot read image data from cut.jpg file\n", f[1]);
  }
  {
    // Header whole, scan data cut: only the image read fails.
    Image img;
    EXPECT_TRUE(zelk::DecodeJPG(kIjl, "half.jpg", std::vector<uint8_t>(rgb.begin(), rgb.end() - 60), &img));
    EXPECT_EQ(nullptr, img.pixels);
    EXPECT_EQ(5, img.width);
    EXPECT_EQ(3, img.height);
    std::vector<std::string> f = Failures();
    ASSERT_EQ(1u, f.size());
    EXPECT_EQ("Cannot read image data from half.jpg file\n", f[0]);
  }
}

TEST(DecodeJPG, HostileHuffmanTableIsRefusedBeforeDecoding) {
  // A table segment of 257 codes (2 of 15 bits, 255 of 16) put right after
  // the start-of-image marker: the decoder's tables hold 256.
  std::vector<uint8_t> table = {0xff, 0xc4, 0x01, 0x14, 0x00};
  for (int i = 0; i < 14; ++i) table.push_back(0);
  table.push_back(2);
  table.push_back(255);
  table.resize(table.size() + 257, 0);
  std::vector<uint8_t> file = V(rgb5x3_jpg, rgb5x3_jpg_len);
  file.insert(file.begin() + 2, table.begin(), table.end());
  Image img;
  EXPECT_TRUE(zelk::DecodeJPG(kIjl, "h.jpg", file, &img));
  EXPECT_EQ(nullptr, img.pixels);
  EXPECT_EQ(5, img.width);
  EXPECT_EQ(std::vector<std::string>{"Cannot read image data from h.jpg file\n"}, Failures());
}

// The frame header of rgb5x3 with its height and width set to 65535.
std::vector<uint8_t> Huge(std::vector<uint8_t> file) {
  for (size_t i = 2; i + 9 < file.size(); ++i)
    if (file[i] == 0xff && file[i + 1] == 0xc0) {
      file[i + 5] = file[i + 6] = file[i + 7] = file[i + 8] = 0xff;
      return file;
    }
  ADD_FAILURE() << "no frame header";
  return file;
}

// A frame that claims more 8 x 8 blocks than its bytes can code (eight a
// byte) is refused before anything is decoded or set up: the 5 x 3 file
// claiming 8 x 65535 (8192 blocks from a few hundred bytes) never writes
// into the one-byte image it is given, as a decoder that ran until its data
// ran out would write the first row of blocks.
TEST(JpegLibrary, RefusesAFrameItsBytesCannotCode) {
  std::vector<uint8_t> file = V(rgb5x3_jpg, rgb5x3_jpg_len);
  size_t sof = 0;
  for (size_t i = 2; i + 9 < file.size() && sof == 0; ++i)
    if (file[i] == 0xff && file[i + 1] == 0xc0) sof = i;
  ASSERT_NE(0u, sof);
  file[sof + 5] = 0xff, file[sof + 6] = 0xff;  // height 65535
  file[sof + 7] = 0x00, file[sof + 8] = 0x08;  // width 8
  JPEG_CORE_PROPERTIES props;
  memset(&props, 0, sizeof props);
  ASSERT_EQ(IJL_OK, ijlInit(&props));
  props.JPGBytes = file.data();
  props.JPGSizeBytes = static_cast<uint32_t>(file.size());
  ASSERT_EQ(IJL_OK, ijlRead(&props, IJL_JBUFF_READPARAMS));
  EXPECT_EQ(65535, props.JPGHeight);
  unsigned char image[1] = {0x5A};
  props.DIBBytes = image;
  props.DIBWidth = 8;
  props.DIBHeight = 65535;
  props.DIBChannels = 3;
  props.DIBColor = IJL_BGR;
  EXPECT_EQ(IJL_BAD_JPEG, ijlRead(&props, IJL_JBUFF_READWHOLEIMAGE));
  EXPECT_EQ(0x5A, image[0]);
  ijlFree(&props);
}

// Entry points that stand in for the library to reach the reader's own
// branches: an exception, a failing free, and a 4-channel pixel.
int g_freeCalls = 0;
IJLERR IJL_CALL InitOk(JPEG_CORE_PROPERTIES*) { return IJL_OK; }
IJLERR IJL_CALL FreeCounted(JPEG_CORE_PROPERTIES*) { return ++g_freeCalls, IJL_OK; }
IJLERR IJL_CALL FreeFails(JPEG_CORE_PROPERTIES*) { return ++g_freeCalls, -1; }
IJLERR IJL_CALL ReadThrows(JPEG_CORE_PROPERTIES* p, int io) {
  if (io == IJL_JBUFF_READPARAMS) {
    p->JPGWidth = 2, p->JPGHeight = 2, p->JPGChannels = 3;
    return IJL_OK;
  }
  throw std::runtime_error("decoder fault");
}
IJLERR IJL_CALL ReadOnePixelRgba(JPEG_CORE_PROPERTIES* p, int io) {
  if (io == IJL_JBUFF_READPARAMS) {
    p->JPGWidth = 1, p->JPGHeight = 1, p->JPGChannels = 4;
    return IJL_OK;
  }
  if (p->DIBColor != IJL_RGBA_FPX || p->DIBChannels != 4 || p->DIBPadBytes != 0) return -1;
  const unsigned char rgba[4] = {200, 100, 50, 128};
  memcpy(p->DIBBytes, rgba, 4);
  return IJL_OK;
}

// "JPGE图形无法进行解码！"
const std::string kCannotDecode = "JPGE\xcd\xbc\xd0\xce\xce\xde\xb7\xa8\xbd\xf8\xd0\xd0\xbd\xe2\xc2\xeb\xa3\xa1";

TEST(DecodeJPG, ImpossibleSizesAndExceptionsTakeTheExceptionPath) {
  {
    // 65535 x 65535 x 3 bytes cannot be held: never allocated, never wrapped.
    Image img;
    EXPECT_FALSE(zelk::DecodeJPG(kIjl, "huge.jpg", Huge(V(rgb5x3_jpg, rgb5x3_jpg_len)), &img));
    EXPECT_EQ(nullptr, img.pixels);
    EXPECT_EQ(-7, img.width);
    EXPECT_EQ(std::vector<std::string>{kCannotDecode}, Failures());
  }
  {
    g_freeCalls = 0;
    Image img;
    EXPECT_FALSE(zelk::DecodeJPG({InitOk, ReadThrows, FreeCounted}, "t.jpg", {1, 2, 3}, &img));
    EXPECT_EQ(nullptr, img.pixels);
    EXPECT_EQ(1, g_freeCalls);  // the library is still freed
    EXPECT_EQ(std::vector<std::string>{kCannotDecode}, Failures());
  }
}

TEST(DecodeJPG, FourChannelPixelIsWeightedAndReordered) {
  // R 200, G 100, B 50, A 128 -> B (50*128+1)>>8 = 25, G 50, R 100, A 128.
  g_freeCalls = 0;
  Image img;
  ASSERT_TRUE(zelk::DecodeJPG({InitOk, ReadOnePixelRgba, FreeFails}, "a.jpg", {0}, &img));
  ASSERT_NE(nullptr, img.pixels);
  EXPECT_EQ((std::vector<int>{25, 50, 100, 128}), img.Bytes(4));
  EXPECT_EQ(1, g_freeCalls);
  EXPECT_EQ(std::vector<std::string>{"Cannot free Intel(R) JPEG library"}, Failures());
}

TEST(JpegLibrary, WritesAFileItReadsBack) {
  // 9 x 2 B, G, R pixels (rows of 27 bytes + 1 of padding), one colour.
  std::vector<unsigned char> bgr(28 * 2, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 9; ++x) bgr[y * 28 + x * 3] = 40, bgr[y * 28 + x * 3 + 1] = 140, bgr[y * 28 + x * 3 + 2] = 220;
  char path[] = "/tmp/zelk_ijl_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  JPEG_CORE_PROPERTIES p;
  ASSERT_EQ(IJL_OK, ijlInit(&p));
  p.DIBWidth = 9, p.DIBHeight = 2, p.DIBChannels = 3, p.DIBPadBytes = 1, p.DIBColor = IJL_BGR;
  p.DIBBytes = bgr.data();
  p.JPGFile = path, p.JPGWidth = 9, p.JPGHeight = 2, p.JPGChannels = 3, p.JPGColor = IJL_YCBCR;
  p.JPGSubsampling = IJL_411, p.jquality = 100;
  ASSERT_EQ(IJL_OK, ijlWrite(&p, IJL_JFILE_WRITEWHOLEIMAGE));
  ASSERT_EQ(IJL_OK, ijlFree(&p));
  EXPECT_EQ(IJL_INVALID_PROPERTIES, ijlFree(&p));  // once freed, no longer initialised

  FILE* f = fopen(path, "rb");
  ASSERT_NE(nullptr, f);
  std::vector<uint8_t> file(4096);
  file.resize(fread(file.data(), 1, file.size(), f));
  fclose(f);
  unlink(path);
  zelk::JpegFrame frame;
  ASSERT_TRUE(zelk::ScanJpegFrame(file.data(), file.size(), &frame));
  EXPECT_EQ(9, frame.width);
  EXPECT_EQ(2, frame.height);
  EXPECT_EQ(3, frame.components);

  Image img;
  ASSERT_TRUE(zelk::DecodeJPG(kIjl, "w.jpg", file, &img));
  ASSERT_NE(nullptr, img.pixels);
  // 9 x 3 = 27 bytes a row, padded to 28.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_NEAR(40, img.pixels[y * 28 + x * 3], 3);
      EXPECT_NEAR(140, img.pixels[y * 28 + x * 3 + 1], 3);
      EXPECT_NEAR(220, img.pixels[y * 28 + x * 3 + 2], 3);
    }
  EXPECT_TRUE(Failures().empty());
}

TEST(JpegLibrary, RefusesUninitialisedRecordsAndUnknownRequests) {
  JPEG_CORE_PROPERTIES p{};
  EXPECT_EQ(IJL_INVALID_PROPERTIES, ijlRead(&p, IJL_JBUFF_READPARAMS));
  EXPECT_EQ(IJL_INVALID_PROPERTIES, ijlRead(nullptr, IJL_JBUFF_READPARAMS));
  ASSERT_EQ(IJL_OK, ijlInit(&p));
  EXPECT_EQ(IJL_BAD_IO_TYPE, ijlRead(&p, 0));
  EXPECT_EQ(IJL_BAD_IO_TYPE, ijlWrite(&p, 9));
  EXPECT_EQ(IJL_BAD_JPEG, ijlRead(&p, IJL_JBUFF_READPARAMS));  // no bytes given
  // A DIB that does not match the file's size is refused, not overrun.
  std::vector<uint8_t> rgb = V(rgb5x3_jpg, rgb5x3_jpg_len);
  unsigned char small[4];
  p.JPGBytes = rgb.data(), p.JPGSizeBytes = static_cast<uint32_t>(rgb.size());
  p.DIBBytes = small, p.DIBWidth = 1, p.DIBHeight = 1, p.DIBChannels = 3, p.DIBColor = IJL_BGR;
  EXPECT_EQ(IJL_BAD_DIB, ijlRead(&p, IJL_JBUFF_READWHOLEIMAGE));
  ijlFree(&p);
}

}  // namespace
