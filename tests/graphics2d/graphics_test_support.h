// Helpers for the 2D tests that run both natively and under Wine through
// Zelk.dll: bitmaps made by hand (the factory builds them the same way),
// and what the library reported (log lines, Failed boxes).
#ifndef ZELK_TESTS_GRAPHICS2D_GRAPHICS_TEST_SUPPORT_H
#define ZELK_TESTS_GRAPHICS2D_GRAPHICS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/expected_reports.h"
#include "graphics2d/bitmap/animation.h"
#include "graphics2d/display/display.h"

#if defined(_WIN32)
#  include "tests/support/win/test_support.h"
#else
#  include <stdlib.h>
#  include <unistd.h>

#  include "core/host/messages.h"
#endif

namespace zelk::test {

#if defined(_WIN32)
using TempDir = ScopedTempDir;
#else
// A fresh folder made the current directory for the test; removed with what
// it holds when it goes.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/zelk-test-XXXXXX";
    path_ = mkdtemp(pattern);
    previous_ = getcwd(nullptr, 0);
    if (chdir(path_.c_str()) != 0) path_.clear();
  }
  ~TempDir() {
    if (chdir(previous_) != 0) {
    }
    free(previous_);
    std::string cmd = "rm -rf '" + path_ + "'";
    if (system(cmd.c_str()) != 0) {
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  char* previous_;
};
#endif

inline int32_t PadFor(int32_t width) { return (4 - width % 4) % 4; }

// A BFMT_BUFFER16 bitmap of the display with the given rows (width x height
// values, top row first); pad pixels hold `pad`. Owned by the display.
inline CBitmapX* MakeBitmap16(CDisplay& display, int32_t width, int32_t height,
                              const std::vector<uint16_t>& pixels, uint16_t pad = 0, bool alpha = false) {
  auto* b = new CBitmapX;
  display.AddBitmap(b);
  b->SetOwner(&display);
  b->SetWidth(width);
  b->SetHeight(height);
  b->SetPitchPad(PadFor(width));
  int32_t pitch = b->GetPitch();
  auto* buffer = static_cast<uint16_t*>(CBitmapX::Allocate(static_cast<size_t>(pitch) * height * 2));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < pitch; ++x)
      buffer[y * pitch + x] = x < width ? pixels.at(static_cast<size_t>(y * width + x)) : pad;
  b->SetBuffer(buffer);
  if (alpha) {
    b->SetFormat(BFMT_BUFFER16_ALPHA);
    b->SetAlphaFlag(true);
    b->SetAlphaBuffer(static_cast<BYTE*>(CBitmapX::Allocate(static_cast<size_t>(pitch) * height)));
  }
  return b;
}

// A uniform 16-bit bitmap.
inline CBitmapX* MakeFilled16(CDisplay& display, int32_t width, int32_t height, uint16_t value) {
  return MakeBitmap16(display, width, height,
                      std::vector<uint16_t>(static_cast<size_t>(width) * height, value));
}

// A BFMT_BUFFER8 bitmap of palette indices; pad bytes hold `pad`.
inline CBitmapX* MakeBitmap8(CDisplay& display, int32_t width, int32_t height,
                             const std::vector<uint8_t>& indices, tagPalette* palette, uint8_t pad = 0xFF) {
  auto* b = new CBitmapX;
  display.AddBitmap(b);
  b->SetOwner(&display);
  b->SetWidth(width);
  b->SetHeight(height);
  b->SetPitchPad(PadFor(width));
  b->SetFormat(BFMT_BUFFER8);
  b->SetPalette(palette);
  int32_t pitch = b->GetPitch();
  auto* buffer = static_cast<uint8_t*>(CBitmapX::Allocate(static_cast<size_t>(pitch) * height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < pitch; ++x)
      buffer[y * pitch + x] = x < width ? indices.at(static_cast<size_t>(y * width + x)) : pad;
  b->SetBuffer(buffer);
  return b;
}

// All pitch x height stored pixels of a 16-bit bitmap.
inline std::vector<uint16_t> Stored16(iBitmapX* b) {
  const auto* p = static_cast<const uint16_t*>(b->GetBuffer());
  return std::vector<uint16_t>(p, p + static_cast<size_t>(b->GetPitch()) * b->GetHeight());
}

// The image pixels (pads left out) of a 16-bit bitmap, top row first.
inline std::vector<uint16_t> Image16(iBitmapX* b) {
  std::vector<uint16_t> out;
  for (int y = 0; y < b->GetHeight(); ++y)
    for (int x = 0; x < b->GetWidth(); ++x) out.push_back(b->GetPixel(x, y));
  return out;
}

inline std::vector<uint16_t> StreamWords(iBitmapX* b) {
  const auto* p = static_cast<const uint16_t*>(b->GetBuffer());
  return std::vector<uint16_t>(p, p + b->GetDataSize());
}

inline std::vector<uint8_t> StreamBytes(iBitmapX* b) {
  const auto* p = static_cast<const uint8_t*>(b->GetBuffer());
  return std::vector<uint8_t>(p, p + b->GetDataSize());
}

// "错误信息: " (the title of Failed's box is in expected_reports.h).
inline const std::string kErrorLine = "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: ";

// Runs fn and returns what the library logged meanwhile. Under Wine this
// opens the real Debug.htm in a folder of its own (about a second, for the
// processor speed in its header); natively the host stand-ins keep the lines.
inline std::string LoggedBy(const std::function<void()>& fn) {
#if defined(_WIN32)
  ScopedTempDir dir;
  CreateDebugMessageOutput();
  fn();
  ReleaseDebugMessageOutput();
  return ReadFileBytes("Debug.htm");
#else
  host::TakeReports();
  fn();
  std::string all;
  for (const host::Report& r : host::TakeReports())
    all += (r.kind == host::ReportKind::kFailed || r.kind == host::ReportKind::kError ? kErrorLine : "") + r.text + "\n";
  return all;
#endif
}

// What FailedBoxOf returns for a Failed call with `text`: the box under
// Wine, the error line natively.
inline std::string AsFailed(const std::string& text) {
#if defined(_WIN32)
  return FatalBox(text);
#else
  return kErrorLine + text + "\n";
#endif
}

// Runs fn, which must call Failed once; answers its box with Cancel (so the
// operation goes on as Failed returning) and returns the box text.
inline std::string FailedBoxOf(const std::function<void()>& fn) {
#if defined(_WIN32)
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  fn();
  const std::vector<BoxSeen>& seen = answer.Wait();
  return seen.empty() ? std::string() : seen[0].text;
#else
  host::TakeReports();
  fn();
  std::string all;
  for (const host::Report& r : host::TakeReports())
    all += (r.kind == host::ReportKind::kFailed || r.kind == host::ReportKind::kError ? kErrorLine : "") + r.text + "\n";
  return all;
#endif
}

// Expects fn to report nothing at all (no box, no log line) natively; under
// Wine a Failed box would block, so the watcher answers and reports it.
inline void ExpectNoReport(const std::function<void()>& fn) {
#if defined(_WIN32)
  BoxAnswerer answer(kFatalTitle, IDCANCEL, 1, 300);
  fn();
  EXPECT_TRUE(answer.Wait().empty()) << "an unexpected Failed box";
#else
  host::TakeReports();
  fn();
  EXPECT_TRUE(host::TakeReports().empty()) << "an unexpected report";
#endif
}

}  // namespace zelk::test

#endif
