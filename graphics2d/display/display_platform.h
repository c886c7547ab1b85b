// The two platform facts the display reads: the desktop's colour depth and
// the cursor position. Windows asks GDI and the window manager; the host
// build answers with stand-ins.
#ifndef ZELK_GRAPHICS2D_DISPLAY_DISPLAY_PLATFORM_H
#define ZELK_GRAPHICS2D_DISPLAY_DISPLAY_PLATFORM_H

#include <stdint.h>

#include "ZelkPlatform.h"

namespace zelk {

// Bits per pixel of the desktop.
int32_t ReadDesktopColorDepth();
// The cursor in screen coordinates, or in window's client coordinates when
// clientCoordinates is set; the result of the last platform call.
BOOL ReadCursorPos(HWND window, bool clientCoordinates, POINT* p);

}  // namespace zelk

#endif
