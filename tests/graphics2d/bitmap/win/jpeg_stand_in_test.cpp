// LoadFromJPG, iDisplay::LoadJPG and iBitmapX::SaveJPG with a JPEG library
// that knows the properties record only as the published layout
// (ijl_stand_in.cpp), as a game that ships the original ijl15.dll gives
// the engine. This program sits in a folder of its own, with the stand-in
// as its ijl15.dll. What the engine delivers must be the stand-in's, byte
// for byte; nothing may be reported, and nothing on the stack or the heap
// overwritten by the library's writes into its record.
#include <gtest/gtest.h>

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/graphics2d/bitmap/win/ijl_stand_in.h"
#include "tests/graphics2d/graphics_test_support.h"

namespace si = zelk::test::stand_in;
using zelk::test::BoxAnswerer;
using zelk::test::BoxSeen;

namespace {

// Runs fn in frames below a band of 64 KiB of this frame, filled with a
// pattern: a record on the stack of the calls below, written by the
// library as far as its published size, reaches into the band.
__attribute__((noinline)) bool LeavesTheStackAlone(const std::function<void()>& fn) {
  constexpr size_t kBand = 64 * 1024;
  volatile unsigned char band[kBand];
  for (size_t i = 0; i < kBand; ++i) band[i] = 0xC3;
  fn();
  for (size_t i = 0; i < kBand; ++i)
    if (band[i] != 0xC3) return false;
  return true;
}

bool HeapsValid() {
  HANDLE heaps[64];
  const DWORD n = GetProcessHeaps(64, heaps);
  for (DWORD i = 0; i < n && i < 64; ++i)
    if (!HeapValidate(heaps[i], 0, nullptr)) return false;
  return true;
}

std::string Texts(const std::vector<BoxSeen>& boxes) {
  std::string all;
  for (const BoxSeen& b : boxes) all += b.text + "\n";
  return all;
}

// The picture the stand-in delivers (si::kImage, B, G, R), as 565 pixels
// worked by hand: (R >> 3) << 11 | (G >> 2) << 5 | B >> 3.
const std::vector<uint16_t> kImage565 = {
    0xF800, 0x07E0, 0x001F, 0x0000, 0xFFFF,  //
    0x1021, 0x2043, 0x3065, 0x4087, 0x50A9,  //
    0xCC02, 0x198C, 0x9339, 0x5D07, 0x803F,
};

class StandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path = exe;
    path = path.substr(0, path.find_last_of("\\/") + 1) + "ijl15.dll";
    // Held loaded, so that what it noted outlives the engine's unloading of it.
    module_ = LoadLibraryA(path.c_str());
    ASSERT_NE(nullptr, module_) << path;
    calls_ = reinterpret_cast<Text>(reinterpret_cast<void*>(GetProcAddress(module_, "StandInCalls")));
    notes_ = reinterpret_cast<Text>(reinterpret_cast<void*>(GetProcAddress(module_, "StandInNotes")));
    reset_ = reinterpret_cast<Reset>(reinterpret_cast<void*>(GetProcAddress(module_, "StandInReset")));
    ASSERT_TRUE(calls_ && notes_ && reset_) << path << " is not the stand-in";
    reset_();
    ASSERT_TRUE(zelk::test::WriteFileBytes("stand-in.jpg", std::string(si::kFile, si::kFileBytes)));
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  // Runs fn; expects the stand-in to have seen `calls` and nothing amiss,
  // no Failed box, and the stack band and the heaps intact.
  void ExpectCleanCalls(const std::string& calls, const std::function<void()>& fn) {
    BoxAnswerer answer(zelk::test::kFatalTitle, IDCANCEL, 4, 1000);
    EXPECT_TRUE(LeavesTheStackAlone(fn)) << "the stack below the caller was written";
    EXPECT_TRUE(HeapsValid()) << "a heap is damaged";
    EXPECT_EQ(calls, std::string(calls_()));
    EXPECT_EQ("", std::string(notes_()));
    EXPECT_EQ("", Texts(answer.Wait())) << "Failed boxes";
  }

  zelk::test::ScopedTempDir dir_;

 private:
  using Text = const char*(__stdcall*)();
  using Reset = void(__stdcall*)();
  HMODULE module_ = nullptr;
  Text calls_ = nullptr;
  Text notes_ = nullptr;
  Reset reset_ = nullptr;
};

TEST_F(StandIn, LoadFromJPGDeliversItsPictureByteForByte) {
  GRAPHICS_FILE file{-1, -1, 1, nullptr};
  ExpectCleanCalls("init read1 read3 free",
                   [&] { LoadFromJPG(const_cast<char*>("stand-in.jpg"), &file, nullptr); });
  ASSERT_NE(nullptr, file.pixels);
  EXPECT_EQ(si::kWidth, file.width);
  EXPECT_EQ(si::kHeight, file.height);
  EXPECT_EQ(0, file.hasAlpha);
  // Rows of 15 bytes and 1 of padding, the padding as the stand-in wrote it.
  EXPECT_EQ(std::vector<unsigned char>(si::kImage, si::kImage + sizeof si::kImage),
            std::vector<unsigned char>(file.pixels, file.pixels + 48));
  delete[] file.pixels;
}

TEST_F(StandIn, LoadJPGMakesItsPictureABitmap) {
  CDisplay display(64, 64, 0x565);
  iDisplay* d = &display;
  iBitmapX* b = nullptr;
  ExpectCleanCalls("init read1 read3 free", [&] { b = d->LoadJPG(const_cast<char*>("stand-in.jpg"), nullptr); });
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(si::kWidth, b->GetWidth());
  EXPECT_EQ(si::kHeight, b->GetHeight());
  EXPECT_EQ(kImage565, zelk::test::Image16(b));
}

TEST_F(StandIn, SaveJPGHandsItTheRowsAndTheQuality) {
  CDisplay display(64, 64, 0x565);
  iBitmapX* b = zelk::test::MakeBitmap16(display, si::kWidth, si::kHeight, kImage565, 0x1234);
  ExpectCleanCalls("init write8 free", [&] { b->SaveJPG("out.jpg", 37); });
  // The tag, quality 37, then each pixel's B, G, R by hand from its 565
  // value (R = top 5 bits << 3, G = middle 6 bits << 2, B = low 5 bits << 3),
  // rows unpadded; the pad pixels 0x1234 are not handed over.
  const unsigned char rows[45] = {
      0, 0, 248,  0, 252, 0,  248, 0, 0,  0, 0, 0,  248, 252, 248,
      8, 4, 16,  24, 8, 32,  40, 12, 48,  56, 16, 64,  72, 20, 80,
      16, 128, 200,  96, 48, 24,  200, 100, 144,  56, 160, 88,  248, 4, 128,
  };
  const std::string want = std::string(si::kWrittenTag) + std::string("\x25\0\0\0", 4) +
                           std::string(reinterpret_cast<const char*>(rows), sizeof rows);
  EXPECT_EQ(want, zelk::test::ReadFileBytes("out.jpg"));
}

}  // namespace
