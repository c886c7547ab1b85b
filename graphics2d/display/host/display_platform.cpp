// Host stand-ins: a 32-bit desktop and no cursor.
#include "graphics2d/display/display_platform.h"

namespace zelk {

int32_t ReadDesktopColorDepth() { return 32; }

BOOL ReadCursorPos(HWND, bool, POINT* p) {
  p->x = 0;
  p->y = 0;
  return 0;
}

}  // namespace zelk
