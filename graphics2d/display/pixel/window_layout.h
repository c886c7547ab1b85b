// Where the windowed display puts the game's window (pure).
#ifndef ZELK_GRAPHICS2D_DISPLAY_WINDOW_LAYOUT_H
#define ZELK_GRAPHICS2D_DISPLAY_WINDOW_LAYOUT_H

#include <stdint.h>

namespace zelk {

// Clears WS_POPUP and sets WS_CAPTION, WS_SYSMENU and WS_MINIMIZEBOX; every
// other style bit stays.
inline uint32_t DisplayWindowStyle(uint32_t style) { return (style & 0x7F35FFFFu) | 0x00CA0000u; }

// The window's top-left corner that centres a client area of w x h on a
// screen of screenW x screenH (division truncates toward zero).
inline int32_t CentredOrigin(int32_t screen, int32_t size) { return (screen - size) / 2; }

}  // namespace zelk

#endif
