// Full screen on Wine's Direct3D 9 as far as Xvfb allows: the 1024 x 768
// screen cannot change its mode, so only its own size at 32 bits is made; a
// depth other than 16 or 32 shows its box and the device is tried in the
// unknown format, which every mode refuses. A mode change reaches every
// window of the desktop, so this program runs alone.
#include <gtest/gtest.h>

#include <string>

#include "tests/render3d/win/render3d_test_support.h"

using namespace zelk::test;  // NOLINT

namespace {

TEST(RendererFullScreen, AtTheScreensOwnSizeAnd32BitsTheDeviceIsMade) {
  ScopedTempDir dir;
  GameWindow window(WS_POPUP | WS_VISIBLE, 1024, 768);
  i3DRender* r = CreateReal3D(window.hwnd(), 1024, 768, 32, false);
  ASSERT_NE(nullptr, r->GetDevice());
  IDirect3DSwapChain9* chain = nullptr;
  ASSERT_EQ(D3D_OK, r->GetDevice()->GetSwapChain(0, &chain));
  D3DPRESENT_PARAMETERS p;
  chain->GetPresentParameters(&p);
  chain->Release();
  EXPECT_FALSE(p.Windowed);
  EXPECT_EQ(D3DFMT_X8R8G8B8, p.BackBufferFormat);
  EXPECT_EQ(1024u, p.BackBufferWidth);
  EXPECT_EQ(WS_POPUP, GetWindowLongA(window.hwnd(), GWL_STYLE) & WS_POPUP) << "full screen keeps the style";
  r->SetBackgroundColor(0, 255, 0);
  r->BeginScene();
  EXPECT_EQ(0x00FF00u, ReadBackBuffer(r->GetDevice()).At(512, 384));
  EXPECT_EQ(D3D_OK, r->EndScene());
  delete r;
}

TEST(RendererFullScreen, ADepthOf24ShowsItsBoxAndTriesTheUnknownFormat) {
  ScopedTempDir dir;
  TestLog log;
  GameWindow window(WS_POPUP | WS_VISIBLE, 1024, 768);
  BoxAnswerer answer(kErrorBoxTitle, IDOK);
  i3DRender* r = CreateReal3D(window.hwnd(), 1024, 768, 24, false);
  const auto& boxes = answer.Wait();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Only support 16bit color & 32bit color!", boxes[0].text);
  EXPECT_EQ(1u << IDOK, boxes[0].buttons);
  EXPECT_EQ(nullptr, r->GetDevice());
  delete r;
  const std::string text = log.Close();
  EXPECT_NE(std::string::npos,
            text.find(DebugLine("Initialize Hardware vertexprocessing. .............. Error!") +
                      DebugLine("Once more Initialize Mixed vertexprocessing. ..............Error!") +
                      DebugLine("Once more Initialize Software Vertexprocessing. ..............Error!")))
      << text;
}

}  // namespace
