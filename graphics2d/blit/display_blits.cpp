// The blit operations of CDisplay: the fill, the colour blends and the
// twenty clipped blits with their ten unclipped workers. Each operation
// checks its bitmaps, clips (blit_clip.h) and calls its worker; each worker
// checks the contract and runs one kernel of the table (blit_kernels.h).
#include "graphics2d/blit/pixel/blit_clip.h"
#include "graphics2d/blit/pixel/blit_kernels.h"
#include "graphics2d/blit/pixel_bitmap.h"
#include "graphics2d/display/display.h"

using zelk::BlitForm;
using zelk::BlitOp;
using zelk::BlitPlacement;
using zelk::BlitRect;
using zelk::FromRect;
using zelk::ToRect;

namespace {

// A bitmap the blits can read and write; anything else is refused and the
// blit draws nothing.
bool IsPixelBitmap(iBitmapX* b) {
  zelk::PixelSpan span;
  return zelk::PixelSpanOf(b, &span);
}

// A whole-source operation: check, clip, then the worker (a CDisplay
// member) on the clipped rectangle at the clipped position, with the
// operation's own arguments after the rectangle.
template <class Worker, class... Args>
int BlitWhole(CDisplay* display, Worker worker, int x, int y, iBitmapX* src, iBitmapX* dst,
              Args... args) {
  if (!IsPixelBitmap(src) || !IsPixelBitmap(dst)) return -1;
  BlitPlacement p;
  if (!zelk::ClipWholeBlit(x, y, src->GetWidth(), src->GetHeight(), dst->GetWidth(),
                           dst->GetHeight(), &p)) {
    return -1;
  }
  RECT clip = ToRect(p.clip);
  return (display->*worker)(p.x, p.y, src, dst, &clip, args...);
}

// A source-rectangle operation: as above, and the caller's rectangle is
// normalised in place.
template <class Worker, class... Args>
int BlitRectangle(CDisplay* display, Worker worker, int x, int y, iBitmapX* src, iBitmapX* dst,
                  RECT* source, Args... args) {
  if (!source || !IsPixelBitmap(src) || !IsPixelBitmap(dst)) return -1;
  BlitRect r = FromRect(*source);
  BlitPlacement p;
  const bool shows = zelk::ClipRectBlit(x, y, &r, src->GetWidth(), src->GetHeight(),
                                        dst->GetWidth(), dst->GetHeight(), &p);
  *source = ToRect(r);  // normalised, unless the position was refused first
  if (!shows) return -1;
  RECT clip = ToRect(p.clip);
  return (display->*worker)(p.x, p.y, src, dst, &clip, args...);
}

// The body of every worker. The workers are also called by the dirty-cell
// grid, which clips for itself; a placement that breaks the contract, or a
// bitmap the blits cannot draw, draws nothing and gives -1 instead of
// writing outside a buffer.
int RunWorker(int32_t pixelFormat, BlitOp op, BlitForm form, int x, int y, iBitmapX* src,
              iBitmapX* dst, const RECT* clip, int32_t param) {
  if (!clip || !IsPixelBitmap(src) || !IsPixelBitmap(dst)) return -1;
  const BlitPlacement p{FromRect(*clip), x, y};
  if (!zelk::PlacementFits(p, src->GetWidth(), src->GetHeight(), dst->GetWidth(),
                           dst->GetHeight())) {
    return -1;
  }
  const int32_t srcPitch = src->GetPitch(), dstPitch = dst->GetPitch();
  const size_t srcAt = (size_t)p.clip.top * srcPitch + p.clip.left;
  const uint8_t* alpha = nullptr;
  if (op == BlitOp::AlphaPlane) {
    alpha = src->GetAlphaBuffer();
    if (!alpha) return -1;
    alpha += srcAt;
  }
  const zelk::BlitJob job{static_cast<uint16_t*>(dst->GetBuffer()) + (size_t)y * dstPitch + x,
                          dstPitch,
                          static_cast<const uint16_t*>(src->GetBuffer()) + srcAt,
                          srcPitch,
                          alpha,
                          p.clip.right - p.clip.left,
                          p.clip.bottom - p.clip.top};
  zelk::FindBlitKernel(op, form, pixelFormat)(job, param);
  return 0;
}

bool IsKnownFormat(int32_t code) { return code == kPixelFormat565 || code == kPixelFormat555; }

// AddColor and SubColor: the colour in the source's role over width x height
// pixels from (x, y); pads untouched.
void RunColour(int32_t pixelFormat, BlitOp op, iBitmapX* bitmap, int32_t x, int32_t y,
               int32_t width, int32_t height, DWORD color) {
  const int32_t pitch = bitmap->GetPitch();
  const zelk::BlitJob job{static_cast<uint16_t*>(bitmap->GetBuffer()) + (size_t)y * pitch + x,
                          pitch, nullptr, 0, nullptr, width, height};
  zelk::FindBlitKernel(op, BlitForm::Mmx, pixelFormat)(job, (int32_t)(color & 0xFFFF));
}

}  // namespace

// ---- fill and colour blends -------------------------------------------------

void CDisplay::FillBitmap(iBitmapX* bitmap, DWORD color) {
  // Only a plain 16-bit bitmap; one with an alpha plane is left alone.
  if (!bitmap || bitmap->GetFormat() != BFMT_BUFFER16 || !bitmap->GetBuffer()) return;
  const int32_t pitch = bitmap->GetPitch(), height = bitmap->GetHeight();
  if (pitch <= 0 || height <= 0) return;
  // Every stored pixel, the pads included, as one run.
  zelk::FillPixels16(static_cast<uint16_t*>(bitmap->GetBuffer()), (size_t)pitch * height,
                     (uint16_t)color);
}

int CDisplay::AddColor(iBitmapX* bitmap, DWORD color) {
  if (!IsPixelBitmap(bitmap)) return -1;
  if (!IsKnownFormat(m_pixelFormat)) return 0;
  RunColour(m_pixelFormat, BlitOp::AddColor, bitmap, 0, 0, bitmap->GetWidth(),
            bitmap->GetHeight(), color);
  return 0;
}

int CDisplay::SubColor(iBitmapX* bitmap, DWORD color) {
  if (!IsPixelBitmap(bitmap)) return -1;
  if (!IsKnownFormat(m_pixelFormat)) return 0;
  RunColour(m_pixelFormat, BlitOp::SubColor, bitmap, 0, 0, bitmap->GetWidth(),
            bitmap->GetHeight(), color);
  return 0;
}

int CDisplay::SubColorRect(int x, int y, int w, int h, DWORD color, iBitmapX* bitmap) {
  if (!IsPixelBitmap(bitmap)) return -1;
  if (!IsKnownFormat(m_pixelFormat)) return 0;
  // Cut to the bitmap on all four sides (wide arithmetic: any rectangle).
  int64_t left = x, top = y, right = (int64_t)x + w, bottom = (int64_t)y + h;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > bitmap->GetWidth()) right = bitmap->GetWidth();
  if (bottom > bitmap->GetHeight()) bottom = bitmap->GetHeight();
  if (right <= left || bottom <= top) return 0;
  RunColour(m_pixelFormat, BlitOp::SubColor, bitmap, (int32_t)left, (int32_t)top,
            (int32_t)(right - left), (int32_t)(bottom - top), color);
  return 0;
}

// ---- copy -------------------------------------------------------------------

int CDisplay::BltNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, bool key) {
  return RunWorker(m_pixelFormat, key ? BlitOp::CopyKey : BlitOp::Copy, BlitForm::Plain, x, y,
                   src, dst, clip, 0);
}

int CDisplay::BltMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, bool key) {
  return RunWorker(m_pixelFormat, key ? BlitOp::CopyKey : BlitOp::Copy, BlitForm::Mmx, x, y, src,
                   dst, clip, 0);
}

int CDisplay::BltRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, bool key) {
  return BlitRectangle(this, &CDisplay::BltNoClip, x, y, src, dst, source, key);
}

int CDisplay::Blt(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) {
  return BlitWhole(this, &CDisplay::BltNoClip, x, y, src, dst, key);
}

int CDisplay::BltMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, bool key) {
  return BlitRectangle(this, &CDisplay::BltMMXNoClip, x, y, src, dst, source, key);
}

int CDisplay::BltMMX(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) {
  return BlitWhole(this, &CDisplay::BltMMXNoClip, x, y, src, dst, key);
}

// ---- constant alpha (the operations always key out source value 0) ---------

int CDisplay::BltAlphaNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int alpha,
                             bool key) {
  return RunWorker(m_pixelFormat, key ? BlitOp::Alpha : BlitOp::AlphaNoKey, BlitForm::Plain, x, y,
                   src, dst, clip, alpha);
}

int CDisplay::BltAlphaMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int alpha,
                                bool key) {
  return RunWorker(m_pixelFormat, key ? BlitOp::Alpha : BlitOp::AlphaNoKey, BlitForm::Mmx, x, y,
                   src, dst, clip, alpha);
}

int CDisplay::BltAlphaRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int alpha) {
  return BlitRectangle(this, &CDisplay::BltAlphaNoClip, x, y, src, dst, source, alpha, true);
}

int CDisplay::BltAlpha(int x, int y, iBitmapX* src, iBitmapX* dst, int alpha) {
  return BlitWhole(this, &CDisplay::BltAlphaNoClip, x, y, src, dst, alpha, true);
}

int CDisplay::BltAlphaMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source,
                              int alpha) {
  return BlitRectangle(this, &CDisplay::BltAlphaMMXNoClip, x, y, src, dst, source, alpha, true);
}

int CDisplay::BltAlphaMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int alpha) {
  return BlitWhole(this, &CDisplay::BltAlphaMMXNoClip, x, y, src, dst, alpha, true);
}

// ---- alpha plane --------------------------------------------------------------

int CDisplay::BltAlphaChannelNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip,
                                    int fade) {
  return RunWorker(m_pixelFormat, BlitOp::AlphaPlane, BlitForm::Plain, x, y, src, dst, clip, fade);
}

int CDisplay::BltAlphaChannelMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip,
                                       int fade) {
  return RunWorker(m_pixelFormat, BlitOp::AlphaPlane, BlitForm::Mmx, x, y, src, dst, clip, fade);
}

int CDisplay::BltAlphaChannelRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source,
                                  int fade) {
  return BlitRectangle(this, &CDisplay::BltAlphaChannelNoClip, x, y, src, dst, source, fade);
}

int CDisplay::BltAlphaChannel(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) {
  return BlitWhole(this, &CDisplay::BltAlphaChannelNoClip, x, y, src, dst, fade);
}

int CDisplay::BltAlphaChannelMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source,
                                     int fade) {
  return BlitRectangle(this, &CDisplay::BltAlphaChannelMMXNoClip, x, y, src, dst, source, fade);
}

int CDisplay::BltAlphaChannelMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) {
  return BlitWhole(this, &CDisplay::BltAlphaChannelMMXNoClip, x, y, src, dst, fade);
}

// ---- additive -----------------------------------------------------------------

int CDisplay::BltAddNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int fade) {
  return RunWorker(m_pixelFormat, BlitOp::Add, BlitForm::Plain, x, y, src, dst, clip, fade);
}

int CDisplay::BltAddMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int fade) {
  return RunWorker(m_pixelFormat, BlitOp::Add, BlitForm::Mmx, x, y, src, dst, clip, fade);
}

int CDisplay::BltAddRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int fade) {
  return BlitRectangle(this, &CDisplay::BltAddNoClip, x, y, src, dst, source, fade);
}

int CDisplay::BltAdd(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) {
  return BlitWhole(this, &CDisplay::BltAddNoClip, x, y, src, dst, fade);
}

int CDisplay::BltAddMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int fade) {
  return BlitRectangle(this, &CDisplay::BltAddMMXNoClip, x, y, src, dst, source, fade);
}

int CDisplay::BltAddMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) {
  return BlitWhole(this, &CDisplay::BltAddMMXNoClip, x, y, src, dst, fade);
}

// ---- subtractive --------------------------------------------------------------

int CDisplay::BltSubNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip) {
  return RunWorker(m_pixelFormat, BlitOp::Sub, BlitForm::Plain, x, y, src, dst, clip, 0);
}

int CDisplay::BltSubMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip) {
  return RunWorker(m_pixelFormat, BlitOp::Sub, BlitForm::Mmx, x, y, src, dst, clip, 0);
}

int CDisplay::BltSubRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source) {
  return BlitRectangle(this, &CDisplay::BltSubNoClip, x, y, src, dst, source);
}

int CDisplay::BltSub(int x, int y, iBitmapX* src, iBitmapX* dst) {
  return BlitWhole(this, &CDisplay::BltSubNoClip, x, y, src, dst);
}

int CDisplay::BltSubMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source) {
  return BlitRectangle(this, &CDisplay::BltSubMMXNoClip, x, y, src, dst, source);
}

int CDisplay::BltSubMMX(int x, int y, iBitmapX* src, iBitmapX* dst) {
  return BlitWhole(this, &CDisplay::BltSubMMXNoClip, x, y, src, dst);
}
