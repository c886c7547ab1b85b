// Full screen on Wine's ddraw, at the Xvfb screen's own size. On the 16-bit
// screen the 16-bit mode exists and the flipping chain is made; a 24-bit X
// screen cannot be switched to 16 bits per pixel, so there the set-up fails
// with its box. A mode change reaches every window of the desktop, so this
// program runs alone.
#include <gtest/gtest.h>

#include "ZelkGraphics.h"
#include "tests/graphics2d/display/win/ddraw_test_support.h"
#include "graphics2d/display/win/ddraw_display.h"
#include "tests/support/win/test_support.h"

using namespace zelk::test;  // NOLINT

namespace {

TEST(FullScreen, AtTheScreensOwnSizeAsFarAsTheDesktopAllows) {
  ScopedTempDir dir;
  TestWindow window(WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768);
  if (DesktopDepth() == 16) {
    iDisplay* display = CreatePlane2D(window.hwnd(), 1024, 768, false, false);
    ASSERT_NE(nullptr, display);
    const RECT& target = static_cast<CDDrawDisplay*>(display)->TargetRect();
    EXPECT_EQ(0, target.left);
    EXPECT_EQ(0, target.top);
    EXPECT_EQ(1024, target.right);
    EXPECT_EQ(768, target.bottom);
    EXPECT_EQ(0x565, display->GetPixelFormat());
    // 768 rows of 1024 pixels copied unchanged into the flipping chain's
    // back buffer, then the back buffer blitted onto the front surface.
    FillScreenBitmap(Pattern);
    display->ShowFPS(false);
    EXPECT_EQ(0, display->UpdateScreen());
    SurfacePixels back = ReadSurface(display->GetBackBitmap()->GetSurface());
    ASSERT_EQ(2, back.bytes);
    ASSERT_EQ(1024, back.width);
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) ASSERT_EQ(Pattern(x, y), back.At(x, y)) << x << "," << y;
    EXPECT_EQ(0, display->Present());
    SurfacePixels front = ReadSurface(display->GetPrimaryBitmap()->GetSurface());
    ASSERT_EQ(1024, front.width);
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) ASSERT_EQ(Pattern(x, y), front.At(x, y)) << x << "," << y;
    delete display;
  } else {
    BoxAnswerer answer(kFatalTitle, IDCANCEL);
    iBitmapX* before = g_pScreenBuffer;
    iDisplay* full = CreatePlane2D(window.hwnd(), 1024, 768, false, false);
    const auto& boxes = answer.Wait();
    EXPECT_EQ(nullptr, full);
    EXPECT_EQ(before, g_pScreenBuffer);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(kSetupFailedBox, boxes[0].text);
  }
}

}  // namespace
