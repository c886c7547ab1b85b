// Any bytes as an 8-bit BMP through the display's reader: refused with
// nothing left in the display's lists, or a bitmap and its palette whose
// every index and colour was read from inside the input.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "core/host/messages.h"
#include "graphics2d/display/engine_file_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDisplay display(64, 64, size % 2 ? 0x555 : 0x565);
  iBitmapX* got = zelk::Bmp256FromBytes(&display, std::vector<uint8_t>(data, data + size));
  if (!got && (!display.OwnedBitmaps().empty() || !display.OwnedPalettes().empty())) __builtin_trap();
  if (got) {
    // Every stored index, pads included, is there to read.
    const auto* px = static_cast<const uint8_t*>(got->GetBuffer());
    unsigned sum = 0;
    for (size_t i = 0; i < static_cast<size_t>(got->GetPitch()) * got->GetHeight(); ++i) sum += px[i];
    if (sum == 0xFFFFFFFFu || !got->GetPalette()) __builtin_trap();
  }
  zelk::host::TakeReports();
  return 0;
}
