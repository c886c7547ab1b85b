// Truevision TGA decoding (pure): true-colour images, uncompressed (type 2)
// or run-length (type 10), into the 32-bit layout of LoadFromTGA.
#ifndef ZELK_CORE_TGA_READER_H
#define ZELK_CORE_TGA_READER_H

#include <stddef.h>
#include <stdint.h>

#include "ZelkCore.h"

namespace zelk {

// Fills width, height, hasAlpha and a new pixels array and returns true.
// Returns false, leaving *file untouched, for anything else: another image
// or colour-map type, or pixel data shorter than the header announces.
bool DecodeTGA(const uint8_t* data, size_t size, GRAPHICS_FILE* file);

}  // namespace zelk

#endif
