// The colour key of a DirectDraw surface bitmap, on a real DirectDraw 7
// surface under Wine: the key colour goes through GDI into the surface's
// own pixel value, and the probed pixel is put back.
#include <gtest/gtest.h>

#include <windows.h>
#include <ddraw.h>

#include "tests/graphics2d/graphics_test_support.h"

namespace {

struct DirectDraw {
  IDirectDraw7* dd = nullptr;
  DirectDraw() {
    if (DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr) != DD_OK) return;
    dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  }
  ~DirectDraw() {
    if (dd) dd->Release();
  }
  // An 8 x 8 system-memory surface of 565 pixels.
  IDirectDrawSurface7* Surface565() {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = desc.dwHeight = 8;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat.dwSize = sizeof desc.ddpfPixelFormat;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwRBitMask = 0xF800;
    desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    IDirectDrawSurface7* s = nullptr;
    return dd->CreateSurface(&desc, &s, nullptr) == DD_OK ? s : nullptr;
  }
};

uint16_t& FirstPixel(IDirectDrawSurface7* s, DDSURFACEDESC2* desc) {
  *desc = {};
  desc->dwSize = sizeof *desc;
  EXPECT_EQ(DD_OK, s->Lock(nullptr, desc, DDLOCK_WAIT, nullptr));
  return *static_cast<uint16_t*>(desc->lpSurface);
}

uint16_t ReadFirst(IDirectDrawSurface7* s) {
  DDSURFACEDESC2 desc;
  uint16_t v = FirstPixel(s, &desc);
  s->Unlock(nullptr);
  return v;
}

TEST(SurfaceColorKey, KeyReachesTheSurfaceAndTheProbeIsUndone) {
  DirectDraw ddraw;
  ASSERT_NE(nullptr, ddraw.dd);
  IDirectDrawSurface7* surface = ddraw.Surface565();
  ASSERT_NE(nullptr, surface);
  DDSURFACEDESC2 desc;
  FirstPixel(surface, &desc) = 0x1234;
  surface->Unlock(nullptr);

  CDisplay display(8, 8, 0x565);
  auto* b = new CBitmapX;
  display.AddBitmap(b);
  b->SetOwner(&display);
  b->SetWidth(8);
  b->SetHeight(8);
  b->SetFormat(BFMT_SURFACE);
  surface->AddRef();  // one reference for the bitmap, one kept here
  b->SetBuffer(surface);
  EXPECT_EQ(surface, b->GetSurface());

  b->SetColorKey(0xF81F);  // magenta: COLORREF 0xFF00F8 from (248, 0, 248)
  EXPECT_EQ(0xF81F, b->GetColorKey());
  DDCOLORKEY key = {};
  ASSERT_EQ(DD_OK, surface->GetColorKey(DDCKEY_SRCBLT, &key));
  EXPECT_EQ(0xF81Fu, key.dwColorSpaceLowValue);
  EXPECT_EQ(0xF81Fu, key.dwColorSpaceHighValue);
  EXPECT_EQ(0x1234, ReadFirst(surface)) << "the probed pixel is restored";

  // CLR_INVALID probes nothing: the key is whatever pixel (0, 0) holds.
  b->SetSurfaceColorKey(CLR_INVALID);
  ASSERT_EQ(DD_OK, surface->GetColorKey(DDCKEY_SRCBLT, &key));
  EXPECT_EQ(0x1234u, key.dwColorSpaceLowValue);

  // The display deletes the bitmap, which releases its reference.
  display.RemoveBitmap(b);
  EXPECT_EQ(0u, surface->Release());
}

TEST(SurfaceColorKey, OnlySurfaceBitmapsTakeASurfaceKey) {
  CDisplay display(8, 8, 0x565);
  CBitmapX* b = zelk::test::MakeFilled16(display, 2, 2, 5);
  b->SetSurfaceColorKey(RGB(255, 0, 255));  // a 16-bit buffer: nothing
  EXPECT_EQ(5, b->GetPixel(0, 0));
  auto* empty = new CBitmapX;  // a surface bitmap without its surface
  display.AddBitmap(empty);
  empty->SetFormat(BFMT_SURFACE);
  empty->SetColorKey(0xF81F);
  EXPECT_EQ(0xF81F, empty->GetColorKey());
}

}  // namespace
