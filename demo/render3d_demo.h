// The demo's 3D scene: a renderer in the game's window after the 2D frames.
#ifndef ZELK_DEMO_RENDER3D_DEMO_H
#define ZELK_DEMO_RENDER3D_DEMO_H

#include <windows.h>

// Opens a renderer on the window (width x height, windowed), draws the
// turning crate with its axes, a ring of points and the frame counter for
// `frames` frames, and saves the last frame's back buffer as `shot` (PNG).
// False when the renderer or the scene's files could not be had.
bool RunRender3DDemo(HWND window, int width, int height, int frames, const char* shot);

#endif
