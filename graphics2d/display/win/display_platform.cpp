// Desktop colour depth and cursor position from Win32.
#include "graphics2d/display/display_platform.h"

namespace zelk {

int32_t ReadDesktopColorDepth() {
  HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  int32_t depth = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(desktop, dc);
  return depth;
}

BOOL ReadCursorPos(HWND window, bool clientCoordinates, POINT* p) {
  BOOL ok = GetCursorPos(p);
  if (clientCoordinates) ok = ScreenToClient(window, p);
  return ok;
}

}  // namespace zelk
