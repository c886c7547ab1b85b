// The display's run-length draws: each operation picks its worker by the
// source's format and by whether the sprite lies wholly inside dst; each
// worker checks its bitmaps and runs the one stream walk (pixel/rle_walk.h).
// Every draw gives 0.
#include "graphics2d/blit/pixel_bitmap.h"
#include "graphics2d/display/display.h"
#include "graphics2d/rle/pixel/rle_draw.h"

using zelk::rle::RleJob;
using zelk::rle::RleRule;
using zelk::rle::RleStream;

namespace {

// The job of a draw of src at (x, y) into dst; false when src holds no
// stream of the kind the worker draws, dst no 16-bit pixels, or an 8-bit
// draw has no palette.
bool MakeJob(int x, int y, iBitmapX* src, iBitmapX* dst, RleStream stream, tagPalette* palette,
             RleJob* job) {
  zelk::PixelSpan span;
  // A null src is refused before anything is read from it, and span is used further down only when
  // dst has filled it.
  if (!src || !zelk::PixelSpanOf(dst, &span)) return false;
  const int format = src->GetFormat();
  // Runs16 and Literals16 pass the same 16-bit test, so nothing here tells the two apart: the
  // stream named by the caller stands. A palette is required for Runs8 alone.
  const bool kind = stream == RleStream::Runs8 ? zelk::rle::Is8BitStream(format) && palette
                                                : zelk::rle::Is16BitStream(format);
  if (!kind) return false;
  *job = RleJob{src->GetBuffer(), src->GetDataSize(), src->GetWidth(), src->GetHeight(),
                span.pixels,      span.width,         span.height,     span.pitch,
                x,                y,                  palette ? palette->colors : nullptr};
  // A bitmap can have a stream format and no stream: the loaders set the format first, and a load
  // that fails leaves the buffer unset. By then *job is already written, so a caller must go by
  // the result and not by the job.
  return job->stream != nullptr;
}

// The shared body of the workers, apart from the unclipped literal alpha draw. A job that cannot
// be made draws nothing and still gives 0, so callers cannot tell a refused draw from a finished
// one. Copies leave alpha at 32, and 16-bit draws leave the palette null.
int Draw(int32_t pixelFormat, int x, int y, iBitmapX* src, iBitmapX* dst, RleStream stream,
         RleRule rule, bool clipped, tagPalette* palette = nullptr, int alpha = 32) {
  RleJob job;
  if (MakeJob(x, y, src, dst, stream, palette, &job)) {
    zelk::rle::DrawRle(job, stream, rule, clipped, pixelFormat, alpha);
  }
  return 0;
}

// The sprite lies wholly inside dst (both must be there).
bool Inside(int x, int y, iBitmapX* src, iBitmapX* dst) {
  // Touching the far edge still counts as inside: a sprite 100 wide in a dst 800 wide is inside at
  // x = 700, since 800 <= 800, and needs clipping at x = 701.
  return zelk::rle::WhollyInside(x, y, src->GetWidth(), src->GetHeight(), dst->GetWidth(),
                                 dst->GetHeight());
}

}  // namespace

// ---- operations ---------------------------------------------------------------

int CDisplay::DrawRLE(int x, int y, iBitmapX* rle, iBitmapX* dst) {
  // This test has to come before Inside, which reads the sizes of both bitmaps.
  if (!rle || !dst) return 0;
  const bool inside = Inside(x, y, rle, dst);
  // Any format other than BFMT_RLE16 takes the literal path, even an 8-bit stream or plain pixels;
  // MakeJob refuses those in the worker, so dst stays as it was.
  if (rle->GetFormat() == BFMT_RLE16) {
    return inside ? DrawRLENoClip(x, y, rle, dst) : DrawRLEClipped(x, y, rle, dst);
  }
  return inside ? DrawRLELiteralNoClip(x, y, rle, dst) : DrawRLELiteralClipped(x, y, rle, dst);
}

// Splits by format and placement as DrawRLE does. alpha is passed on as given; the blend's scale
// runs from 0 to 32, so 16 mixes source and destination half and half.
int CDisplay::DrawRLEAlpha(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha) {
  if (!rle || !dst) return 0;
  const bool inside = Inside(x, y, rle, dst);
  if (rle->GetFormat() == BFMT_RLE16) {
    return inside ? DrawRLEAlphaNoClip(x, y, rle, dst, alpha)
                  : DrawRLEAlphaClipped(x, y, rle, dst, alpha);
  }
  return inside ? DrawRLELiteralAlphaNoClip(x, y, rle, dst, alpha)
                : DrawRLELiteralAlphaClipped(x, y, rle, dst, alpha);
}

// The palette is the caller's to supply: one attached to rle8 when it was loaded is not looked up
// here, and with a null palette MakeJob refuses the job and nothing is drawn.
int CDisplay::DrawRLE8(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette) {
  if (!rle8 || !dst) return 0;
  return Inside(x, y, rle8, dst) ? DrawRLE8NoClip(x, y, rle8, dst, palette)
                                 : DrawRLE8Clipped(x, y, rle8, dst, palette);
}

int CDisplay::DrawRLE8Alpha(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette,
                            int alpha) {
  if (!rle8 || !dst) return 0;
  return Inside(x, y, rle8, dst) ? DrawRLE8AlphaNoClip(x, y, rle8, dst, palette, alpha)
                                 : DrawRLE8AlphaClipped(x, y, rle8, dst, palette, alpha);
}

// ---- workers --------------------------------------------------------------------

int CDisplay::DrawRLENoClip(int x, int y, iBitmapX* rle, iBitmapX* dst) {
  return Draw(m_pixelFormat, x, y, rle, dst, RleStream::Runs16, RleRule::Copy, false);
}

int CDisplay::DrawRLEClipped(int x, int y, iBitmapX* rle, iBitmapX* dst) {
  return Draw(m_pixelFormat, x, y, rle, dst, RleStream::Runs16, RleRule::Copy, true);
}

int CDisplay::DrawRLELiteralNoClip(int x, int y, iBitmapX* rle, iBitmapX* dst) {
  return Draw(m_pixelFormat, x, y, rle, dst, RleStream::Literals16, RleRule::Copy, false);
}

int CDisplay::DrawRLELiteralClipped(int x, int y, iBitmapX* rle, iBitmapX* dst) {
  return Draw(m_pixelFormat, x, y, rle, dst, RleStream::Literals16, RleRule::Copy, true);
}

int CDisplay::DrawRLEAlphaNoClip(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha) {
  // The nullptr only fills the palette's place, so that alpha can follow it.
  return Draw(m_pixelFormat, x, y, rle, dst, RleStream::Runs16, RleRule::Alpha, false, nullptr,
              alpha);
}

int CDisplay::DrawRLEAlphaClipped(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha) {
  return Draw(m_pixelFormat, x, y, rle, dst, RleStream::Runs16, RleRule::Alpha, true, nullptr,
              alpha);
}

int CDisplay::DrawRLELiteralAlphaNoClip(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha) {
  RleJob job;
  // This worker calls its own draw function, which takes neither a stream nor a rule, so it cannot
  // go through Draw. MakeJob still applies the same checks, and Literals16 is named here just for
  // them. The clipped counterpart uses Draw with the Alpha rule.
  if (MakeJob(x, y, rle, dst, RleStream::Literals16, nullptr, &job)) {
    zelk::rle::DrawRleLiteralAlphaMmx(job, false, m_pixelFormat, alpha);
  }
  return 0;
}

int CDisplay::DrawRLELiteralAlphaClipped(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha) {
  return Draw(m_pixelFormat, x, y, rle, dst, RleStream::Literals16, RleRule::Alpha, true, nullptr,
              alpha);
}

int CDisplay::DrawRLE8NoClip(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette) {
  return Draw(m_pixelFormat, x, y, rle8, dst, RleStream::Runs8, RleRule::Copy, false, palette);
}

int CDisplay::DrawRLE8Clipped(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette) {
  return Draw(m_pixelFormat, x, y, rle8, dst, RleStream::Runs8, RleRule::Copy, true, palette);
}

int CDisplay::DrawRLE8AlphaNoClip(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette,
                                  int alpha) {
  return Draw(m_pixelFormat, x, y, rle8, dst, RleStream::Runs8, RleRule::Alpha, false, palette,
              alpha);
}

int CDisplay::DrawRLE8AlphaClipped(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette,
                                   int alpha) {
  return Draw(m_pixelFormat, x, y, rle8, dst, RleStream::Runs8, RleRule::Alpha, true, palette,
              alpha);
}
