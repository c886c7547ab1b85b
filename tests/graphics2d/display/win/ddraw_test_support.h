// Helpers of the DirectDraw display tests: a game window, surfaces read
// back through a lock, and the screen-bitmap pattern with its expected
// values on a 16-bit or 32-bit back buffer.
#ifndef ZELK_TESTS_DISPLAY_DDRAW_TEST_SUPPORT_H
#define ZELK_TESTS_DISPLAY_DDRAW_TEST_SUPPORT_H

#include <windows.h>
#include <ddraw.h>
#include <string.h>

#include <string>
#include <vector>

#include "ZelkGraphics.h"

namespace zelk::test {

inline const char kFatalTitle[] = "Zelk Game Engine <\xd6\xc2\xc3\xfc\xb4\xed\xce\xf3>";  // <致命错误>
// 失败: 图形设备创建失败！可能DirectX版本不正确。\n按 OK 停止程序执行, Cancel 继续。
inline const char kSetupFailedBox[] =
    "\xca\xa7\xb0\xdc: \xcd\xbc\xd0\xce\xc9\xe8\xb1\xb8\xb4\xb4\xbd\xa8\xca\xa7\xb0\xdc\xa3\xa1\xbf\xc9"
    "\xc4\xdc" "DirectX\xb0\xe6\xb1\xbe\xb2\xbb\xd5\xfd\xc8\xb7\xa1\xa3\n\xb0\xb4 OK \xcd\xa3\xd6\xb9\xb3"
    "\xcc\xd0\xf2\xd6\xb4\xd0\xd0, Cancel \xbc\xcc\xd0\xf8\xa1\xa3";

inline int DesktopDepth() {
  HDC dc = GetDC(nullptr);
  int depth = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
  return depth;
}

inline LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// A game window of its own for each test.
class TestWindow {
 public:
  TestWindow(DWORD style, int x, int y, int w, int h) {
    static ATOM atom = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = WindowProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "ZelkDDrawTest";
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      return RegisterClassA(&wc);
    }();
    (void)atom;
    hwnd_ = CreateWindowExA(0, "ZelkDDrawTest", "ddraw test", style, x, y, w, h, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  }
  ~TestWindow() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// Small displays sit at the screen's bottom-right corner, away from the
// message boxes other tests show in the middle of the screen.
inline constexpr int kW = 96, kH = 64;
inline constexpr int kX = 1024 - kW - 16, kY = 768 - kH - 16;

// A whole surface read back through a lock: one value per pixel.
struct SurfacePixels {
  int width = 0, height = 0, bytes = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline SurfacePixels ReadSurface(IDirectDrawSurface7* surface) {
  SurfacePixels out;
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return out;
  out.width = desc.dwWidth;
  out.height = desc.dwHeight;
  out.bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // The unused byte of a 32-bit pixel is no colour: X servers differ in what
  // they leave there, so only the colour channels are read.
  uint32_t used = 0xFFFFFFFFu;
  if (out.bytes == 4 && (desc.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS) == 0)
    used = desc.ddpfPixelFormat.dwRBitMask | desc.ddpfPixelFormat.dwGBitMask | desc.ddpfPixelFormat.dwBBitMask;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      uint32_t v = 0;
      memcpy(&v, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * out.bytes, out.bytes);
      out.pixels[static_cast<size_t>(y) * out.width + x] = v & used;
    }
  surface->Unlock(nullptr);
  return out;
}

// A 565 screen-bitmap pixel as the back buffer holds it: unchanged on a
// 16-bit surface; on a 32-bit one R = (p & 0xF800) >> 8, G = (p & 0x07E0) >> 3,
// B = (p & 0x001F) << 3 as 0x00RRGGBB.
inline uint32_t OnSurface(uint16_t p, int bytes) {
  if (bytes == 2) return p;
  return (((p & 0xF800u) >> 8) << 16) | (((p & 0x07E0u) >> 3) << 8) | ((p & 0x001Fu) << 3);
}

// Screen bitmap pixel (x, y): a pattern with every channel's extremes.
inline uint16_t Pattern(int x, int y) {
  static const uint16_t kColours[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x0001, 0x8410, 0x1234};
  return kColours[(x + 3 * y) % 8];
}

inline void FillScreenBitmap(uint16_t (*colour)(int, int)) {
  auto* px = static_cast<uint16_t*>(g_pScreenBuffer->GetBuffer());
  const int pitch = g_pScreenBuffer->GetPitch();
  for (int y = 0; y < g_pScreenBuffer->GetHeight(); ++y)
    for (int x = 0; x < g_pScreenBuffer->GetWidth(); ++x) px[y * pitch + x] = colour(x, y);
}

}  // namespace zelk::test

#endif
