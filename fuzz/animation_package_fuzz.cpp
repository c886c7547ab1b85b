// Any bytes as an animation package, through the display's reader on a
// display in memory (565 or 555, by the input's length): refused with its
// report, or bitmaps whose every pixel was read from inside the input.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "core/host/messages.h"
#include "graphics2d/display/engine_file_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDisplay display(64, 64, size % 2 ? 0x555 : 0x565);
  const size_t before = display.OwnedBitmaps().size();
  iBitmapX* got = zelk::AnimationFromBytes(&display, std::vector<uint8_t>(data, data + size));
  // A refusal leaves nothing behind; a result is listed with its frames.
  if (!got && display.OwnedBitmaps().size() != before) __builtin_trap();
  if (got && got->GetFrameCount() == 0 && got->GetType() == BTYPE_ANIMATION) __builtin_trap();
  zelk::host::TakeReports();
  return 0;
}
