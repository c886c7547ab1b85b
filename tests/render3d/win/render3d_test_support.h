// Helpers of the renderer tests: a game window, the back buffer, the
// presented window and textures read back, hooks on single operations of
// Wine's Direct3D and D3DX objects, and the debug log of one test.
#ifndef ZELK_TESTS_RENDER3D_WIN_RENDER3D_TEST_SUPPORT_H
#define ZELK_TESTS_RENDER3D_WIN_RENDER3D_TEST_SUPPORT_H

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <string.h>

#include <stddef.h>

#include <string>
#include <vector>

#include "ZelkRender3D.h"
#include "tests/core/image_files.h"
#include "tests/support/expected_reports.h"
#include "tests/support/win/test_support.h"

namespace zelk::test {

inline const std::string kErrorBoxTitle = "Error";

inline LRESULT CALLBACK RenderTestWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// A game window of its own for each test: a popup, as a game makes it
// before the renderer gives it a caption.
class GameWindow {
 public:
  explicit GameWindow(DWORD style = WS_POPUP | WS_VISIBLE, int w = 100, int h = 100) {
    static ATOM atom = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = RenderTestWindowProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "ZelkRender3DTest";
      return RegisterClassA(&wc);
    }();
    (void)atom;
    hwnd_ = CreateWindowExA(0, "ZelkRender3DTest", "render3d test", style, 0, 0, w, h, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  }
  ~GameWindow() { DestroyWindow(hwnd_); }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// The back buffer's colour channels (0x00RRGGBB), read through its lock;
// empty when it cannot be locked.
struct BackBuffer {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline BackBuffer ReadBackBuffer(IDirect3DDevice9* device) {
  BackBuffer out;
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface))) return out;
  D3DSURFACE_DESC desc;
  surface->GetDesc(&desc);
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    out.width = static_cast<int>(desc.Width);
    out.height = static_cast<int>(desc.Height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch;
        uint32_t v = 0;
        if (desc.Format == D3DFMT_R5G6B5) {
          uint16_t p;
          memcpy(&p, row + 2 * x, 2);
          v = ((p & 0xF800u) << 8) | ((p & 0x07E0u) << 5) | ((p & 0x001Fu) << 3);
        } else {
          memcpy(&v, row + 4 * x, 4);
        }
        out.pixels[static_cast<size_t>(y) * out.width + x] = v & 0xFFFFFFu;
      }
    surface->UnlockRect();
  }
  surface->Release();
  return out;
}

// Level 0 of a 16-bit texture, row by row, without the row padding.
inline std::vector<uint16_t> ReadTexture16(IDirect3DTexture9* texture, int width, int height) {
  std::vector<uint16_t> out;
  D3DLOCKED_RECT locked;
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return out;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch;
    for (int x = 0; x < width; ++x) {
      uint16_t p;
      memcpy(&p, row + 2 * x, 2);
      out.push_back(p);
    }
  }
  texture->UnlockRect(0);
  return out;
}

// Lets the window's queued messages through for `ms` milliseconds (a
// presented frame reaches the window's pixels only then).
inline void PumpMessages(DWORD ms = 300) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  } while (GetTickCount() - start < ms);
}

// The pixel (x, y) of the window's client area as 0x00RRGGBB.
inline uint32_t WindowPixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Puts `function` into one entry of the vtable that `object` shares with
// every object of its kind (all devices, all vertex buffers, all D3DX
// fonts...), for as long as the hook lives. The shared table is written in
// place, so objects made while the hook lives (a device inside
// i3DRender::Create, the device calls D3DX makes) take it too. The function
// has the operation's signature, the object as its first argument.
class SlotHook {
 public:
  SlotHook(void* object, int entry, void* function)
      : slot_(*static_cast<void***>(object) + entry), original_(*slot_) {
    Write(function);
  }
  ~SlotHook() { Write(original_); }
  SlotHook(const SlotHook&) = delete;
  SlotHook& operator=(const SlotHook&) = delete;
  // The operation the entry held, for a hook that passes the call on.
  template <typename Fn>
  Fn Original() const {
    return reinterpret_cast<Fn>(original_);
  }

 private:
  void Write(void* function) {
    DWORD was = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_EXECUTE_READWRITE, &was);
    *slot_ = function;
    VirtualProtect(slot_, sizeof *slot_, was, &was);
  }
  void** slot_;
  void* original_;
};

// The Failed boxes (each answered Cancel; up to two, waited for two seconds)
// shown while `entry` of the vtable `object` shares holds `function` and
// `call` runs.
template <typename Call>
std::vector<BoxSeen> FatalBoxesWithSlot(void* object, int entry, void* function, Call call) {
  SlotHook hook(object, entry, function);
  BoxAnswerer answer(kFatalTitle, IDCANCEL, 2, 2000);
  call();
  return answer.Wait();
}

// Hooks shared by the tests: the device cannot make a vertex buffer...
inline HRESULT WINAPI NoVertexBuffer(IDirect3DDevice9*, UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9**,
                                     HANDLE*) {
  return D3DERR_OUTOFVIDEOMEMORY;
}

// ...or a vertex buffer refuses its lock yet hands out a pointer: into
// g_lockScratch, so that a write after the refusal shows there.
inline std::vector<uint8_t> g_lockScratch;
inline HRESULT WINAPI LockRefused(IDirect3DVertexBuffer9*, UINT, UINT, void** data, DWORD) {
  *data = g_lockScratch.data();
  return D3DERR_INVALIDCALL;
}

inline D3DFORMAT LevelFormat(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc = {};
  texture->GetLevelDesc(0, &desc);
  return desc.Format;
}

// The debug log of one test: opened in the test's own folder, read back
// whole once closed.
class TestLog {
 public:
  TestLog() { CreateDebugMessageOutput(); }
  ~TestLog() { ReleaseDebugMessageOutput(); }
  std::string Close() {
    ReleaseDebugMessageOutput();
    return ReadFileBytes("Debug.htm");
  }
};

// 调试信息: TEXT<br>
inline std::string DebugLine(const std::string& text) { return "\xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2: " + text + "<br>"; }
// 错误信息: (every Failed box is logged as one)
inline const std::string kErrorLinePrefix = "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: ";

// A bottom-up 24-bit BMP whose top row comes first in `rgbTopDown` (R, G, B).
inline std::string Bmp24(int w, int h, const std::vector<uint8_t>& rgbTopDown) {
  const int stride = (3 * w + 3) / 4 * 4;
  std::string rows;
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgbTopDown[(static_cast<size_t>(y) * w + x) * 3];
      row += static_cast<char>(p[2]);
      row += static_cast<char>(p[1]);
      row += static_cast<char>(p[0]);
    }
    row.resize(stride, '\0');
    rows += row;
  }
  return Bmp(w, h, 24, "", rows);
}

inline std::string SolidBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b});
  return Bmp24(w, h, px);
}

}  // namespace zelk::test

#endif
