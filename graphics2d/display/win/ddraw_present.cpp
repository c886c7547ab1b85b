// CDDrawDisplay: the per-frame copy of the screen bitmap into the back
// buffer, the frame counter, and the presentation on the primary surface.
#include <windows.h>
#include <mmsystem.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "core/library_text.h"
#include "core/win/guarded_call.h"
#include "graphics2d/display/win/ddraw_display.h"
#include "graphics2d/display/pixel/frame_counter.h"
#include "graphics2d/display/pixel/screen_copy.h"

using zelk::Text;

// The frame counter: one state for every display of the process.
int32_t g_fpsShown = 0;
int32_t g_fpsFrames = 0;
uint32_t g_fpsWindowEnd = 0;

namespace {

bool g_fpsStarted = false;

// One MMX copy into the locked back buffer, run under the structured
// exception guard: a C++ catch cannot see an access violation with this
// toolchain, and the buffer's memory may move or vanish while it is locked
// (a mode change, a lost surface).
struct BackBufferCopy {
  const zelk::CopyBlock* block;
  const zelk::WidenMasks* masks;  // null: a 16-bit back buffer
  static void Run(void* p) {
    const BackBufferCopy* c = static_cast<const BackBufferCopy*>(p);
    if (c->masks)
      zelk::WidenRows32MMX(*c->block, *c->masks);
    else
      zelk::CopyRows16MMX(*c->block);
  }
};

}  // namespace

int32_t CDDrawDisplay::BackPixelBytes() const {
  if (!m_windowedMode) return 2;
  if (m_desktopDepth == 16) return 2;
  if (m_desktopDepth == 32) return 4;
  return 0;
}

bool CDDrawDisplay::CooperativeLevelAllows(HRESULT* result, bool trace) {
  *result = 0;
  if (!m_directDraw) return false;
  HRESULT hr = m_directDraw->TestCooperativeLevel();
  if (SUCCEEDED(hr)) return true;
  if (hr == DDERR_EXCLUSIVEMODEALREADYSET) {
    // Another application holds the screen.
    Sleep(10);
    if (trace) OutputDebugMessage(Text("Sleep(10)"));
  } else if (hr == DDERR_WRONGMODE) {
    Failed(Text("CooperativeLevel Error : DDERR_WRONGMODE !"));
  } else {
    *result = hr;
  }
  return false;
}

void CDDrawDisplay::CopyToBackBuffer(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     int32_t bytes) {
  iBitmapX* screen = g_pScreenBuffer;
  IDirectDrawSurface7* back = BackSurface();
  if (!screen || !back || !screen->GetBuffer()) return;
  const int format = screen->GetFormat();
  if (format != BFMT_BUFFER16 && format != BFMT_BUFFER16_ALPHA) return;
  // Never past the screen bitmap, the display or the back buffer.
  int32_t width = std::min<int32_t>(m_width, screen->GetWidth());
  int32_t height = std::min<int32_t>(m_height, screen->GetHeight());

  DDSURFACEDESC2 desc = zelk::EmptySurfaceDesc();
  if (FAILED(back->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)) || !desc.lpSurface)
    return;
  // The back buffer's pixels are only written while it is locked.
  m_backBuffer = desc.lpSurface;
  m_backRowExtra = desc.lPitch - 2 * m_width;
  width = std::min<int32_t>(width, static_cast<int32_t>(desc.dwWidth));
  height = std::min<int32_t>(height, static_cast<int32_t>(desc.dwHeight));
  const bool formatMatches = static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount) == bytes * 8;
  if (formatMatches && zelk::ClipToArea(left, top, right, bottom, width, height)) {
    zelk::CopyBlock block;
    block.src = static_cast<const uint16_t*>(screen->GetBuffer()) +
                static_cast<intptr_t>(top) * screen->GetPitch() + left;
    block.srcPitch = screen->GetPitch();
    block.dst = static_cast<uint8_t*>(desc.lpSurface) + static_cast<intptr_t>(top) * desc.lPitch + left * bytes;
    block.dstPitch = desc.lPitch;
    block.columns = right - left;
    block.rows = bottom - top;
    const zelk::WidenMasks masks{m_redMask, m_greenMask, m_blueMask};
    BackBufferCopy copy = {&block, bytes == 4 ? &masks : nullptr};
    if (!zelk::CallGuarded(&BackBufferCopy::Run, &copy)) {
      // The back buffer's memory moved or vanished: the rest of this frame
      // is lost, and the copy left the MMX registers in use.
      __asm__ __volatile__("emms");
    }
  }
  back->Unlock(nullptr);
}

HRESULT CDDrawDisplay::UpdateScreen() {
  HRESULT hr;
  if (!CooperativeLevelAllows(&hr, false)) return hr;
  const int32_t bytes = BackPixelBytes();
  if (bytes == 0) return 0;
  RefreshBackBuffer();
  if (!m_backBuffer) return 0;
  CopyToBackBuffer(0, 0, m_width, m_height, bytes);
  return 0;
}

HRESULT CDDrawDisplay::UpdateRect(RECT* r) {
  HRESULT hr;
  if (!CooperativeLevelAllows(&hr, true)) return hr;
  const int32_t bytes = BackPixelBytes();
  if (bytes == 0 || !r) return 0;
  RefreshBackBuffer();
  if (!m_backBuffer) return 0;
  CopyToBackBuffer(r->left, r->top, r->right, r->bottom, bytes);
  return 0;
}

HRESULT CDDrawDisplay::RefreshBackBuffer() {
  IDirectDrawSurface7* back = BackSurface();
  if (!back || back->IsLost() != DDERR_SURFACELOST) return 0;
  if (IDirectDrawSurface7* primary = PrimarySurface()) primary->Restore();
  HRESULT hr = back->Restore();
  if (FAILED(hr)) return hr;
  Sleep(10);
  TakeBackBufferAddress();
  return 0;
}

void CDDrawDisplay::DrawFrameCounter() {
  zelk::CountFrame(g_fpsShown, g_fpsFrames, g_fpsWindowEnd, timeGetTime());
  IDirectDrawSurface7* back = BackSurface();
  HDC dc = nullptr;
  if (!back || FAILED(back->GetDC(&dc)) || !dc) return;
  SetBkColor(dc, RGB(0, 0, 0));
  SetTextColor(dc, RGB(0, 255, 0));
  char text[32];
  int length = snprintf(text, sizeof text, "FPS=%d", static_cast<int>(g_fpsShown));
  TextOutA(dc, 3, 3, text, length);
  back->ReleaseDC(dc);
}

void CDDrawDisplay::RestorePrimaryAndBack() {
  if (IDirectDrawSurface7* primary = PrimarySurface()) primary->Restore();
  if (IDirectDrawSurface7* back = BackSurface()) back->Restore();
}

HRESULT CDDrawDisplay::BlitToPrimary(RECT* target, RECT* source, bool setClipper) {
  IDirectDrawSurface7* primary = PrimarySurface();
  IDirectDrawSurface7* back = BackSurface();
  if (!primary || !back) return E_POINTER;
  for (;;) {
    if (setClipper && m_clipper) primary->SetClipper(m_clipper);
    HRESULT hr = primary->Blt(target, back, source, DDBLT_WAIT, nullptr);
    if (hr == DDERR_WASSTILLDRAWING) continue;
    if (hr == DDERR_SURFACELOST) RestorePrimaryAndBack();
    return hr;
  }
}

HRESULT CDDrawDisplay::Present() {
  if (!g_fpsStarted) {
    g_fpsStarted = true;
    zelk::StartFrameCounter(g_fpsWindowEnd, timeGetTime());
  }
  if (m_showFPS) DrawFrameCounter();
  if (m_windowedMode) return BlitToPrimary(&m_targetRect, nullptr, false);
  return BlitToPrimary(nullptr, nullptr, true);
}

HRESULT CDDrawDisplay::PresentSize(int w, int h) {
  if (m_targetRect.right - m_targetRect.left > w) m_targetRect.right = m_targetRect.left + w;
  if (m_targetRect.bottom - m_targetRect.top > h) m_targetRect.bottom = m_targetRect.top + h;
  RECT source = {0, 0, m_targetRect.right - m_targetRect.left, m_targetRect.bottom - m_targetRect.top};
  return BlitToPrimary(&m_targetRect, &source, false);
}

HRESULT CDDrawDisplay::PresentRegion(int x, int y, int w, int h) {
  if (m_targetRect.right - m_targetRect.left > x + w) m_targetRect.right = m_targetRect.left + x + w;
  if (m_targetRect.bottom - m_targetRect.top > y + h) m_targetRect.bottom = m_targetRect.top + y + h;
  RECT source = {x, y, x + (m_targetRect.right - m_targetRect.left),
                 y + (m_targetRect.bottom - m_targetRect.top)};
  return BlitToPrimary(&m_targetRect, &source, false);
}

HRESULT CDDrawDisplay::PresentWindow() {
  // The back buffer's region from its own origin: the target's screen
  // position is not a back-buffer position.
  return PresentRegion(0, 0, m_targetRect.right - m_targetRect.left, m_targetRect.bottom - m_targetRect.top);
}

int CDDrawDisplay::UpdateWindowRect() {
  if (m_windowedMode) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(m_hWnd, &client);
    POINT topLeft = {client.left, client.top}, bottomRight = {client.right, client.bottom};
    ClientToScreen(m_hWnd, &topLeft);
    ClientToScreen(m_hWnd, &bottomRight);
    m_targetRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  } else {
    m_targetRect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return 0;
}

HRESULT CDDrawDisplay::RestoreSurfaces() {
  IDirectDrawSurface7* back = BackSurface();
  if (!back) return 0;
  if (IDirectDrawSurface7* primary = PrimarySurface()) primary->Restore();
  back->Restore();
  HRESULT hr = m_directDraw ? m_directDraw->RestoreAllSurfaces() : 0;
  return FAILED(hr) ? hr : 0;
}
