// Any bytes as a BMP file: pixels only with a decoded result, the record
// untouched on a refusal.
#include <stdint.h>
#include <stdlib.h>

#include "ZelkCore.h"
#include "core/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GRAPHICS_FILE file{-1, -1, 0, nullptr};
  switch (zelk::DecodeBMP(data, size, &file)) {
    case zelk::BmpResult::kDecoded: {
      if (!file.pixels || file.width < 0 || file.height < 0) abort();
      unsigned sum = 0;
      for (size_t i = 0; i < static_cast<size_t>(file.width) * file.height * 3; ++i) sum += file.pixels[i];
      if (sum == 0xFFFFFFFFu) abort();
      delete[] file.pixels;
      break;
    }
    case zelk::BmpResult::kNoPixels:
      if (file.pixels || file.width < 0 || file.height < 0) abort();
      break;
    case zelk::BmpResult::kRejected:
      if (file.pixels || file.width != -1 || file.height != -1) abort();
      break;
  }
  return 0;
}
