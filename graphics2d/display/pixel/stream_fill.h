// Non-temporal fills for iDisplay::ClearStream (the other clears use
// FillPixels16).
#ifndef ZELK_GRAPHICS2D_DISPLAY_STREAM_FILL_H
#define ZELK_GRAPHICS2D_DISPLAY_STREAM_FILL_H

#include <stddef.h>
#include <stdint.h>

namespace zelk {

// quads x 4 pixels of color from dst on, with non-temporal 64-bit stores (an
// SSE instruction on MMX registers); no store fence follows.
void FillQuadsStream(uint16_t* dst, size_t quads, uint16_t color);
// count pixels with non-temporal 16-byte stores (SSE2) from the first 16-byte
// boundary on, plain stores before and after it; no store fence follows.
void FillStreamSse2(uint16_t* dst, size_t count, uint16_t color);

}  // namespace zelk

#endif
