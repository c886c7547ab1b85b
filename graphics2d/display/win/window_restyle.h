// The windowed set-up of the game's window that the DirectDraw display and
// the 3D renderer share.
#ifndef ZELK_GRAPHICS2D_DISPLAY_WIN_WINDOW_RESTYLE_H
#define ZELK_GRAPHICS2D_DISPLAY_WIN_WINDOW_RESTYLE_H

#include <windows.h>

namespace zelk {

// Gives the window a caption (no popup style), an outer size whose client
// area is width x height, no top-most place, and moves it so that a client
// area of that size would be centred on the screen. Does not show it.
void RestyleWindowForClient(HWND window, int width, int height);

}  // namespace zelk

#endif
