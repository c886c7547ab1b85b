// The colour key of a DirectDraw surface bitmap: the surface's own pixel
// value for a COLORREF is found by letting GDI write it and reading it back.
#include <string.h>

#include "graphics2d/bitmap/bitmap_x.h"

void CBitmapX::SetSurfaceColorKey(COLORREF color) {
  if (m_format != BFMT_SURFACE) return;
  IDirectDrawSurface7* surface = GetSurface();
  if (!surface) return;
  DDCOLORKEY key;
  key.dwColorSpaceLowValue = MatchSurfaceColor(color);
  key.dwColorSpaceHighValue = MatchSurfaceColor(color);
  surface->SetColorKey(DDCKEY_SRCBLT, &key);
}

uint32_t CBitmapX::MatchSurfaceColor(COLORREF color) {
  IDirectDrawSurface7* surface = GetSurface();
  if (!surface) return 0;
  uint32_t result = 0xFFFFFFFF;
  COLORREF saved = 0;
  bool probed = false;
  HDC dc;
  if (color != CLR_INVALID && surface->GetDC(&dc) == DD_OK) {
    saved = ::GetPixel(dc, 0, 0);
    ::SetPixel(dc, 0, 0, color);
    surface->ReleaseDC(dc);
    probed = true;
  }
  DDSURFACEDESC2 desc;
  memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
    DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    // Only the first pixel's bytes: a narrow 16-bit surface may hold no more.
    uint32_t value = 0;
    memcpy(&value, desc.lpSurface, bits >= 32 ? 4 : (bits + 7) / 8);
    result = bits < 32 ? value & ((1u << bits) - 1) : value;
    surface->Unlock(nullptr);
  }
  if (probed && surface->GetDC(&dc) == DD_OK) {
    ::SetPixel(dc, 0, 0, saved);
    surface->ReleaseDC(dc);
  }
  return result;
}
