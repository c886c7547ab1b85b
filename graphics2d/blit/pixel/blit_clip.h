// Clipping of a placed source against the destination (and, for the
// rectangle forms, against the source), shared by every blit operation.
#ifndef ZELK_BLIT_CLIP_H
#define ZELK_BLIT_CLIP_H

#include <stdint.h>

namespace zelk {

// left, top, right, bottom in source pixels; right and bottom exclusive (the
// layout of a Win32 RECT).
struct BlitRect {
  int32_t left, top, right, bottom;
};

// Where a clip leaves the draw: the source pixels to draw and the destination
// pixel of their top-left corner. The rectangle lies inside the source and,
// placed at (x, y), inside the destination; it may be empty.
struct BlitPlacement {
  BlitRect clip;
  int32_t x, y;
};

// The whole source placed at (x, y). False when nothing of it can show.
bool ClipWholeBlit(int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                   int32_t dstHeight, BlitPlacement* out);

// The source rectangle *source placed with its top-left corner at (x, y).
// Unless the position already lies beyond the destination, *source is first
// normalised in place (top and bottom, then left and right, swapped when
// reversed), and the caller keeps it so whatever the result. False when
// nothing can show.
bool ClipRectBlit(int32_t x, int32_t y, BlitRect* source, int32_t srcWidth, int32_t srcHeight,
                  int32_t dstWidth, int32_t dstHeight, BlitPlacement* out);

// The worker contract: 0 <= left <= right <= source width, 0 <= top <= bottom
// <= source height, and the rectangle at (x, y) inside the destination.
bool PlacementFits(const BlitPlacement& p, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                   int32_t dstHeight);

}  // namespace zelk

#endif
