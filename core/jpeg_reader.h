// The decoding half of LoadFromJPG (pure): the steps it takes through the
// JPEG library's entry points once the library is loaded and the file read.
#ifndef ZELK_CORE_JPEG_READER_H
#define ZELK_CORE_JPEG_READER_H

#include <stdint.h>

#include <vector>

#include "ZelkCore.h"
#include "core/ijl15/ijl15.h"

namespace zelk {

struct IjlReader {
  IjlInitFn init;
  IjlReadFn read;
  IjlFreeFn free;
};

// Decodes `bytes` through the library into *file (whose pixels and hasAlpha
// the caller has cleared). Each failing step is reported through Failed and
// the next step goes on; the result has no pixels when the image could not
// be read. An exception anywhere is reported with "JPGE图形无法进行解码！"
// and leaves no pixels, as is a properties record that cannot be had.
// Returns false only in those cases (nothing opened).
bool DecodeJPG(const IjlReader& ijl, const char* name, const std::vector<uint8_t>& bytes, GRAPHICS_FILE* file);

}  // namespace zelk

#endif
