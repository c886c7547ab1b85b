// The DirectDraw display on Wine's ddraw, on the runner's Xvfb screen: the
// set-up, the screen bitmap, the hardware report, gamma, and what reaches
// the back buffer and the primary surface. Run once on a 24-bit screen
// (Wine reports a 32-bit desktop, the copies widen) and once on a 16-bit one.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ZelkGraphics.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/display/win/ddraw_display.h"
#include "tests/graphics2d/display/win/ddraw_test_support.h"
#include "tests/support/win/test_support.h"

extern int32_t g_fpsShown;

using namespace zelk::test;  // NOLINT
using zelk::test::BoxAnswerer;
using zelk::test::ReadFileBytes;
using zelk::test::ScopedTempDir;

namespace {

CDDrawDisplay* AsDDraw(iDisplay* d) { return static_cast<CDDrawDisplay*>(d); }

class DDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { depth_ = DesktopDepth(); }
  void TearDown() override {
    delete display_;
    display_ = nullptr;
  }
  // A windowed display without restyling, in a popup window at (x, y).
  iDisplay* OpenCorner(int w = kW, int h = kH) {
    window_.reset(new TestWindow(WS_POPUP | WS_VISIBLE, kX, kY, w, h));
    display_ = CreatePlane2D(window_->hwnd(), w, h, true, false);
    return display_;
  }
  int Bytes() const { return depth_ == 32 ? 4 : 2; }

  ScopedTempDir dir_;
  int depth_ = 0;
  std::unique_ptr<TestWindow> window_;
  iDisplay* display_ = nullptr;
};

// ---- set-up ------------------------------------------------------------------------

TEST_F(DDrawTest, WindowedSetUpRestylesCentresAndMakesTheScreenBitmap) {
  const DWORD popup = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS;
  TestWindow window(popup, 10, 20, 100, 100);
  display_ = CreatePlane2D(window.hwnd(), 640, 480, true, true);
  ASSERT_NE(nullptr, display_);

  // (style AND 0x7F35FFFF) OR 0x00CA0000: popup gone; caption, system menu, minimise box.
  EXPECT_EQ((popup & 0x7F35FFFFu) | 0x00CA0000u, static_cast<DWORD>(GetWindowLongA(window.hwnd(), GWL_STYLE)));
  RECT client, frame;
  GetClientRect(window.hwnd(), &client);
  GetWindowRect(window.hwnd(), &frame);
  EXPECT_EQ(640, client.right - client.left);
  EXPECT_EQ(480, client.bottom - client.top);
  // Top-left corner at ((1024 - 640) / 2, (768 - 480) / 2).
  EXPECT_EQ(192, frame.left);
  EXPECT_EQ(144, frame.top);
  POINT origin = {0, 0};
  ClientToScreen(window.hwnd(), &origin);
  const RECT& target = AsDDraw(display_)->TargetRect();
  EXPECT_EQ(origin.x, target.left);
  EXPECT_EQ(origin.y, target.top);
  EXPECT_EQ(origin.x + 640, target.right);
  EXPECT_EQ(origin.y + 480, target.bottom);

  // The screen bitmap: 640 x 480, cleared, owned by this display, its render target.
  ASSERT_NE(nullptr, g_pScreenBuffer);
  EXPECT_EQ(640, g_pScreenBuffer->GetWidth());
  EXPECT_EQ(480, g_pScreenBuffer->GetHeight());
  EXPECT_EQ(640, g_pScreenBuffer->GetPitch());
  EXPECT_EQ(BFMT_BUFFER16, g_pScreenBuffer->GetFormat());
  EXPECT_EQ(display_, static_cast<CBitmapX*>(g_pScreenBuffer)->GetOwner());
  EXPECT_EQ(g_pScreenBuffer, display_->GetRenderTarget());
  auto* px = static_cast<uint16_t*>(g_pScreenBuffer->GetBuffer());
  for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(0, px[i]);

  // Primary and back bitmaps: surface bitmaps of the display's size, in its list.
  iBitmapX* primary = display_->GetPrimaryBitmap();
  iBitmapX* back = display_->GetBackBitmap();
  ASSERT_NE(nullptr, primary);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(BFMT_SURFACE, primary->GetFormat());
  EXPECT_EQ(BFMT_SURFACE, back->GetFormat());
  EXPECT_EQ(640, back->GetWidth());
  EXPECT_EQ(480, back->GetHeight());
  const auto& owned = AsDDraw(display_)->OwnedBitmaps();
  EXPECT_EQ(3u, owned.size());
  // The back buffer starts black, and its row extra is lPitch - 2 x width.
  SurfacePixels b = ReadSurface(back->GetSurface());
  ASSERT_EQ(640, b.width);
  EXPECT_EQ(Bytes(), b.bytes);
  for (uint32_t v : b.pixels) ASSERT_EQ(0u, v);
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  back->GetSurface()->GetSurfaceDesc(&desc);
  EXPECT_EQ(desc.lPitch - 2 * 640, AsDDraw(display_)->BackRowExtra());

  EXPECT_EQ(window.hwnd(), display_->GetHWnd());
  EXPECT_NE(nullptr, display_->GetDirectDraw());
  EXPECT_EQ(380u, display_->GetDisplayCaps()->dwSize);
}

TEST_F(DDrawTest, PixelFormatIs565OnBothDesktops) {
  ASSERT_NE(nullptr, OpenCorner());
  // A 32-bit desktop forces 565 whatever the surface says; the 16-bit
  // Xvfb screen is 565 itself.
  EXPECT_EQ(0x565, display_->GetPixelFormat());
  auto* d = AsDDraw(display_);
  EXPECT_EQ(0xF800, d->RedMask());
  EXPECT_EQ(0x07E0, d->GreenMask());
  EXPECT_EQ(0x001F, d->BlueMask());
  EXPECT_EQ(0xF800F800F800F800ull, g_mmxRedMask);
  EXPECT_EQ(0x07E007E007E007E0ull, g_mmxGreenMask);
  EXPECT_EQ(0x001F001F001F001Full, g_mmxBlueMask);
  EXPECT_EQ(depth_, d->DesktopColorDepth());
  EXPECT_TRUE(depth_ == 32 || depth_ == 16) << depth_;
}

TEST_F(DDrawTest, WithoutAdjustTheWindowKeepsStyleSizeAndPlace) {
  TestWindow window(WS_POPUP | WS_VISIBLE, 40, 30, 200, 150);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(window.hwnd(), GWL_STYLE));
  display_ = CreatePlane2D(window.hwnd(), 200, 150, true, false);
  ASSERT_NE(nullptr, display_);
  EXPECT_EQ(style, static_cast<DWORD>(GetWindowLongA(window.hwnd(), GWL_STYLE)));
  RECT frame;
  GetWindowRect(window.hwnd(), &frame);
  EXPECT_EQ(40, frame.left);
  EXPECT_EQ(30, frame.top);
  EXPECT_EQ(240, frame.right);
  EXPECT_EQ(180, frame.bottom);
}

TEST_F(DDrawTest, HardwareReportIsWrittenByteForByte) {
  CreateDebugMessageOutput();
  ASSERT_NE(nullptr, OpenCorner());
  ReleaseDebugMessageOutput();
  std::string log = ReadFileBytes("Debug.htm");

  DDCAPS* caps = display_->GetDisplayCaps();
  auto flag = [](bool on) { return std::string(on ? "Support!" : "Faild!"); };
  int total = 0, free = 0;
  EXPECT_EQ(0, display_->GetVideoMemory(&total, &free));
  EXPECT_EQ(static_cast<int>(caps->dwVidMemTotal), total);
  EXPECT_EQ(static_cast<int>(caps->dwVidMemFree), free);
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  char mb[4][64];
  snprintf(mb[0], sizeof mb[0], "%f", memory.dwTotalPhys / 1048576.0);
  snprintf(mb[2], sizeof mb[2], "%f", total / 1048576.0);
  snprintf(mb[3], sizeof mb[3], "%f", free / 1048576.0);
  const std::string dots = "\xa1\xad\xa1\xad\xa1\xad\xa1\xad";  // …………
  const std::string head =
      // <br><font color="#800080">显示卡信息：</font><font face="Fixedsys"><br>
      "<br><font color=\"#800080\">\xcf\xd4\xca\xbe\xbf\xa8\xd0\xc5\xcf\xa2\xa3\xba</font><font "
      "face=\"Fixedsys\"><br>"
      // 是否支持2D硬件加速 …………
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "2D\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 " + dots + " " +
      flag(!(caps->dwCaps & 0x02000000)) + "<br>"
      // 是否支持2D Surface Blt硬件加速
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "2D Surface Blt\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 " + dots + " " +
      flag(caps->dwCaps & 0x40) + "<br>"
      // 是否支持顔色填充Blt硬件加速
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6\xee\x86\xc9\xab\xcc\xee\xb3\xe4" "Blt\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 " +
      dots + " " + flag(caps->dwCaps & 0x04000000) + "<br>"
      // 是否支持Blt硬件裁減
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "Blt\xd3\xb2\xbc\xfe\xb2\xc3\x9cp " + dots + " " +
      flag(caps->dwCaps & 0x20000000) + "<br>"
      // 是否支持Blt硬件裁減並拉伸
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "Blt\xd3\xb2\xbc\xfe\xb2\xc3\x9cp\x81K\xc0\xad\xc9\xec " + dots + " " +
      flag(caps->dwCaps & 0x40000000) + "<br>"
      // 是否支持ColorKey Blt硬件加速
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "ColorKey Blt\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 " + dots + " " +
      flag(caps->dwCaps & 0x01000000) + "<br>"
      // 是否支持动态Gamma操作于Primary Surface
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6\xb6\xaf\xcc\xacGamma\xb2\xd9\xd7\xf7\xd3\xdaPrimary Surface " + dots +
      " " + flag(display_->IsGammaSupported()) + "<br>"
      // 是否支持Gamma校准操作
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6Gamma\xd0\xa3\xd7\xbc\xb2\xd9\xd7\xf7 " + dots + " " +
      flag(caps->dwCaps2 & 0x00100000) + "<br>"
      // <font color="#800080"><b>存储器信息：</b></font>
      "<font color=\"#800080\"><b>\xb4\xe6\xb4\xa2\xc6\xf7\xd0\xc5\xcf\xa2\xa3\xba</b></font><br>"
      // <font face="Fixedsys">系统物理存储器 ……………………
      "<font face=\"Fixedsys\">\xcf\xb5\xcd\xb3\xce\xef\xc0\xed\xb4\xe6\xb4\xa2\xc6\xf7 " + dots + dots + " " +
      mb[0] + "<br>"
      // 当前系统可用物理存储器 …………
      "\xb5\xb1\xc7\xb0\xcf\xb5\xcd\xb3\xbf\xc9\xd3\xc3\xce\xef\xc0\xed\xb4\xe6\xb4\xa2\xc6\xf7 " + dots + " ";
  const std::string tail =
      "<br>"
      // 视频存储器 …………………………
      "\xca\xd3\xc6\xb5\xb4\xe6\xb4\xa2\xc6\xf7 " + dots + dots + "\xa1\xad\xa1\xad " + mb[2] + "<br>"
      // 当前可用视频存储器 ………………
      "\xb5\xb1\xc7\xb0\xbf\xc9\xd3\xc3\xca\xd3\xc6\xb5\xb4\xe6\xb4\xa2\xc6\xf7 " + dots + "\xa1\xad\xa1\xad " +
      mb[3] + "</font><br><br>";
  size_t at = log.find(head);
  ASSERT_NE(std::string::npos, at) << log;
  // The available memory moves between the report and this test: a number
  // with six decimals stands between the two parts.
  size_t number = at + head.size();
  size_t end = log.find("<br>", number);
  ASSERT_NE(std::string::npos, end);
  std::string avail = log.substr(number, end - number);
  ASSERT_GT(avail.size(), 7u);
  EXPECT_EQ('.', avail[avail.size() - 7]) << avail;
  EXPECT_EQ(0u, log.compare(end, tail.size(), tail)) << log.substr(end);
  // Once: fourteen lines, written by this one display.
  EXPECT_EQ(std::string::npos, log.find(head, at + 1));
}

TEST_F(DDrawTest, FailedSetUpGivesNullLeavesTheScreenBitmapAndWritesNoReport) {
  ASSERT_NE(nullptr, OpenCorner());
  iBitmapX* screen = g_pScreenBuffer;
  CreateDebugMessageOutput();
  TestWindow other(WS_POPUP | WS_VISIBLE, kX, kY - 100, 64, 48);
  // A back buffer of width 0 cannot be made: the windowed set-up fails.
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  iDisplay* failed = CreatePlane2D(other.hwnd(), 0, 48, true, false);
  const auto& boxes = answer.Wait();
  ReleaseDebugMessageOutput();
  EXPECT_EQ(nullptr, failed);
  EXPECT_EQ(screen, g_pScreenBuffer);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(kSetupFailedBox, boxes[0].text);
  std::string log = ReadFileBytes("Debug.htm");
  EXPECT_EQ(std::string::npos, log.find("Fixedsys"));
  // The first display still works.
  EXPECT_EQ(0, display_->UpdateScreen());
  EXPECT_EQ(0, display_->Present());
}

TEST_F(DDrawTest, SecondDisplayGivesTheOldScreenBitmapBackThroughItsOwner) {
  ASSERT_NE(nullptr, OpenCorner());
  iBitmapX* first = g_pScreenBuffer;
  auto* firstDisplay = AsDDraw(display_);
  EXPECT_EQ(3u, firstDisplay->OwnedBitmaps().size());

  TestWindow window(WS_POPUP | WS_VISIBLE, kX, kY - 100, 64, 48);
  iDisplay* second = CreatePlane2D(window.hwnd(), 64, 48, true, false);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(second, static_cast<CBitmapX*>(g_pScreenBuffer)->GetOwner());
  // The first display no longer lists the old screen bitmap: its primary and back remain.
  EXPECT_EQ(2u, firstDisplay->OwnedBitmaps().size());
  for (iBitmapX* b : firstDisplay->OwnedBitmaps()) EXPECT_NE(first, b);
  EXPECT_EQ(nullptr, firstDisplay->GetRenderTarget());

  // Destroying the second display takes its screen bitmap with it.
  delete second;
  EXPECT_EQ(nullptr, g_pScreenBuffer);
  // A third after that starts from a null screen bitmap.
  iDisplay* third = CreatePlane2D(window.hwnd(), 64, 48, true, false);
  ASSERT_NE(nullptr, third);
  EXPECT_NE(nullptr, g_pScreenBuffer);
  delete third;
}

// ---- gamma -------------------------------------------------------------------------

TEST_F(DDrawTest, GammaStepsEditTheCurrentRampAndRestoreShowsTheInitialOne) {
  ASSERT_NE(nullptr, OpenCorner());
  ASSERT_TRUE(display_->IsGammaSupported());  // Wine's ddraw reports a primary gamma ramp
  auto* d = AsDDraw(display_);
  DDGAMMARAMP ramp;
  for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(i * 257);
  EXPECT_EQ(0, display_->SetGamma(&ramp));
  EXPECT_EQ(0, memcmp(&ramp, &d->CurrentGammaRamp(), sizeof ramp));

  CreateDebugMessageOutput();
  EXPECT_EQ(0, display_->AdjustGamma(GAMMA_ALL, 0));  // nothing at all
  EXPECT_EQ(0, display_->AdjustGamma(GAMMA_RED, 0x100));
  EXPECT_EQ(0, display_->AdjustGamma(GAMMA_BLUE, -0x100));
  const DDGAMMARAMP& now = d->CurrentGammaRamp();
  for (int i = 0; i < 256; ++i) {
    const int v = i * 257;
    // red: +0x100 below 0xFFFF - 0x100 = 0xFEFF, else 0xFFFE
    ASSERT_EQ(v < 0xFEFF ? v + 0x100 : 0xFFFE, now.red[i]) << i;
    ASSERT_EQ(v, now.green[i]) << i;
    // blue: -0x100 from 0x100 up, else 0
    ASSERT_EQ(v < 0x100 ? 0 : v - 0x100, now.blue[i]) << i;
  }
  DDGAMMARAMP before = now;
  EXPECT_EQ(0, display_->AdjustGamma(20, 5));  // no channel: the unchanged ramp is set
  EXPECT_EQ(0, memcmp(&before, &d->CurrentGammaRamp(), sizeof before));
  EXPECT_EQ(0, display_->AdjustGamma(GAMMA_ALL, 3));
  EXPECT_EQ(0, display_->AdjustGamma(GAMMA_ALL, -2));
  ReleaseDebugMessageOutput();
  std::string log = ReadFileBytes("Debug.htm");
  EXPECT_NE(std::string::npos, log.find("Gamma Test Start<br>Gamma Test ++<br>Gamma Test = 3<br>"
                                        "Gamma Test Start<br>Gamma Test --<br>Gamma Test = 2<br>"));
  size_t blocks = 0;
  for (size_t at = log.find("Gamma Test"); at != std::string::npos; at = log.find("Gamma Test", at + 1)) ++blocks;
  EXPECT_EQ(6u, blocks);  // the two GAMMA_ALL steps only

  // Restore shows the initial ramp; the current ramp keeps its values.
  before = d->CurrentGammaRamp();
  EXPECT_EQ(0, display_->RestoreGamma());
  EXPECT_EQ(0, memcmp(&before, &d->CurrentGammaRamp(), sizeof before));
  EXPECT_EQ(0, display_->AdjustGamma(GAMMA_GREEN, 1));
  EXPECT_EQ(before.green[5] + 1, d->CurrentGammaRamp().green[5]);
}

// ---- the frame: copies and presentation -----------------------------------------

TEST_F(DDrawTest, UpdateScreenCopiesOrWidensEveryPixel) {
  ASSERT_NE(nullptr, OpenCorner());
  FillScreenBitmap(Pattern);
  EXPECT_EQ(0, display_->UpdateScreen());
  SurfacePixels back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  ASSERT_EQ(Bytes(), back.bytes);
  // The worked values of the widening, then every pixel.
  if (Bytes() == 4) {
    EXPECT_EQ(0x00F80000u, back.At(0, 0));  // 0xF800: red byte 248
    EXPECT_EQ(0x0000FC00u, back.At(1, 0));  // 0x07E0: green byte 252
    EXPECT_EQ(0x000000F8u, back.At(2, 0));  // 0x001F: blue byte 248
    EXPECT_EQ(0x00F8FCF8u, back.At(3, 0));  // white
  } else {
    EXPECT_EQ(0xF800u, back.At(0, 0));
    EXPECT_EQ(0xFFFFu, back.At(3, 0));
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(OnSurface(Pattern(x, y), Bytes()), back.At(x, y)) << x << "," << y;
}

TEST_F(DDrawTest, CopiesStayInsideASmallerOrLargerScreenBitmap) {
  ASSERT_NE(nullptr, OpenCorner());
  iBitmapX* screen = g_pScreenBuffer;
  const uint32_t white = OnSurface(0xFFFF, Bytes());
  // 32 x 16: only its own pixels are read, the rest of the back buffer stays black.
  iBitmapX* small = display_->CreateBitmap(32, 16, false);
  std::fill_n(static_cast<uint16_t*>(small->GetBuffer()), 32 * 16, 0xFFFF);
  g_pScreenBuffer = small;
  EXPECT_EQ(0, display_->UpdateScreen());
  RECT all = {0, 0, kW, kH};
  EXPECT_EQ(0, AsDDraw(display_)->UpdateRect(&all));
  SurfacePixels back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(x < 32 && y < 16 ? white : 0u, back.At(x, y)) << x << "," << y;
  // 200 x 100 with its own pitch: the display's 96 x 64 of it, row by row.
  iBitmapX* large = display_->CreateBitmap(202, 100, false);
  auto* px = static_cast<uint16_t*>(large->GetBuffer());
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < large->GetPitch(); ++x) px[y * large->GetPitch() + x] = Pattern(x, y);
  g_pScreenBuffer = large;
  EXPECT_EQ(0, display_->UpdateScreen());
  back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(OnSurface(Pattern(x, y), Bytes()), back.At(x, y)) << x << "," << y;
  g_pScreenBuffer = screen;
  display_->RemoveBitmap(small);
  display_->RemoveBitmap(large);
}

TEST_F(DDrawTest, UpdateRectCopiesItsRectangleOnlyAndStaysInside) {
  ASSERT_NE(nullptr, OpenCorner());
  FillScreenBitmap([](int, int) -> uint16_t { return 0xF81F; });
  RECT r = {16, 8, 48, 24};
  EXPECT_EQ(0, AsDDraw(display_)->UpdateRect(&r));
  SurfacePixels back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  const uint32_t magenta = OnSurface(0xF81F, Bytes());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 16 && x < 48 && y >= 8 && y < 24;  // 16 rows of 32 pixels
      ASSERT_EQ(inside ? magenta : 0u, back.At(x, y)) << x << "," << y;
    }
  // Past the edges: only the part inside the screen bitmap is copied.
  RECT out = {80, 50, 200, 300};
  EXPECT_EQ(0, AsDDraw(display_)->UpdateRect(&out));
  RECT none = {-50, -50, -10, -10};
  EXPECT_EQ(0, AsDDraw(display_)->UpdateRect(&none));
  back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  for (int y = 50; y < kH; ++y)
    for (int x = 80; x < kW; ++x) ASSERT_EQ(magenta, back.At(x, y)) << x << "," << y;
  EXPECT_EQ(0u, back.At(79, 50));
  EXPECT_EQ(0u, back.At(80, 49));
}

// The client area of the window, read from the primary surface.
SurfacePixels ClientOnPrimary(iDisplay* d) {
  SurfacePixels screen = ReadSurface(d->GetPrimaryBitmap()->GetSurface());
  POINT origin = {0, 0};
  ClientToScreen(d->GetHWnd(), &origin);
  RECT client;
  GetClientRect(d->GetHWnd(), &client);
  SurfacePixels out;
  out.width = client.right;
  out.height = client.bottom;
  out.bytes = screen.bytes;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.pixels.push_back(screen.At(origin.x + x, origin.y + y));
  return out;
}

TEST_F(DDrawTest, PresentPutsTheBackBufferIntoAClientAreaAwayFromTheScreensCorner) {
  ASSERT_NE(nullptr, OpenCorner());
  display_->ShowFPS(false);
  FillScreenBitmap(Pattern);
  EXPECT_EQ(0, display_->UpdateScreen());
  EXPECT_EQ(0, display_->Present());
  SurfacePixels shown = ClientOnPrimary(display_);
  ASSERT_EQ(Bytes(), shown.bytes);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(OnSurface(Pattern(x, y), Bytes()), shown.At(x, y)) << x << "," << y;
}

// "FPS=<n>" as GDI draws it at (3, 3), green on black, on a surface that
// holds the same pixels as the back buffer before the counter.
SurfacePixels ReferenceCounter(iDisplay* d, int shown, int bytes) {
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  desc.dwWidth = kW;
  desc.dwHeight = kH;
  IDirectDrawSurface7* surface = nullptr;
  SurfacePixels out;
  if (FAILED(d->GetDirectDraw()->CreateSurface(&desc, &surface, nullptr))) return out;
  DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = OnSurface(0x001F, bytes);
  surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  HDC dc;
  if (SUCCEEDED(surface->GetDC(&dc))) {
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(0, 255, 0));
    char text[32];
    int n = snprintf(text, sizeof text, "FPS=%d", shown);
    TextOutA(dc, 3, 3, text, n);
    surface->ReleaseDC(dc);
  }
  out = ReadSurface(surface);
  surface->Release();
  return out;
}

TEST_F(DDrawTest, FrameCounterIsDrawnOnTheBackBufferAndShown) {
  ASSERT_NE(nullptr, OpenCorner());
  FillScreenBitmap([](int, int) -> uint16_t { return 0x001F; });
  EXPECT_EQ(0, display_->UpdateScreen());
  EXPECT_EQ(0, display_->Present());
  SurfacePixels back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  SurfacePixels want = ReferenceCounter(display_, g_fpsShown, Bytes());
  ASSERT_EQ(want.pixels.size(), back.pixels.size());
  EXPECT_EQ(want.pixels, back.pixels);
  // Green text on black at (3, 3), blue around it.
  const uint32_t green = Bytes() == 4 ? 0x0000FF00u : 0x07E0u;
  bool sawGreen = false;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t v = back.At(x, y);
      if (x < 3 || y < 3) {
        ASSERT_EQ(OnSurface(0x001F, Bytes()), v) << x << "," << y;
      }
      sawGreen |= v == green;
    }
  EXPECT_TRUE(sawGreen);
  EXPECT_EQ(back.pixels, ClientOnPrimary(display_).pixels);

  // Off: the back buffer keeps the frame as copied, the counters keep their values.
  const int shown = g_fpsShown;
  display_->ShowFPS(false);
  EXPECT_EQ(0, display_->UpdateScreen());
  EXPECT_EQ(0, display_->Present());
  back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  for (uint32_t v : back.pixels) ASSERT_EQ(OnSurface(0x001F, Bytes()), v);
  EXPECT_EQ(shown, g_fpsShown);
}

// Child: the first Present of a process shows 1.
TEST_F(DDrawTest, DISABLED_FirstPresentChild) {
  ASSERT_NE(nullptr, OpenCorner());
  FillScreenBitmap([](int, int) -> uint16_t { return 0x001F; });
  display_->UpdateScreen();
  display_->Present();
  SurfacePixels back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  bool same = back.pixels == ReferenceCounter(display_, 1, Bytes()).pixels;
  delete display_;
  display_ = nullptr;
  ExitProcess(g_fpsShown == 1 && same ? 0 : 1);
}

TEST_F(DDrawTest, FirstPresentOfTheProcessShowsOne) {
  EXPECT_EQ(0u, zelk::test::RunChild("DDrawTest.DISABLED_FirstPresentChild", dir_.path()));
}

TEST_F(DDrawTest, PresentWindowShowsTheBackBufferFromItsOrigin) {
  ASSERT_NE(nullptr, OpenCorner());
  display_->ShowFPS(false);
  FillScreenBitmap(Pattern);
  display_->UpdateScreen();
  EXPECT_EQ(0, display_->PresentWindow());
  SurfacePixels shown = ClientOnPrimary(display_);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(OnSurface(Pattern(x, y), Bytes()), shown.At(x, y)) << x << "," << y;
}

TEST_F(DDrawTest, PresentSizeShowsTheTopLeftOneToOneAndKeepsTheSmallerTarget) {
  ASSERT_NE(nullptr, OpenCorner());
  display_->ShowFPS(false);
  // Everything black first, then the pattern presented in a 32 x 24 target.
  FillScreenBitmap([](int, int) -> uint16_t { return 0; });
  display_->UpdateScreen();
  display_->Present();
  FillScreenBitmap(Pattern);
  display_->UpdateScreen();
  EXPECT_EQ(0, display_->PresentSize(32, 24));
  const RECT& target = AsDDraw(display_)->TargetRect();
  EXPECT_EQ(32, target.right - target.left);
  EXPECT_EQ(24, target.bottom - target.top);
  SurfacePixels shown = ClientOnPrimary(display_);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t want = x < 32 && y < 24 ? OnSurface(Pattern(x, y), Bytes()) : 0u;
      ASSERT_EQ(want, shown.At(x, y)) << x << "," << y;
    }
  // UpdateWindowRect brings the whole client area back.
  EXPECT_EQ(0, display_->UpdateWindowRect());
  EXPECT_EQ(kW, AsDDraw(display_)->TargetRect().right - AsDDraw(display_)->TargetRect().left);
}

TEST_F(DDrawTest, RestoreSurfacesAndFillSurface) {
  ASSERT_NE(nullptr, OpenCorner());
  EXPECT_EQ(0, display_->RestoreSurfaces());
  // A memory bitmap holds no surface.
  EXPECT_EQ(static_cast<HRESULT>(0x80004003), display_->FillSurface(g_pScreenBuffer, 0));
  EXPECT_EQ(static_cast<HRESULT>(0x80004003), display_->FillSurface(nullptr, 0));
  EXPECT_EQ(0, display_->FillSurface(display_->GetBackBitmap(), Bytes() == 4 ? 0x00123456u : 0x1234u));
  SurfacePixels back = ReadSurface(display_->GetBackBitmap()->GetSurface());
  for (uint32_t v : back.pixels) ASSERT_EQ(Bytes() == 4 ? 0x00123456u : 0x1234u, v);
}

}  // namespace
