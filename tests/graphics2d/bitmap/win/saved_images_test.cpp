// SaveBMP and SaveJPG under Wine on displays of both pixel formats, through
// the real ijl15.dll. The files go to the folder named by ZELK_SAVED_IMAGES
// with the pixels each must hold (raw R, G, B rows) and a manifest, for an
// independent decoder to open next (check_saved_images.py, run by CTest
// after this test). Also: the saver with a library that lacks ijlWrite.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::BoxAnswerer;
using zelk::test::FileExists;
using zelk::test::MakeBitmap16;

namespace {

std::string Folder() {
  const char* dir = getenv("ZELK_SAVED_IMAGES");
  return dir ? dir : "";
}

// A smooth picture, 37 x 23 (odd sizes: padded BMP rows, partial chroma
// blocks): red rising across, green down, blue falling against both.
uint8_t Red(int x, int) { return static_cast<uint8_t>(40 + x * 4); }
uint8_t Green(int, int y) { return static_cast<uint8_t>(60 + y * 6); }
uint8_t Blue(int x, int y) { return static_cast<uint8_t>(220 - (x + y) * 2); }
constexpr int kWidth = 37, kHeight = 23;

// What the display splits each of its colours into, by hand: a 565 pixel's
// red is its top 5 bits shifted to the top of a byte, green its 6 middle bits;
// a 555 pixel's green has 5 bits.
struct Split {
  uint8_t r, g, b;
};
Split Expected(int code, uint16_t c) {
  if (code == 0x565) return {static_cast<uint8_t>(c >> 11 << 3), static_cast<uint8_t>((c >> 5 & 63) << 2),
                             static_cast<uint8_t>((c & 31) << 3)};
  return {static_cast<uint8_t>((c >> 10 & 31) << 3), static_cast<uint8_t>((c >> 5 & 31) << 3),
          static_cast<uint8_t>((c & 31) << 3)};
}

class SavedImages : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Displays, SavedImages, ::testing::Values(0x565, 0x555),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0x565 ? "565" : "555"; });

TEST_P(SavedImages, BmpAndJpegForTheIndependentDecoder) {
  const std::string dir = Folder();
  ASSERT_FALSE(dir.empty()) << "ZELK_SAVED_IMAGES is not set";
  CreateDirectoryA(dir.c_str(), nullptr);
  const int code = GetParam();
  CDisplay d(64, 64, code);
  std::vector<uint16_t> pixels;
  std::string rgb;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint16_t c = d.RGBToColor(Red(x, y), Green(x, y), Blue(x, y));
      pixels.push_back(c);
      const Split s = Expected(code, c);
      rgb += static_cast<char>(s.r), rgb += static_cast<char>(s.g), rgb += static_cast<char>(s.b);
    }
  CBitmapX* b = MakeBitmap16(d, kWidth, kHeight, pixels, 0x1234);
  const std::string base = dir + "/" + (code == 0x565 ? "d565" : "d555");
  b->SaveBMP((base + ".bmp").c_str());
  b->SaveJPG((base + ".jpg").c_str(), 90);
  ASSERT_TRUE(FileExists(base + ".bmp"));
  ASSERT_TRUE(FileExists(base + ".jpg"));
  std::ofstream(base + ".rgb", std::ios::binary) << rgb;
  std::ofstream manifest(base + ".txt");
  manifest << kWidth << " " << kHeight << "\n";

  // The quality reaches the encoder: a low one gives a smaller file.
  b->SaveJPG((base + "-q5.jpg").c_str(), 5);
  const size_t high = zelk::test::ReadFileBytes(base + ".jpg").size();
  const size_t low = zelk::test::ReadFileBytes(base + "-q5.jpg").size();
  EXPECT_LT(low, high);
  DeleteFileA((base + "-q5.jpg").c_str());
}

// ---- a library that lacks ijlWrite -----------------------------------------------------

std::string ThisProgram() {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  return exe;
}
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

TEST(SaveJpgLibrary, WithoutIjlWriteNothingIsCalledAndNoFileIsMade) {
  // A copy of this program beside an ijl15.dll that lacks ijlWrite.
  zelk::test::ScopedTempDir dir;
  const std::string app = dir.File("app");
  CreateDirectoryA(app.c_str(), nullptr);
  ASSERT_TRUE(CopyFileA(ThisProgram().c_str(), (app + "\\saver.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((FolderOf(ThisProgram()) + "\\ijl_without_write.dll").c_str(),
                        (app + "\\ijl15.dll").c_str(), FALSE));
  std::string cmd = "\"" + app + "\\saver.exe\" --gtest_also_run_disabled_tests "
                    "--gtest_filter=SaveJpgLibraryChild.DISABLED_ReportsTheMissingEntryPoint";
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(), &si,
                             &pi));
  DWORD code = 1;
  if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  else TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(0u, code);
  EXPECT_TRUE(FileExists(dir.File("child-ok")));
  EXPECT_FALSE(FileExists(dir.File("out.jpg")));
}

TEST(SaveJpgLibraryChild, DISABLED_ReportsTheMissingEntryPoint) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = MakeBitmap16(d, 2, 1, {1, 2});
  BoxAnswerer answer(zelk::test::kFatalTitle, IDCANCEL);
  b->SaveJPG("out.jpg", 75);
  ASSERT_EQ(1u, answer.Wait().size());
  // "加载JPGE动态解码库失败！"
  EXPECT_EQ(zelk::test::FatalBox("\xbc\xd3\xd4\xd8JPGE\xb6\xaf\xcc\xac\xbd\xe2\xc2\xeb\xbf\xe2\xca\xa7\xb0\xdc\xa3\xa1"),
            answer.Wait()[0].text);
  if (!HasFailure()) zelk::test::WriteFileBytes("child-ok", "");
}

}  // namespace
