// Any bytes as an image file on the disk, through the display's loaders:
// read, check, allocate the bitmap and convert into the display's format
// (TGA or BMP, as the first byte chooses; 565 or 555, as the second does).
// A loaded bitmap has its size's layout and is cloned and removed again.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "ZelkGraphics.h"
#include "core/host/messages.h"
#include "graphics2d/display/display.h"

namespace {

const std::string& ScratchPath() {
  static const std::string path = "/tmp/zelk_image_fuzz_" + std::to_string(getpid()) + ".img";
  return path;
}

void Check(iBitmapX* b) {
  if (!b->GetBuffer() || b->GetWidth() < 0 || b->GetHeight() < 0) abort();
  if (b->GetPitch() != b->GetWidth() + (4 - b->GetWidth() % 4) % 4) abort();
  // Every stored pixel is there and written (the pads hold 0).
  const auto* p = static_cast<const uint16_t*>(b->GetBuffer());
  unsigned sum = 0;
  for (size_t i = 0; i < static_cast<size_t>(b->GetPitch()) * b->GetHeight(); ++i) sum += p[i];
  if (sum == 0xFFFFFFFFu) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool tga = (data[0] & 1) == 0;
  const int format = (data[1] & 1) ? 0x555 : 0x565;
  FILE* f = fopen(ScratchPath().c_str(), "wb");
  if (!f) return 0;
  const bool written = fwrite(data + 2, 1, size - 2, f) == size - 2;
  if (fclose(f) != 0 || !written) return 0;

  CDisplay display(64, 64, format);
  char* name = const_cast<char*>(ScratchPath().c_str());
  iBitmapX* bitmap = tga ? display.LoadTGA(name, nullptr) : display.LoadBMP(name, nullptr);
  if (bitmap) {
    Check(bitmap);
    if (iBitmapX* copy = display.CloneBitmap(bitmap)) {
      Check(copy);
      display.RemoveBitmap(copy);
    }
    display.RemoveBitmap(bitmap);
  }
  if (!display.OwnedBitmaps().empty()) abort();
  zelk::host::TakeReports();
  return 0;
}
