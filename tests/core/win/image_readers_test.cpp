// LoadFromTGA, LoadFromBMP and LoadFromJPG through Zelk.dll under Wine: from
// packages and the disk, their messages and log lines, and where ijl15.dll
// is looked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelkCore.h"
#include "tests/support/expected_reports.h"
#include "tests/core/image_files.h"
#include "tests/core/jpeg_samples.h"
#include "tests/support/win/test_support.h"
#include "tests/core/zip_maker.h"

using namespace zelk::test;

namespace {

const std::string& kFatalTitle = zelk::test::kFatalTitle;
std::string Box(const std::string& message) { return zelk::test::FatalBox(message); }
std::string MissingEntry(const std::string& name, const std::string& package) {
  return zelk::test::MissingEntryText(name, package);
}
std::string MissingFile(const std::string& name) { return zelk::test::MissingFileText(name); }
// 文件〈NAME〉已成功打开！<br>
std::string Opened(const std::string& name) {
  return "\xce\xc4\xbc\xfe\xa1\xb4" + name + "\xa1\xb5\xd2\xd1\xb3\xc9\xb9\xa6\xb4\xf2\xbf\xaa\xa3\xa1<br>";
}
// 加载JPGE动态解码库失败！
const std::string kNoLibrary = "\xbc\xd3\xd4\xd8JPGE\xb6\xaf\xcc\xac\xbd\xe2\xc2\xeb\xbf\xe2\xca\xa7\xb0\xdc\xa3\xa1";
// JPGE图形无法进行解码！
const std::string kCannotDecode = "JPGE\xcd\xbc\xd0\xce\xce\xde\xb7\xa8\xbd\xf8\xd0\xd0\xbd\xe2\xc2\xeb\xa3\xa1";

// The readers take a plain char*. A temporary made from a literal lives to the end of the whole
// call expression, so the pointer is good for the call itself and no longer.
char* C(const std::string& s) { return const_cast<char*>(s.c_str()); }
std::string S(const unsigned char* p, unsigned n) { return std::string(reinterpret_cast<const char*>(p), n); }

// The odd size and the set hasAlpha are there so that a test can tell a field the reader wrote
// from one it left alone. The pixels a reader allocates belong to the caller, and the destructor
// frees them.
struct Image : GRAPHICS_FILE {
  Image() { width = -7, height = -9, hasAlpha = 1, pixels = nullptr; }
  ~Image() { delete[] pixels; }
  std::vector<int> Bytes(size_t n) const { return std::vector<int>(pixels, pixels + n); }
};

// The log written while `body` runs.
template <typename F>
std::string Logged(F body) {
  CreateDebugMessageOutput();
  body();
  ReleaseDebugMessageOutput();
  return ReadFileBytes("Debug.htm");
}

// A 2 x 1 24-bit TGA stored bottom-up and its decoded bytes (A, B, G, R).
const std::string kTga = Tga(2, 24, 2, 1, 0x00, Bytes({1, 2, 3, 4, 5, 6}));
// A 24-bit pixel has no alpha of its own, so 255 is put before it: 1, 2, 3 becomes 255, 1, 2, 3.
// With a single row, the bottom-up order changes nothing here.
const std::vector<int> kTgaPixels = {255, 1, 2, 3, 255, 4, 5, 6};
// A 1 x 2 24-bit BMP (bottom row first) and its decoded bytes (R, G, B, top first).
const std::string kBmp = Bmp(1, 2, 24, "", Bytes({1, 2, 3, 0, 4, 5, 6, 0}));
// The file's rows are 1, 2, 3 and 4, 5, 6, each with a zero that pads it to four bytes. The second
// is the top row, so it comes first, with its bytes reversed: 6, 5, 4, then 3, 2, 1.
const std::vector<int> kBmpPixels = {6, 5, 4, 3, 2, 1};

// The same three pictures are in the package under art/ and in the current directory without that
// folder, so a name that fits one place is missing from the other and shows where a reader looked.
class ImageReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeZip(dir.File("images.zip"), {{"art/Hero.tga", kTga, true},
                                                 {"art/wall.bmp", kBmp, false},
                                                 {"art/photo.jpg", S(rgb5x3_jpg, rgb5x3_jpg_len), true}}));
    pack.reset(CreateFilePackage(dir.File("images.zip").c_str()));
    WriteFileBytes("hero.tga", kTga);
    WriteFileBytes("wall.bmp", kBmp);
    WriteFileBytes("photo.jpg", S(rgb5x3_jpg, rgb5x3_jpg_len));
  }
  ScopedTempDir dir;
  std::unique_ptr<iFilePackage> pack;
};

TEST_F(ImageReaders, TgaFromThePackageAndFromTheDiskIsLogged) {
  Image fromPack, fromDisk;
  std::string log = Logged([&] {
    // The entry is stored as art/Hero.tga: package names match in any case, while the log keeps
    // the spelling the caller used.
    LoadFromTGA(C("ART/HERO.TGA"), &fromPack, pack.get());
    LoadFromTGA(C("hero.tga"), &fromDisk, nullptr);
  });
  for (Image* img : {&fromPack, &fromDisk}) {
    ASSERT_NE(nullptr, img->pixels);
    EXPECT_EQ(2, img->width);
    EXPECT_EQ(1, img->height);
    EXPECT_EQ(0, img->hasAlpha);
    EXPECT_EQ(kTgaPixels, img->Bytes(8));
  }
  EXPECT_NE(std::string::npos, log.find(Opened("ART/HERO.TGA") + Opened("hero.tga"))) << log;
}

TEST_F(ImageReaders, BmpFromThePackageAndFromTheDisk) {
  Image fromPack, fromDisk;
  LoadFromBMP(C("art/WALL.bmp"), &fromPack, pack.get());
  LoadFromBMP(C("wall.bmp"), &fromDisk, nullptr);
  for (Image* img : {&fromPack, &fromDisk}) {
    ASSERT_NE(nullptr, img->pixels);
    EXPECT_EQ(1, img->width);
    EXPECT_EQ(2, img->height);
    EXPECT_EQ(0, img->hasAlpha);
    EXPECT_EQ(kBmpPixels, img->Bytes(6));
  }
}

// Each file fails at a different point: a colour-mapped TGA, pixel data one byte short, a
// compressed BMP and a 32-bit one. No box is answered here, so an unexpected message would hold
// the test up instead of passing unnoticed.
TEST_F(ImageReaders, FilesThatFailTheirChecksGiveNoPixelsAndNoMessage) {
  WriteFileBytes("mapped.tga", Tga(1, 8, 2, 1, 0x00, Bytes({1, 2})));
  WriteFileBytes("cut.tga", kTga.substr(0, kTga.size() - 1));
  WriteFileBytes("rle.bmp", Bmp(1, 1, 8, std::string(1024, '\0'), Bytes({0, 0, 0, 0}), 1));
  WriteFileBytes("deep.bmp", Bmp(3, 4, 32, "", std::string(48, '\0')));
  Image mapped, cut, rle, deep;
  std::string log = Logged([&] {
    LoadFromTGA(C("mapped.tga"), &mapped, nullptr);
    LoadFromTGA(C("cut.tga"), &cut, nullptr);
    LoadFromBMP(C("rle.bmp"), &rle, nullptr);
    LoadFromBMP(C("deep.bmp"), &deep, nullptr);
  });
  for (Image* img : {&mapped, &cut, &rle}) {
    EXPECT_EQ(nullptr, img->pixels);
    EXPECT_EQ(0, img->hasAlpha);  // cleared first
    // Still the starting values: a refused file leaves the size alone, so a caller has to go by
    // pixels.
    EXPECT_EQ(-7, img->width);
    EXPECT_EQ(-9, img->height);
  }
  // A 32-bit BMP: no pixels, but its size is set and it is logged as opened.
  EXPECT_EQ(nullptr, deep.pixels);
  EXPECT_EQ(3, deep.width);
  EXPECT_EQ(4, deep.height);
  EXPECT_EQ(std::string::npos, log.find(Opened("mapped.tga")));
  EXPECT_EQ(std::string::npos, log.find(Opened("cut.tga")));
  EXPECT_EQ(std::string::npos, log.find(Opened("rle.bmp")));
  EXPECT_NE(std::string::npos, log.find(Opened("deep.bmp")));
}

TEST_F(ImageReaders, TgaMissingFromThePackageIsNotLookedForOnTheDisk) {
  Image img;
  // Set up before the load, because the message box is modal and the load does not return until it
  // is answered.
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  // On the disk hero.tga exists, but the package has only art/Hero.tga, so the folder is part of
  // an entry's name.
  LoadFromTGA(C("hero.tga"), &img, pack.get());
  ASSERT_EQ(1u, answer.Wait().size());
  EXPECT_EQ(Box(MissingEntry("hero.tga", dir.File("images.zip"))), answer.Wait()[0].text);
  EXPECT_EQ(nullptr, img.pixels);
}

TEST_F(ImageReaders, BmpMissingFromTheDiskIsNotLookedForInAPackage) {
  Image img;
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  LoadFromBMP(C("art/wall.bmp"), &img, nullptr);
  ASSERT_EQ(1u, answer.Wait().size());
  EXPECT_EQ(Box(MissingFile("art/wall.bmp")), answer.Wait()[0].text);
  EXPECT_EQ(nullptr, img.pixels);
}

TEST_F(ImageReaders, JpegFromThePackageAndFromTheDiskIsLogged) {
  Image fromPack, fromDisk;
  std::string log = Logged([&] {
    LoadFromJPG(C("Art/Photo.JPG"), &fromPack, pack.get());
    LoadFromJPG(C("photo.jpg"), &fromDisk, nullptr);
  });
  for (Image* img : {&fromPack, &fromDisk}) {
    ASSERT_NE(nullptr, img->pixels);
    EXPECT_EQ(5, img->width);
    EXPECT_EQ(3, img->height);
    EXPECT_EQ(0, img->hasAlpha);
    // B, G, R of R 200 G 100 B 50; rows of 15 bytes padded to 16.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        // The last pixel, x 4 and y 2, starts at 2 * 16 + 4 * 3 = 44. JPEG is lossy, so each
        // channel may be off by two.
        EXPECT_NEAR(50, img->pixels[y * 16 + x * 3], 2);
        EXPECT_NEAR(100, img->pixels[y * 16 + x * 3 + 1], 2);
        EXPECT_NEAR(200, img->pixels[y * 16 + x * 3 + 2], 2);
      }
  }
  EXPECT_NE(std::string::npos, log.find(Opened("Art/Photo.JPG") + Opened("photo.jpg"))) << log;
}

TEST_F(ImageReaders, JpegMissingFromThePackage) {
  Image img;
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  LoadFromJPG(C("photo.jpg"), &img, pack.get());
  ASSERT_EQ(1u, answer.Wait().size());
  EXPECT_EQ(Box(MissingEntry("photo.jpg", dir.File("images.zip"))), answer.Wait()[0].text);
  EXPECT_EQ(nullptr, img.pixels);
}

TEST_F(ImageReaders, JpegWithAHugeHeaderTakesTheDecodeFailure) {
  // The frame header of the 5 x 3 file set to 65535 x 65535.
  std::string file = S(rgb5x3_jpg, rgb5x3_jpg_len);
  size_t sof = file.find("\xff\xc0");
  ASSERT_NE(std::string::npos, sof);
  // After the two marker bytes come a two-byte length and one byte of precision, so height and
  // width are the four bytes from offset 5. At three bytes a pixel the claimed picture needs about
  // 12.9 GB, beyond a 32-bit address space.
  file.replace(sof + 5, 4, "\xff\xff\xff\xff");
  WriteFileBytes("huge.jpg", file);
  Image img;
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  LoadFromJPG(C("huge.jpg"), &img, nullptr);
  ASSERT_EQ(1u, answer.Wait().size());
  EXPECT_EQ(Box(kCannotDecode), answer.Wait()[0].text);
  EXPECT_EQ(nullptr, img.pixels);
}

// ---- where ijl15.dll comes from ----

std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }
std::string ThisProgram() {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  return exe;
}

// Runs a copy of this program from `folder` (holding it and Zelk.dll) in the
// current directory `workdir`; the child's verdict is the file "child-ok".
bool ChildPasses(const std::string& folder, const std::string& workdir, const std::string& test) {
  // The child tests are marked DISABLED_ so that a normal run skips them; the first flag lets them
  // run and the filter leaves out everything else. The quotes keep a folder with spaces in one
  // piece.
  std::string cmd = "\"" + folder + "\\readers.exe\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, workdir.c_str(), &si, &pi))
    return false;
  // Stays 1 when the wait times out, so a child stuck on an unanswered box counts as failed.
  DWORD code = 1;
  if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    TerminateProcess(pi.hProcess, 1);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // An exit code of 0 alone could also come from a run in which the filter matched no test; the
  // file shows that the child's checks were reached and passed.
  return code == 0 && FileExists(workdir + "\\child-ok");
}

// Puts the program and Zelk.dll in app, without ijl15.dll, and gives the child an empty current
// directory, work. A fresh process is needed because the Zelk.dll in use here sits beside the real
// library.
class JpegLibraryPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    bin = Folder(ThisProgram());
    app = dir.File("app");
    work = dir.File("work");
    CreateDirectoryA(app.c_str(), nullptr);
    CreateDirectoryA(work.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(ThisProgram().c_str(), (app + "\\readers.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((bin + "\\Zelk.dll").c_str(), (app + "\\Zelk.dll").c_str(), FALSE));
  }
  ScopedTempDir dir;
  std::string bin, app, work;
};

TEST_F(JpegLibraryPlace, NotLoadedFromTheCurrentDirectory) {
  // The real library sits only in the current directory, where a search by
  // bare name would find it.
  ASSERT_TRUE(CopyFileA((bin + "\\ijl15.dll").c_str(), (work + "\\ijl15.dll").c_str(), FALSE));
  // The second child is the control: it shows that the copy in work can be loaded, so the first
  // one's missing-library message comes from where the reader looks.
  EXPECT_TRUE(ChildPasses(app, work, "JpegLibraryChild.DISABLED_ReportsMissingLibrary:"
                                     "JpegLibraryChild.DISABLED_BareNameWouldFindIt"));
}

TEST_F(JpegLibraryPlace, MissingEntryPointsAreTheSameFailure) {
  // A DLL named ijl15.dll beside Zelk.dll that exports none of ijlInit,
  // ijlRead or ijlFree.
  ASSERT_TRUE(CopyFileA((bin + "\\Zelk.dll").c_str(), (app + "\\ijl15.dll").c_str(), FALSE));
  EXPECT_TRUE(ChildPasses(app, work, "JpegLibraryChild.DISABLED_ReportsMissingLibrary"));
}

// Children: run by the tests above with a copy of this program.
TEST(JpegLibraryChild, DISABLED_ReportsMissingLibrary) {
  WriteFileBytes("photo.jpg", S(rgb5x3_jpg, rgb5x3_jpg_len));
  Image img;
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  LoadFromJPG(C("photo.jpg"), &img, nullptr);
  ASSERT_EQ(1u, answer.Wait().size());
  EXPECT_EQ(Box(kNoLibrary), answer.Wait()[0].text);
  EXPECT_EQ(nullptr, img.pixels);
  // Written last and only if every check held; the parent looks just for the file's existence.
  if (!HasFailure()) WriteFileBytes("child-ok", "");
}

TEST(JpegLibraryChild, DISABLED_BareNameWouldFindIt) {
  HMODULE m = LoadLibraryA("ijl15.dll");
  EXPECT_NE(nullptr, m);
  EXPECT_NE(nullptr, m ? GetProcAddress(m, "ijlRead") : nullptr);
  if (m) FreeLibrary(m);
  // Tests run in the order they are defined, so this takes back the file the first child left.
  if (HasFailure()) DeleteFileA("child-ok");
}

}  // namespace
