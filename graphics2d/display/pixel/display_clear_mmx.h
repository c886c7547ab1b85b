// 64-bit fills of four pixels at a time, for the clears of the screen bitmap.
#ifndef ZELK_GRAPHICS2D_DISPLAY_DISPLAY_CLEAR_MMX_H
#define ZELK_GRAPHICS2D_DISPLAY_DISPLAY_CLEAR_MMX_H

#include <stddef.h>
#include <stdint.h>

namespace zelk {

// quads x 4 pixels of color from dst on, with MMX stores.
void FillQuadsMMX(uint16_t* dst, size_t quads, uint16_t color);
// The same with non-temporal stores (no store fence follows).
void FillQuadsStream(uint16_t* dst, size_t quads, uint16_t color);

}  // namespace zelk

#endif
