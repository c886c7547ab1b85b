/*
 * Restyles the window, then sets its size, z-order and position in separate SetWindowPos calls,
 * with flags that leave the rest alone. The style comes first because the frame size is worked out
 * from it.
 */
#include "graphics2d/display/win/window_restyle.h"

#include "graphics2d/display/pixel/window_layout.h"

namespace zelk {

void RestyleWindowForClient(HWND window, int width, int height) {
  DWORD style = DisplayWindowStyle(static_cast<uint32_t>(GetWindowLongA(window, GWL_STYLE)));
  SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, style, GetMenu(window) != nullptr, static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
  // The adjusted left and top can be negative, so the outer size is the difference, not right and
  // bottom alone.
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  // Centred by the client size, not the outer size.
  SetWindowPos(window, nullptr, CentredOrigin(GetSystemMetrics(SM_CXSCREEN), width),
               CentredOrigin(GetSystemMetrics(SM_CYSCREEN), height), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zelk
