// The run-length draws on raw pixels: a stream of a sprite into a 16-bit
// destination, by pixel rule and placement. The display's draw operations
// check their bitmaps, fill an RleJob and call one of these.
#ifndef ZELK_RLE_PIXEL_RLE_DRAW_H
#define ZELK_RLE_PIXEL_RLE_DRAW_H

#include <stdint.h>

#include "graphics2d/rle/pixel/rle_walk.h"

namespace zelk::rle {

enum class RleStream {
  Runs16,     // BFMT_RLE16: runs, literals, skips, row ends
  Literals16, // BFMT_RLE16_LITERAL: a run ends the draw
  Runs8,      // the 8-bit formats: every op, indices through job.palette
};

enum class RleRule {
  Copy,   // the source pixel; in Literals16 the literal ends are soft
  Alpha,  // floor((s * alpha + d * (32 - alpha)) / 32) per channel
};

// The formats of 16-bit and of 8-bit streams.
inline bool Is16BitStream(int32_t format) { return format == BFMT_RLE16 || format == BFMT_RLE16_LITERAL; }
inline bool Is8BitStream(int32_t format) { return format == BFMT_RLE8 || format == BFMT_RLE8_LITERAL; }

// Alpha as the draws take it: values outside 0..32 are held to that range.
inline int32_t ClampAlpha(int32_t a) { return a < 0 ? 0 : a > 32 ? 32 : a; }

// The plain form. clipped false takes the walk without tests, which only a
// sprite wholly inside the destination may take: any other sprite is drawn
// clipped. formatCode 0x565 blends as 565, any other code as 555. Nothing is
// drawn without a stream, a destination, or (Runs8) a palette.
void DrawRle(const RleJob& job, RleStream stream, RleRule rule, bool clipped, int32_t formatCode,
             int32_t alpha);

// Literals16 with RleRule::Alpha in MMX, four pixels per step: the same
// pixels as DrawRle. Placement as DrawRle's. Leaves the MMX state empty.
void DrawRleLiteralAlphaMmx(const RleJob& job, bool clipped, int32_t formatCode, int32_t alpha);

}  // namespace zelk::rle

#endif
