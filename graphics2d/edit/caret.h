// Where and when a text-entry control draws its edit window's caret into
// its surface (pure): the edit window paints its text itself, but the system
// draws the caret apart from that painting, so the control adds it.
#ifndef ZELK_GRAPHICS2D_EDIT_CARET_H
#define ZELK_GRAPHICS2D_EDIT_CARET_H

#include <stdint.h>

#include "ZelkPlatform.h"

namespace zelk {

// The caret as the edit window has it: its top-left corner in the window's
// client area and its size, in pixels.
struct CaretPlace {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// True while a caret that blinks every blinkTime milliseconds shows at
// `now` (the system clock in milliseconds): on for the first blinkTime of
// each period of 2 x blinkTime, off for the second. A blink time of 0 or
// 0xFFFFFFFF (INFINITE) means it never blinks: always on.
bool CaretShown(uint32_t now, uint32_t blinkTime);

// The part of the caret to draw into a surface of surfaceWidth x
// surfaceHeight at `now`: false when the caret is in its off half or
// nothing of it lies on the surface; else *box (right and bottom exclusive)
// is the caret cut to the surface.
bool CaretToDraw(const CaretPlace& caret, int32_t surfaceWidth, int32_t surfaceHeight, uint32_t now,
                 uint32_t blinkTime, RECT* box);

}  // namespace zelk

#endif
