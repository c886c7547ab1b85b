// SaveBMP and SaveJPG under Wine on displays of both pixel formats, through
// the real ijl15.dll. The files go to the folder named by ZELK_SAVED_IMAGES
// with the pixels each must hold (raw R, G, B rows) and a manifest, for an
// independent decoder to open next (check_saved_images.py, run by CTest
// after this test). Also: the saver with a library that lacks ijlWrite, and
// with one that writes down what the saver hands it.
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

// Runs the child test `filter` in a copy of this program beside `library`
// (a DLL built beside this program) as its ijl15.dll, in the folder `dir`;
// its exit code.
DWORD RunBesideLibrary(const zelk::test::ScopedTempDir& dir, const std::string& library,
                       const std::string& filter) {
  const std::string app = dir.File("app");
  CreateDirectoryA(app.c_str(), nullptr);
  if (!CopyFileA(ThisProgram().c_str(), (app + "\\saver.exe").c_str(), FALSE) ||
      !CopyFileA((FolderOf(ThisProgram()) + "\\" + library).c_str(), (app + "\\ijl15.dll").c_str(), FALSE))
    return 2;
  std::string cmd = "\"" + app + "\\saver.exe\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(), &si, &pi))
    return 3;
  DWORD code = 1;
  if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  else TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

TEST(SaveJpgLibrary, WithoutIjlWriteNothingIsCalledAndNoFileIsMade) {
  // A copy of this program beside an ijl15.dll that lacks ijlWrite.
  zelk::test::ScopedTempDir dir;
  EXPECT_EQ(0u, RunBesideLibrary(dir, "ijl_without_write.dll",
                                 "SaveJpgLibraryChild.DISABLED_ReportsTheMissingEntryPoint"));
  EXPECT_TRUE(FileExists(dir.File("child-ok")));
  EXPECT_FALSE(FileExists(dir.File("out.jpg")));
}

TEST(SaveJpgLibrary, AnAnimationHandsTheLibraryItsOwnEmptyPicture) {
  // Beside a library that writes down each ijlWrite: the animation, on a
  // 5 x 3 frame, hands over its own 0 x 0 picture; a plain 5 x 3 bitmap
  // its own size.
  zelk::test::ScopedTempDir dir;
  EXPECT_EQ(0u, RunBesideLibrary(dir, "ijl_recorder.dll", "SaveJpgLibraryChild.DISABLED_SavesAnAnimation"));
  EXPECT_TRUE(FileExists(dir.File("child-ok")));
  EXPECT_EQ("anim.jpg: io 8; DIB 0 x 0, 3 channels, pad 0, colour 2; JPG 0 x 0, 3 channels, colour 3, "
            "subsampling 1; quality 75\n"
            "plain.jpg: io 8; DIB 5 x 3, 3 channels, pad 0, colour 2; JPG 5 x 3, 3 channels, colour 3, "
            "subsampling 1; quality 60\n",
            zelk::test::ReadFileBytes(dir.File("ijl-write.txt")));
  EXPECT_FALSE(FileExists(dir.File("anim.jpg")));
}

TEST(SaveJpgLibraryChild, DISABLED_SavesAnAnimation) {
  CDisplay d(8, 8, 0x565);
  auto* anim = new CAnimation;
  d.AddBitmap(anim);
  anim->SetOwner(&d);
  anim->AppendFrame(MakeBitmap16(d, 5, 3, std::vector<uint16_t>(15, 0x1234)));
  anim->FirstFrame();
  BoxAnswerer answer(zelk::test::kFatalTitle, IDCANCEL, 1, 1000);
  anim->SaveJPG("anim.jpg", 75);
  MakeBitmap16(d, 5, 3, std::vector<uint16_t>(15, 0x1234))->SaveJPG("plain.jpg", 60);
  EXPECT_TRUE(answer.Wait().empty()) << "no box";
  if (!HasFailure()) zelk::test::WriteFileBytes("child-ok", "");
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
