// Any bytes as a JPEG file, through the reader's steps and the host build
// of our ijl15 code (frame scan, libjpeg-turbo decode, layout conversion).
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "ZelkCore.h"
#include "core/host/messages.h"
#include "core/ijl15/ijl15.h"
#include "core/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Headers claim any size up to 65535 x 65535: the reader refuses what it
  // cannot hold and the decoder what the file's bytes cannot code.
  std::vector<uint8_t> bytes(data, data + size);
  GRAPHICS_FILE file{-1, -1, 0, nullptr};
  if (zelk::DecodeJPG({ijlInit, ijlRead, ijlFree}, "fuzz.jpg", bytes, &file) && file.pixels) {
    // Consumers read every JPEG as 3 bytes a pixel in rows padded to 4
    // (a 4-channel image is at least that large): all of it must be there.
    const size_t row = (static_cast<size_t>(file.width) * 3 + 3) & ~static_cast<size_t>(3);
    unsigned sum = 0;
    for (size_t y = 0; y < static_cast<size_t>(file.height); ++y)
      for (size_t i = 0; i < static_cast<size_t>(file.width) * 3; ++i) sum += file.pixels[y * row + i];
    if (sum == 0xFFFFFFFFu) abort();
    delete[] file.pixels;
  }
  zelk::host::TakeReports();
  return 0;
}
