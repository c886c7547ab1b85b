// Files that claim more than a 32-bit process can hold, through Zelk.dll
// under Wine: each reader gives its own failure value (and message) instead
// of ending the process with an uncaught allocation failure.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>

#include "ZelkCore.h"
#include "tests/core/image_files.h"
#include "tests/core/zip_maker.h"
#include "tests/support/expected_reports.h"
#include "tests/support/win/test_support.h"

using namespace zelk::test;

namespace {

char* C(const std::string& s) { return const_cast<char*>(s.c_str()); }

struct Image : GRAPHICS_FILE {
  Image() { width = -7, height = -9, hasAlpha = 1, pixels = nullptr; }
  ~Image() { delete[] pixels; }
};

class HugeFiles : public ::testing::Test {
 protected:
  ScopedTempDir dir_;
};

TEST_F(HugeFiles, RunLengthTgaOfMorePixelsThanTheProcessHoldsGivesNoPixels) {
  ASSERT_TRUE(WriteFileBytes("huge.tga", RunLengthTga(20000, 20000)));
  Image image;
  LoadFromTGA(C("huge.tga"), &image, nullptr);
  EXPECT_EQ(image.pixels, nullptr);
  // The process goes on: a small image still loads.
  Image small;
  ASSERT_TRUE(WriteFileBytes("small.tga", RunLengthTga(128, 2)));
  LoadFromTGA(C("small.tga"), &small, nullptr);
  ASSERT_NE(small.pixels, nullptr);
  EXPECT_EQ(small.width, 128);
  EXPECT_EQ(small.height, 2);
}

TEST_F(HugeFiles, PackagedBmpOfTwentyThousandSquareGivesNoPixels) {
  // 20000 x 20000 x 3 bytes of pixels behind a real header: 1.2 GB, made
  // and deflated a piece at a time.
  const std::string header = Bmp(20000, 20000, 24, "", "");
  const uint64_t size = header.size() + 20000ull * 20000 * 3;
  ASSERT_TRUE(MakeZipStreamed(dir_.File("huge.zip"), "huge.bmp", size, [&](uint64_t at, char* out, size_t n) {
    memset(out, 0x40, n);
    if (at < header.size()) memcpy(out, header.data() + at, std::min<size_t>(n, header.size() - at));
  }));
  std::unique_ptr<iFilePackage> pack(CreateFilePackage(dir_.File("huge.zip").c_str()));
  // Either the entry's bytes cannot be held (the package reports the buffer
  // and the short read) or they can and the decoded pixels cannot: no
  // pixels either way, and the process goes on.
  BoxAnswerer boxes(kFatalTitle, IDCANCEL, 2, 4000);
  Image image;
  LoadFromBMP(C("huge.bmp"), &image, pack.get());
  EXPECT_EQ(image.pixels, nullptr);
  for (const BoxSeen& box : boxes.Wait()) {
    EXPECT_TRUE(box.text == FatalBox("Ths buffer size is't enough.") || box.text == FatalBox("")) << box.text;
  }
}

TEST_F(HugeFiles, LengthOfAnEntryClaimingFourGigabytesIsZeroAndReported) {
  ASSERT_TRUE(MakeZip(dir_.File("claims.zip"), {{"big.bin", std::string(100, 'b'), false}}));
  ASSERT_TRUE(ClaimEntrySize(dir_.File("claims.zip"), 0xFFFFFFFFu));
  std::unique_ptr<iFilePackage> pack(CreateFilePackage(dir_.File("claims.zip").c_str()));
  ASSERT_TRUE(pack->LocateFile("big.bin"));
  EXPECT_GE(pack->GetCurrentFileSize(), 0) << "never a negative size";
  BoxAnswerer box(kFatalTitle, IDCANCEL);
  EXPECT_EQ(GetFileLength(C("big.bin"), pack.get()), 0);
  const auto& seen = box.Wait();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, FatalBox(MissingEntryText("big.bin", dir_.File("claims.zip"))));

  // An entry of a size a game can use is given as it is, without a report.
  ASSERT_TRUE(MakeZip(dir_.File("fine.zip"), {{"fine.bin", std::string(100, 'f'), false}}));
  std::unique_ptr<iFilePackage> fine(CreateFilePackage(dir_.File("fine.zip").c_str()));
  EXPECT_EQ(GetFileLength(C("fine.bin"), fine.get()), 100);
}

TEST_F(HugeFiles, IniTextFromAThreeHundredMegabyteEntryGrowsOrRefusesCleanly) {
  const std::string head = "[Main]\r\nkey=1\r\n";
  const uint64_t size = 300ull << 20;
  ASSERT_TRUE(MakeZipStreamed(dir_.File("ini.zip"), "big.ini", size, [&](uint64_t at, char* out, size_t n) {
    memset(out, 'x', n);
    if (at < head.size()) memcpy(out, head.data() + at, std::min<size_t>(n, head.size() - at));
    if (at + n == size) out[n - 1] = '\n';
  }));
  std::unique_ptr<iFilePackage> pack(CreateFilePackage(dir_.File("ini.zip").c_str()));
  std::unique_ptr<iIniFile> ini(CreateIniFile(C("big.ini"), pack.get()));
  if (!ini->GetData()) return;  // too large to hold at all: no text, nothing to grow
  EXPECT_EQ(ini->ReadInt(C("Main"), C("key")), 1);
  // Each write either grows the text or leaves it as it was and says so.
  for (int i = 0; i < 4; ++i) {
    const std::string section = "Added" + std::to_string(i);
    if (ini->WriteString(C(section), C("k"), C("v"))) {
      std::unique_ptr<char[]> v(ini->ReadString(C(section), C("k")));
      ASSERT_NE(v, nullptr);
      EXPECT_STREQ(v.get(), "v");
    } else {
      EXPECT_EQ(ini->ReadString(C(section), C("k")), nullptr);
    }
    EXPECT_EQ(ini->ReadInt(C("Main"), C("key")), 1);
  }
}

}  // namespace
