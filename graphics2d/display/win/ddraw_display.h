// CDDrawDisplay: the display a game gets from CreatePlane2D. It adds to
// CDisplay a DirectDraw 7 device with a primary surface and a back buffer
// (each held in a BFMT_SURFACE bitmap the display owns), a clipper, the gamma
// ramps and the per-frame copy and presentation of the screen bitmap.
//
// Set-up, gamma and the device queries are in ddraw_display.cpp; the frame
// copy and presentation in ddraw_present.cpp; the surface operations in
// ddraw_surface.cpp.
#ifndef ZELK_GRAPHICS2D_DISPLAY_DDRAW_DISPLAY_H
#define ZELK_GRAPHICS2D_DISPLAY_DDRAW_DISPLAY_H

#include <ddraw.h>
#include <stdint.h>
#include <string.h>

#include "graphics2d/display/display.h"
#include "graphics2d/display/pixel/decoded_layout.h"

class CBitmapX;

namespace zelk {

// A DDSURFACEDESC2 with nothing but its size member (124) set.
inline DDSURFACEDESC2 EmptySurfaceDesc() {
  DDSURFACEDESC2 desc;
  memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  return desc;
}

}  // namespace zelk

class CDDrawDisplay : public CDisplay {
 public:
  CDDrawDisplay();
  ~CDDrawDisplay() override;

  HRESULT Create(HWND window, int width, int height, bool windowed, bool adjustWindow) override;
  HRESULT UpdateScreen() override;
  int UpdateWindowRect() override;
  HRESULT Present() override;
  HRESULT PresentWindow() override;
  HRESULT PresentRegion(int x, int y, int w, int h) override;
  HRESULT PresentSize(int w, int h) override;
  HRESULT RestoreSurfaces() override;
  HRESULT AdjustGamma(int channel, int delta) override;
  HRESULT SetGamma(DDGAMMARAMP* ramp) override;
  HRESULT RestoreGamma() override;
  HWND GetHWnd() override;
  int GetVideoMemory(int* total, int* free) override;
  IDirectDraw7* GetDirectDraw() override;
  DDCAPS* GetDisplayCaps() override;
  iBitmapX* GetPrimaryBitmap() override;
  iBitmapX* GetBackBitmap() override;
  HRESULT UpdateRect(RECT* r) override;

  // Surface bitmaps and GDI text (ddraw_surface.cpp).
  HRESULT FillSurface(iBitmapX* bitmap, unsigned int value) override;
  int DrawGdiTextRGB(iBitmapX* bmp, int x, int y, HFONT font, char* text, int colour) override;
  int DrawGdiTextColorRef(iBitmapX* bmp, int x, int y, HFONT font, char* text, COLORREF colour) override;
  int DrawGdiText(iBitmapX* bmp, int x, int y, HFONT font, char* text, DWORD colour) override;
  iBitmapX* CreateSurfaceBitmap(int w, int h, int memoryKind) override;
  iBitmapX* LoadSurfaceBMP(char* file, int memoryKind, iFilePackage* package) override;
  iBitmapX* LoadSurfaceTGA(char* file, int memoryKind, iFilePackage* package) override;
  iBitmapX* LoadSurfaceJPG(char* file, int memoryKind, iFilePackage* package) override;
  iBitmapX* CreateTextSurface(HFONT font, char* text, COLORREF background, COLORREF colour) override;
  HRESULT BltSurface(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) override;
  int TextOutSurface(iBitmapX* bmp, int x, int y, int unused, char* text, COLORREF colour) override;

  // Slot 134: releases the device, its surfaces, clipper and gamma control.
  virtual int ReleaseDirectDraw();

  HRESULT InitWindowed(HWND window, int width, int height, bool adjustWindow);
  HRESULT InitFullScreen(HWND window, int width, int height);
  // Restores a lost back buffer and takes its pixel address again.
  HRESULT RefreshBackBuffer();

  // Read-only views for tests and the game's tools.
  const DDGAMMARAMP& CurrentGammaRamp() const { return m_gammaRamp; }
  const DDGAMMARAMP& InitialGammaRamp() const { return m_initialGammaRamp; }
  const RECT& TargetRect() const { return m_targetRect; }
  int32_t BackRowExtra() const { return m_backRowExtra; }

 private:
  // A BFMT_SURFACE bitmap of this display holding a new surface made from
  // desc; null (nothing kept) when the surface cannot be made.
  CBitmapX* MakeSurfaceBitmap(DDSURFACEDESC2& desc, int width, int height);
  // A bitmap for a surface that already exists (it takes over one reference).
  CBitmapX* WrapSurface(IDirectDrawSurface7* surface, int width, int height);
  // The surface loaders: an image read by `read`, laid out as `layout`.
  iBitmapX* LoadSurfaceImage(void (*read)(char*, GRAPHICS_FILE*, iFilePackage*),
                             const zelk::DecodedLayout& layout, char* file, int memoryKind,
                             iFilePackage* package);
  HRESULT StorePixelFormatData();
  // Locks the back buffer once to learn its address and row extra.
  void TakeBackBufferAddress();
  // Bytes per back-buffer pixel for the copies: 2, 4, or 0 (nothing is copied).
  int32_t BackPixelBytes() const;
  // The cooperative-level test of the copies; true when they may go on.
  bool CooperativeLevelAllows(HRESULT* result, bool trace);
  // Copies the rectangle of the screen bitmap into the back buffer, which is
  // locked for the copy and unlocked after it.
  void CopyToBackBuffer(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t bytes);
  void DrawFrameCounter();
  // The blit loop of the presentations.
  HRESULT BlitToPrimary(RECT* target, RECT* source, bool setClipper);
  void RestorePrimaryAndBack();
  IDirectDrawSurface7* PrimarySurface() const;
  IDirectDrawSurface7* BackSurface() const;

  IDirectDraw7* m_directDraw = nullptr;
  DDCAPS m_caps;
  IDirectDrawGammaControl* m_gammaControl = nullptr;
  DDGAMMARAMP m_gammaRamp;
  DDGAMMARAMP m_initialGammaRamp;
  iBitmapX* m_primary = nullptr;
  iBitmapX* m_back = nullptr;
  // Full screen only: Present sets it on the primary every frame.
  IDirectDrawClipper* m_clipper = nullptr;
  RECT m_targetRect = {0, 0, 0, 0};
  bool m_windowedMode = true;
  void* m_backBuffer = nullptr;
  int32_t m_backRowExtra = 0;
};

#endif
