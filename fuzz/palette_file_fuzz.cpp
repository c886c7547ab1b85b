// Any bytes as a palette file through the display's reader: refused, or a
// palette of 256 colours read from inside the input.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "core/host/messages.h"
#include "graphics2d/display/engine_file_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDisplay display(64, 64, size % 2 ? 0x555 : 0x565);
  tagPalette* palette = zelk::PaletteFromBytes(&display, std::vector<uint8_t>(data, data + size));
  if (palette && (palette->count != 256 || size < 768)) __builtin_trap();
  if (!palette && !display.OwnedPalettes().empty()) __builtin_trap();
  zelk::host::TakeReports();
  return 0;
}
