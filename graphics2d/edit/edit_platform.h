// The one window call the registry of text-entry controls makes.
#ifndef ZELK_GRAPHICS2D_EDIT_EDIT_PLATFORM_H
#define ZELK_GRAPHICS2D_EDIT_EDIT_PLATFORM_H

#include "ZelkPlatform.h"

namespace zelk {

// Gives an edit window the keyboard focus; a null window is left alone.
void FocusEditWindow(HWND window);

}  // namespace zelk

#endif
