// The display's readers of the engine's own files once the file's bytes are
// in memory: the animation package, the palette file and the 8-bit BMP.
// Each reports as its iDisplay operation does and, when it refuses the
// bytes, leaves nothing of its own in the display's lists.
#ifndef ZELK_GRAPHICS2D_DISPLAY_ENGINE_FILE_LOADERS_H
#define ZELK_GRAPHICS2D_DISPLAY_ENGINE_FILE_LOADERS_H

#include <stdint.h>

#include <vector>

#include "graphics2d/display/display.h"

namespace zelk {

iBitmapX* AnimationFromBytes(CDisplay* display, const std::vector<uint8_t>& bytes);
tagPalette* PaletteFromBytes(CDisplay* display, const std::vector<uint8_t>& bytes);
iBitmapX* Bmp256FromBytes(CDisplay* display, const std::vector<uint8_t>& bytes);

}  // namespace zelk

#endif
