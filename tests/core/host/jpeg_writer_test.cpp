// The encoding steps of SaveJPG natively: what the saver hands the JPEG
// library (through entry points that record it), that the library is freed
// exactly when its init succeeded, and what our ijl15 code writes for it.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <vector>

#include "core/ijl15/ijl15.h"
#include "core/jpeg_writer.h"

namespace {

JPEG_CORE_PROPERTIES g_seen;
int g_inits, g_writes, g_frees;
IJLERR g_initResult, g_writeResult;

IJLERR IJL_CALL Init(JPEG_CORE_PROPERTIES*) { return ++g_inits, g_initResult; }
IJLERR IJL_CALL Write(JPEG_CORE_PROPERTIES* p, int io) {
  ++g_writes;
  g_seen = *p;
  return io == IJL_JFILE_WRITEWHOLEIMAGE ? g_writeResult : -99;
}
IJLERR IJL_CALL Free(JPEG_CORE_PROPERTIES*) { return ++g_frees, IJL_OK; }

void Reset(IJLERR init, IJLERR write) {
  g_inits = g_writes = g_frees = 0;
  g_initResult = init, g_writeResult = write;
  g_seen = JPEG_CORE_PROPERTIES{};
}

TEST(EncodeJPG, HandsTheLibraryTheSaversProperties) {
  unsigned char bgr[5 * 3 * 2] = {};
  Reset(IJL_OK, IJL_OK);
  EXPECT_EQ(IJL_OK, zelk::EncodeJPG({Init, Write, Free}, "out.jpg", bgr, 5, 2, 137));
  EXPECT_EQ(1, g_writes);
  EXPECT_EQ(5, g_seen.DIBWidth);
  EXPECT_EQ(2, g_seen.DIBHeight);
  EXPECT_EQ(3, g_seen.DIBChannels);
  EXPECT_EQ(0, g_seen.DIBPadBytes);  // width 5 too: the rows are unpadded
  EXPECT_EQ(IJL_BGR, g_seen.DIBColor);
  EXPECT_EQ(bgr, g_seen.DIBBytes);
  EXPECT_STREQ("out.jpg", g_seen.JPGFile);
  EXPECT_EQ(5, g_seen.JPGWidth);
  EXPECT_EQ(2, g_seen.JPGHeight);
  EXPECT_EQ(3, g_seen.JPGChannels);
  EXPECT_EQ(IJL_YCBCR, g_seen.JPGColor);
  EXPECT_EQ(IJL_411, g_seen.JPGSubsampling);
  EXPECT_EQ(137, g_seen.jquality);  // passed on unchanged
}

TEST(EncodeJPG, FreesTheLibraryWheneverItsInitSucceeded) {
  unsigned char bgr[3] = {};
  struct Case {
    IJLERR init, write;
    int writes, frees;
  };
  const Case cases[] = {{IJL_OK, IJL_OK, 1, 1}, {IJL_OK, IJL_FILE_ERROR, 1, 1}, {IJL_INVALID_PROPERTIES, IJL_OK, 0, 0}};
  for (const Case& c : cases) {
    Reset(c.init, c.write);
    zelk::EncodeJPG({Init, Write, Free}, "x.jpg", bgr, 1, 1, 75);
    EXPECT_EQ(c.writes, g_writes) << c.init << " " << c.write;
    EXPECT_EQ(c.frees, g_frees) << c.init << " " << c.write;
  }
}

// The start-of-frame segment's sampling factors of a written file.
std::vector<int> Sampling(const std::vector<unsigned char>& f) {
  for (size_t i = 2; i + 10 < f.size(); ++i)
    if (f[i] == 0xFF && f[i + 1] == 0xC0) {
      std::vector<int> out;
      for (int c = 0; c < f[i + 9]; ++c) out.push_back(f[i + 11 + 3 * c]);
      return out;
    }
  return {};
}

TEST(EncodeJPG, OurLibraryWritesChromaHalvedBothWays) {
  // 4:1:1 in the library's naming: luma 2 x 2, each chroma channel 1 x 1.
  std::vector<unsigned char> bgr(17 * 9 * 3, 128);
  char path[] = "/tmp/zelk_jpeg_writer_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(IJL_OK, zelk::EncodeJPG({ijlInit, ijlWrite, ijlFree}, path, bgr.data(), 17, 9, 80));
  FILE* f = fopen(path, "rb");
  ASSERT_NE(nullptr, f);
  std::vector<unsigned char> file(65536);
  file.resize(fread(file.data(), 1, file.size(), f));
  fclose(f);
  unlink(path);
  EXPECT_EQ((std::vector<int>{0x22, 0x11, 0x11}), Sampling(file));
}

}  // namespace
