// CDDrawDisplay: surface bitmaps (made, loaded from image files, filled,
// blitted), GDI text on a surface, and GDI text drawn into a 16-bit memory
// bitmap through a temporary text surface.
#include <string.h>

#include <algorithm>
#include <memory>

#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/blit/pixel_bitmap.h"
#include "graphics2d/display/pixel/surface_pixels.h"
#include "graphics2d/display/win/ddraw_display.h"

namespace {

// The magenta background of the text surfaces.
constexpr COLORREF kTextBackground = 0xFF00FF;

// The surface of a surface bitmap; null for every other bitmap (a memory
// bitmap's buffer is no surface) and for null.
IDirectDrawSurface7* SurfaceOf(iBitmapX* bitmap) {
  if (!bitmap || bitmap->GetFormat() != BFMT_SURFACE) return nullptr;
  return bitmap->GetSurface();
}

// A surface locked, with its rows, until the lock goes out of scope.
class SurfaceLock {
 public:
  // surface_ doubles as the lock flag: it is null whenever no lock is held, so the destructor
  // never unlocks a surface whose lock failed.
  SurfaceLock(IDirectDrawSurface7* surface, DWORD flags) : surface_(surface) {
    desc_ = zelk::EmptySurfaceDesc();
    if (!surface_ || FAILED(surface_->Lock(nullptr, &desc_, flags, nullptr))) {
      surface_ = nullptr;
      return;
    }
    // A lock that succeeds without giving memory is undone at once, and Locked() then answers
    // false like any other failure.
    if (!desc_.lpSurface) Unlock();
  }
  ~SurfaceLock() { Unlock(); }
  // A copy would unlock the same surface a second time.
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

  bool Locked() const { return surface_ != nullptr; }
  // The rows mean something only while Locked() is true. Bytes per pixel come from the bit count:
  // 16 gives 2, 32 gives 4, and 24 gives 3, which the users of this class turn away.
  zelk::SurfaceRows Rows() const {
    return zelk::SurfaceRows{static_cast<uint8_t*>(desc_.lpSurface), static_cast<int32_t>(desc_.lPitch),
                             static_cast<int32_t>(desc_.dwWidth), static_cast<int32_t>(desc_.dwHeight),
                             static_cast<int32_t>(desc_.ddpfPixelFormat.dwRGBBitCount / 8)};
  }
  void Unlock() {
    if (surface_) surface_->Unlock(nullptr);
    surface_ = nullptr;
  }

 private:
  IDirectDrawSurface7* surface_;
  DDSURFACEDESC2 desc_;
};

// Draws one line of text with GDI: the font selected (and the context's own
// put back afterwards), the colours set, the context's opaque background.
void DrawTextLine(HDC dc, HFONT font, int x, int y, const char* text, COLORREF background, COLORREF colour) {
  // A null font leaves the context's own font selected, and then there is nothing to put back.
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  SetBkColor(dc, background);
  SetTextColor(dc, colour);
  TextOutA(dc, x, y, text, static_cast<int>(strlen(text)));
  // GDI cannot properly delete a font that is still selected into a context, so the caller's font
  // must not stay behind.
  if (previous) SelectObject(dc, previous);
}

// The size of a line of text in a font, measured on the screen's context.
bool MeasureText(HFONT font, const char* text, SIZE* size) {
  // The text surface does not exist yet, since its size depends on this result, so the screen's
  // context stands in for it.
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  HGDIOBJ previous = font ? SelectObject(screen, font) : nullptr;
  *size = SIZE{0, 0};
  BOOL measured = GetTextExtentPoint32A(screen, text, static_cast<int>(strlen(text)), size);
  if (previous) SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  // Empty text measures zero wide and counts as a failure, so no surface of zero size is asked
  // for.
  return measured && size->cx > 0 && size->cy > 0;
}

}  // namespace

iBitmapX* CDDrawDisplay::CreateSurfaceBitmap(int w, int h, int memoryKind) {
  // Negative sizes must stop here: cast to DWORD, -1 would become 4294967295.
  if (!m_directDraw || w <= 0 || h <= 0) return nullptr;
  DDSURFACEDESC2 desc = zelk::EmptySurfaceDesc();
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  // 34: let the driver place it; anything else: system memory.
  desc.ddsCaps.dwCaps = memoryKind == 34 ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE
                                         : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_3DDEVICE;
  desc.dwWidth = static_cast<DWORD>(w);
  desc.dwHeight = static_cast<DWORD>(h);
  CBitmapX* bitmap = MakeSurfaceBitmap(desc, w, h);
  if (bitmap) FillSurface(bitmap, 0);
  return bitmap;
}

iBitmapX* CDDrawDisplay::LoadSurfaceImage(void (*read)(char*, GRAPHICS_FILE*, iFilePackage*),
                                          const zelk::DecodedLayout& layout, char* file, int memoryKind,
                                          iFilePackage* package) {
  // The zeroed structure leaves pixels null when the reader stores nothing, and that null is the
  // only failure sign tested.
  GRAPHICS_FILE image = {};
  read(file, &image, package);
  // The pixel array now belongs to this function and is freed on every return below.
  std::unique_ptr<unsigned char[]> pixels(image.pixels);
  if (!pixels) return nullptr;  // the reader has reported why
  iBitmapX* bitmap = CreateSurfaceBitmap(image.width, image.height, memoryKind);
  if (!bitmap) return nullptr;
  bool written = false;
  {
    // The inner block ends the lock before the bitmap is removed or handed to the caller; a
    // surface still locked could not be blitted.
    SurfaceLock lock(bitmap->GetSurface(), DDLOCK_WAIT | DDLOCK_WRITEONLY);
    const zelk::SurfaceRows rows = lock.Rows();
    // Other depths, such as 24 bits with 3 bytes per pixel, leave written false and the load
    // fails.
    if (lock.Locked() && (rows.bytes == 2 || rows.bytes == 4)) {
      zelk::WriteDecodedToSurface(pixels.get(), layout, image.width, image.height, rows,
                                  zelk::WidenMasks{m_redMask, m_greenMask, m_blueMask},
                                  [this](uint8_t r, uint8_t g, uint8_t b) { return RGBToColor(r, g, b); });
      written = true;
    }
  }
  if (!written) {
    // CreateSurfaceBitmap has already put the bitmap in the display's list, so it must leave
    // through RemoveBitmap and not through delete.
    RemoveBitmap(bitmap);
    return nullptr;
  }
  return bitmap;
}

iBitmapX* CDDrawDisplay::LoadSurfaceBMP(char* file, int memoryKind, iFilePackage* package) {
  // Reader and layout form a pair: the layout describes how this reader arranges its pixels, so
  // one must not be changed without the other.
  return LoadSurfaceImage(LoadFromBMP, zelk::kBmpLayout, file, memoryKind, package);
}

iBitmapX* CDDrawDisplay::LoadSurfaceTGA(char* file, int memoryKind, iFilePackage* package) {
  return LoadSurfaceImage(LoadFromTGA, zelk::kTgaLayout, file, memoryKind, package);
}

iBitmapX* CDDrawDisplay::LoadSurfaceJPG(char* file, int memoryKind, iFilePackage* package) {
  return LoadSurfaceImage(LoadFromJPG, zelk::kJpgLayout, file, memoryKind, package);
}

iBitmapX* CDDrawDisplay::CreateTextSurface(HFONT font, char* text, COLORREF background, COLORREF colour) {
  if (!text || !m_directDraw) return nullptr;
  SIZE size;
  if (!MeasureText(font, text, &size)) return nullptr;
  DDSURFACEDESC2 desc = zelk::EmptySurfaceDesc();
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  // System memory suits DrawGdiText, which reads these pixels back with the processor; reading
  // video memory is slow.
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  desc.dwWidth = static_cast<DWORD>(size.cx);
  desc.dwHeight = static_cast<DWORD>(size.cy);
  CBitmapX* bitmap = MakeSurfaceBitmap(desc, size.cx, size.cy);
  if (!bitmap) return nullptr;
  IDirectDrawSurface7* surface = bitmap->GetSurface();
  HDC dc = nullptr;
  // DirectDraw keeps the surface locked while its context is out, so it cannot be locked or
  // blitted until ReleaseDC.
  if (FAILED(surface->GetDC(&dc)) || !dc) {
    RemoveBitmap(bitmap);
    return nullptr;
  }
  // The surface is exactly as large as the measured text, so the opaque text background covers it
  // and no separate fill is made.
  DrawTextLine(dc, font, 0, 0, text, background, colour);
  if (FAILED(surface->ReleaseDC(dc))) {
    RemoveBitmap(bitmap);
    return nullptr;
  }
  return bitmap;
}

// The colour is a pixel value in the display's 16-bit format, not a COLORREF. The result is 0
// whether or not anything was drawn, so callers cannot tell the two apart.
int CDDrawDisplay::DrawGdiText(iBitmapX* bitmap, int x, int y, HFONT font, char* text, DWORD colour) {
  if (!text || !*text) return 0;
  // Only a 16-bit memory bitmap takes the text: its buffer is written directly.
  zelk::PixelSpan span;
  if (!zelk::PixelSpanOf(bitmap, &span)) return 0;
  // The letters are drawn black on magenta only to tell them from the background; the requested
  // colour first comes in at PaintText.
  iBitmapX* temp = CreateTextSurface(font, text, kTextBackground, 0x000000);
  if (!temp) return 0;
  {
    SurfaceLock lock(temp->GetSurface(), DDLOCK_WAIT | DDLOCK_READONLY);
    const zelk::SurfaceRows rows = lock.Rows();
    if (lock.Locked() && (rows.bytes == 2 || rows.bytes == 4)) {
      // The background as the text surface holds it.
      const uint32_t transparent = rows.bytes == 4 ? 0x00FF00FFu : RGBToColor(255, 0, 255);
      // The smaller of the bitmap's and the locked surface's size is used, so the painting never
      // reads past the surface's rows.
      const int32_t textWidth = std::min<int32_t>(temp->GetWidth(), rows.width);
      const int32_t textHeight = std::min<int32_t>(temp->GetHeight(), rows.height);
      zelk::TextSpan clip;
      if (zelk::ClipText(x, y, textWidth, textHeight, span.width, span.height, &clip))
        zelk::PaintText(rows.pixels, rows.pitch, rows.bytes, transparent, span.pixels, span.pitch, clip,
                        static_cast<uint16_t>(colour));
    }
  }
  // The lock has ended with the block above, so the temporary surface is unlocked before it is
  // removed.
  RemoveBitmap(temp);
  return 0;
}

int CDDrawDisplay::DrawGdiTextColorRef(iBitmapX* bitmap, int x, int y, HFONT font, char* text,
                                       COLORREF colour) {
  // This turns a COLORREF into the display's pixel value: with 565 masks, pure red 0x0000FF
  // becomes 0xF800.
  return DrawGdiText(bitmap, x, y, font, text, RGBToColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

int CDDrawDisplay::DrawGdiTextRGB(iBitmapX* bitmap, int x, int y, HFONT font, char* text, int colour) {
  // The number is read with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
  return DrawGdiTextColorRef(bitmap, x, y, font, text, static_cast<COLORREF>(colour));
}

HRESULT CDDrawDisplay::BltSurface(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) {
  IDirectDrawSurface7* from = SurfaceOf(src);
  IDirectDrawSurface7* to = SurfaceOf(dst);
  if (!from || !to) return E_POINTER;
  // With key set, DirectDraw skips source pixels that match the colour key stored on the source
  // surface, so that key must have been set beforehand.
  const DWORD flag = key ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY;
  zelk::SurfaceBlt plan;
  // BltFast does no clipping and fails when a rectangle leaves the surface, so the visible part is
  // worked out first. A source wholly outside the target is no error and gives 0.
  if (!zelk::PlanSurfaceBlt(x, y, src->GetWidth(), src->GetHeight(), dst->GetWidth(), dst->GetHeight(), &plan))
    return 0;
  if (plan.whole) return to->BltFast(plan.x, plan.y, from, nullptr, flag);
  RECT source = {plan.left, plan.top, plan.right, plan.bottom};
  // No wait flag is passed, so a busy blitter shows up as an error that the caller receives.
  return to->BltFast(plan.x, plan.y, from, &source, flag);
}

int CDDrawDisplay::TextOutSurface(iBitmapX* bitmap, int x, int y, int, char* text, COLORREF colour) {
  IDirectDrawSurface7* surface = SurfaceOf(bitmap);
  if (!surface || !text) return 0;
  HDC dc = nullptr;
  if (FAILED(surface->GetDC(&dc)) || !dc) return 0;
  // The context's current font.
  DrawTextLine(dc, nullptr, x, y, text, kTextBackground, colour);
  // Until the context is returned, the surface stays locked and blits to it fail.
  surface->ReleaseDC(dc);
  return 0;
}

// The value is written as it stands, in the surface's own pixel format, with no colour conversion.
// The callers that clear new surfaces pass 0, which is black in the RGB formats.
HRESULT CDDrawDisplay::FillSurface(iBitmapX* bitmap, unsigned int value) {
  IDirectDrawSurface7* surface = SurfaceOf(bitmap);
  if (!surface) return E_POINTER;
  DDBLTFX fx;
  memset(&fx, 0, sizeof fx);
  fx.dwSize = sizeof fx;  // 100
  fx.dwFillColor = value;
  return surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}
