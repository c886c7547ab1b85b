// Windows bitmap decoding (pure): uncompressed 8- and 24-bit files into the
// 3-byte R, G, B layout of LoadFromBMP.
#ifndef ZELK_CORE_BMP_READER_H
#define ZELK_CORE_BMP_READER_H

#include <stddef.h>
#include <stdint.h>

#include "ZelkCore.h"

namespace zelk {

enum class BmpResult {
  kRejected,  // not an uncompressed BMP, or damaged: *file untouched
  kNoPixels,  // another depth than 8 or 24: width and height set, pixels left null
  kDecoded,   // width, height and a new pixels array set
};

// Rows may be stored bottom-up (positive height) or top-down (negative
// height); the result is always top row first with a positive height. An
// information header longer than 40 bytes moves the palette after it.
BmpResult DecodeBMP(const uint8_t* data, size_t size, GRAPHICS_FILE* file);

}  // namespace zelk

#endif
