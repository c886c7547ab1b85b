// The display's readers of the engine's own files once the file's bytes are
// in memory: the animation package, the palette file and the 8-bit BMP.
// Each reports as its iDisplay operation does and, when it refuses the
// bytes, leaves nothing of its own in the display's lists.
#ifndef ZELK_GRAPHICS2D_DISPLAY_ENGINE_FILE_LOADERS_H
#define ZELK_GRAPHICS2D_DISPLAY_ENGINE_FILE_LOADERS_H

#include <stdint.h>

#include <vector>

#include "core/file_source.h"
#include "graphics2d/display/display.h"

namespace zelk {

iBitmapX* AnimationFromBytes(CDisplay* display, const std::vector<uint8_t>& bytes);
tagPalette* PaletteFromBytes(CDisplay* display, const std::vector<uint8_t>& bytes);
iBitmapX* Bmp256FromBytes(CDisplay* display, const std::vector<uint8_t>& bytes);

// The whole file by the package-or-disk rule (a missing one reported), then
// one of the readers above; null when either refuses.
template <typename T>
T* ReadEngineFile(CDisplay* display, const char* file, iFilePackage* package,
                  T* (*parse)(CDisplay*, const std::vector<uint8_t>&)) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(file, package, bytes)) return nullptr;
  return parse(display, bytes);
}

}  // namespace zelk

#endif
