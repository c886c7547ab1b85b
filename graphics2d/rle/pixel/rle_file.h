// The RLE16 and RLE8 files: their headers checked against the bytes really
// there. All numbers are little-endian; colours are 565.
//   RLE16: magic 0x00120501, width, height, data size L (words), format,
//          then L stream words.
//   RLE8:  magic 0x00120502, width, height, data size L (bytes), format,
//          palette flag (1: a palette follows), colour count C, C colour
//          words when the flag is 1, then L stream bytes.
#ifndef ZELK_RLE_PIXEL_RLE_FILE_H
#define ZELK_RLE_PIXEL_RLE_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "graphics2d/bitmap/pixel/engine_files.h"

namespace zelk::rle {

// The layouts the savers write (one set of constants for writer and reader).
using files::kRle16Magic;
using files::kRle8Magic;
// A palette holds at most this many colours.
constexpr int32_t kMaxPaletteColours = 256;

// What a file holds; the pointers point into the file's bytes.
struct RleFile {
  int32_t width = 0;
  int32_t height = 0;
  int32_t dataSize = 0;  // stream units: words (RLE16) or bytes (RLE8)
  int32_t format = 0;    // as the file says, unchecked
  const uint8_t* stream = nullptr;
  bool hasPalette = false;  // RLE8 only
  int32_t colourCount = 0;  // RLE8 with a palette: 0..256
  const uint8_t* colours = nullptr;  // colourCount little-endian 565 words
};

// False for a wrong magic, a negative width, height or data size, a colour
// count outside 0..256, or fewer bytes than the header says follow.
bool ParseRleFile(const uint8_t* data, size_t size, bool eightBit, RleFile* out);

// The little-endian 16-bit value at p.
inline uint16_t Le16(const uint8_t* p) { return files::Get16(p); }

}  // namespace zelk::rle

#endif
