// Any bytes as a TGA file: either a whole image whose pixel array the
// decoder filled, or a refusal that leaves the record as it was.
#include <stdint.h>
#include <stdlib.h>

#include "ZelkCore.h"
#include "core/tga_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GRAPHICS_FILE file{-1, -1, 7, nullptr};
  if (zelk::DecodeTGA(data, size, &file)) {
    if (!file.pixels || file.width < 0 || file.height < 0 || file.hasAlpha > 1) abort();
    // Touch every byte: the whole array must be there and written.
    unsigned sum = 0;
    for (size_t i = 0; i < static_cast<size_t>(file.width) * file.height * 4; ++i) sum += file.pixels[i];
    if (sum == 0xFFFFFFFFu) abort();
    delete[] file.pixels;
  } else if (file.width != -1 || file.height != -1 || file.hasAlpha != 7 || file.pixels) {
    abort();
  }
  return 0;
}
