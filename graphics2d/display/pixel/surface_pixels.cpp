/*
 * Works out which part of a picture or text lands inside a destination, and paints text pixels in
 * one colour. The two clips reject empty input and write their result only when they return true.
 * PaintText takes the kind of span ClipText fills and checks no bounds itself, so the span must
 * match the sizes of both buffers.
 */
#include "graphics2d/display/pixel/surface_pixels.h"

namespace zelk {

bool PlanSurfaceBlt(int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                    int32_t dstHeight, SurfaceBlt* out) {
  if (srcWidth <= 0 || srcHeight <= 0) return false;
  // Sums in 64 bits: positions near the ends of the int range do not wrap.
  int64_t px = x, py = y;
  const int64_t sw = srcWidth, sh = srcHeight;
  // Strictly less: a source ending exactly on the right or bottom edge takes the clipped path,
  // which gives its full rectangle with whole false.
  if (px >= 0 && py >= 0 && px + sw < dstWidth && py + sh < dstHeight) {
    *out = SurfaceBlt{true, x, y, 0, 0, srcWidth, srcHeight};
    return true;
  }
  int64_t left = 0, top = 0, right = sw, bottom = sh;
  if (px < 0) {
    left = -px;
    px = 0;
  }
  if (py < 0) {
    top = -py;
    py = 0;
  }
  if (px + sw > dstWidth) right = dstWidth - px;
  if (py + sh > dstHeight) bottom = dstHeight - py;
  // Until here right and bottom are lengths from the placed corner; adding left and top makes them
  // source coordinates. With x -10, a source 100 wide and a destination 50 wide, right goes from
  // 50 to 60, so columns 10 to 59 land at 0. In a destination 640 wide it would reach 110, hence
  // the cap below.
  right += left;
  bottom += top;
  if (right > sw) right = sw;
  if (bottom > sh) bottom = sh;
  if (right - left < 1 || bottom - top < 1) return false;
  *out = SurfaceBlt{false,
                    static_cast<int32_t>(px),
                    static_cast<int32_t>(py),
                    static_cast<int32_t>(left),
                    static_cast<int32_t>(top),
                    static_cast<int32_t>(right),
                    static_cast<int32_t>(bottom)};
  return true;
}

bool ClipText(int32_t x, int32_t y, int32_t textWidth, int32_t textHeight, int32_t dstWidth,
              int32_t dstHeight, TextSpan* out) {
  if (textWidth <= 0 || textHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return false;
  const int64_t px = x, py = y, tw = textWidth, th = textHeight;
  // Each overhang is taken off in turn: x -10, text 100 and destination 50 give 90, then 50.
  int64_t visible = px < 0 ? tw + px : tw;
  const int64_t srcX = px < 0 ? -px : 0, dstX = px < 0 ? 0 : px;
  if (px + tw > dstWidth) visible -= px + tw - dstWidth;
  if (visible <= 0) return false;
  const int64_t firstRow = py < 0 ? -py : 0, dstY = py < 0 ? 0 : py;
  // A text row, exclusive: y -5, text height 20 and destination height 10 give rows 5 to 14.
  const int64_t endRow = py + th > dstHeight ? dstHeight - py : th;
  if (endRow <= firstRow) return false;
  *out = TextSpan{static_cast<int32_t>(srcX),    static_cast<int32_t>(firstRow),
                  static_cast<int32_t>(dstX),    static_cast<int32_t>(dstY),
                  static_cast<int32_t>(visible), static_cast<int32_t>(endRow - firstRow)};
  return true;
}

void PaintText(const uint8_t* src, int32_t srcPitch, int32_t srcBytes, uint32_t transparent, uint16_t* dst,
               int32_t dstPitch, const TextSpan& span, uint16_t colour) {
  const uint32_t mask = srcBytes == 4 ? 0x00FFFFFFu : 0xFFFFu;
  if (srcBytes != 2 && srcBytes != 4) return;
  for (int32_t row = 0; row < span.rows; ++row) {
    const uint8_t* s = src + static_cast<intptr_t>(span.srcY + row) * srcPitch +
                       static_cast<intptr_t>(span.srcX) * srcBytes;
    uint16_t* d = dst + static_cast<intptr_t>(span.dstY + row) * dstPitch + span.dstX;
    for (int32_t i = 0; i < span.columns; ++i, s += srcBytes) {
      // Cleared for each pixel, as a 2-byte copy leaves half of value untouched.
      uint32_t value = 0;
      memcpy(&value, s, static_cast<size_t>(srcBytes));
      if ((value & mask) != (transparent & mask)) d[i] = colour;
    }
  }
}

}  // namespace zelk
