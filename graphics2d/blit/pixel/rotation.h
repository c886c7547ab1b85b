// Geometry of the rotated draw and the rotated copy: the output size and,
// for every output pixel, the source pixel it samples (nearest neighbour,
// about the centres of the source and of the output).
//
// The arithmetic mixes 32-bit float terms with double-precision sums, and
// which sample a pixel takes can hang on the last bit of those terms. The
// implementation lives in rotation.cpp alone, built with SSE2 maths on the
// 32-bit build, so that the x87 unit's excess precision (and its precision
// mode, which Direct3D changes) cannot move a pixel: both builds give the
// same samples.
#ifndef ZELK_BLIT_ROTATION_H
#define ZELK_BLIT_ROTATION_H

#include <stdint.h>

#include "graphics2d/blit/pixel/primitives.h"

namespace zelk {

struct RotationGeometry {
  int32_t sourcePitch;   // P: the source is taken as P x H pixels, pads included
  int32_t sourceHeight;  // H
  float cosine;          // C and S of the angle, rounded to float
  float sine;
  int32_t width;   // W' = round(max(|x4 - x1|, |x3 - x2|)) + 5
  int32_t height;  // H' = round(max(|y4 - y1|, |y3 - y2|)) + 4
  float u0;        // origin terms of the source column and row
  float v0;
};

// The geometry of a P x H source turned by `degrees` counterclockwise.
RotationGeometry MakeRotation(int32_t degrees, int32_t sourcePitch, int32_t sourceHeight);

// How the per-row terms are rounded: the rotated draw rounds both S x i and
// C x i to float once per row, the rotated copy only C x i.
enum class RotationRowTerms { BothFloat, CosineFloat };

// For output row i (counted from the bottom, 0 <= i < height) and the output
// columns [firstColumn, endColumn), writes into out[j - firstColumn] the index
// of the sampled source element, (H - 1 - sy) x P + sx, or -1 where the
// sample falls outside the P x H source.
void RotationRowSamples(const RotationGeometry& g, int32_t i, RotationRowTerms terms,
                        int32_t firstColumn, int32_t endColumn, int32_t* out);

// Draws the rotation of a P x H source (rows P apart, pads included) into dst
// with the output area's top-left corner at (x, y): output row i lands on
// dst row y + H' - 1 - i, and every output pixel inside dst with a counting
// sample is written, except sampled 0s when skipZero is set. The samples are
// those of RotationRowSamples; along a row they are stepped from the first
// one where the sums are exact in double, which gives the very same values,
// and summed per pixel where they are not.
void RotateInto(const RotationGeometry& g, RotationRowTerms terms, const uint16_t* source,
                const PixelSpan& dst, int64_t x, int64_t y, bool skipZero);

}  // namespace zelk

#endif
