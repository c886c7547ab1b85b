// Reading rules of the animation package, the palette file and the 8-bit BMP
// (pure): each takes any bytes and either refuses them or gives views that
// lie wholly inside them, so the display's loaders copy without checks.
#ifndef ZELK_GRAPHICS2D_DISPLAY_PIXEL_ENGINE_FILE_READERS_H
#define ZELK_GRAPHICS2D_DISPLAY_PIXEL_ENGINE_FILE_READERS_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace zelk::files {

// ---- animation package ----
struct PackageFrame {
  uint16_t kind = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t pad = 0;
  int32_t offsetX = 0;  // unsigned 16-bit as stored
  int32_t offsetY = 0;
  size_t pixelsAt = 0;  // byte offset of (width + pad) x height 565 words
};

enum class PackageStatus {
  kOk,
  kBadMagic,      // word 0 is not the magic (or there is no word 0)
  kOneFrameKind,  // a one-frame package whose record is not a 16-bit frame
  kMalformed,     // no frames, or a table, record, pad or pixel block unlike the layout
};

// One frame (N = 1): the record at the low half of table entry 0, pixels at
// the low half of record word 5, offsets 0. Several frames: the records at
// the table's 32-bit entries, pixels from record word 10, offsets from
// record words 6 and 7. Every frame's pad must be (4 - width % 4) % 4.
// `frames` is filled only when the result is kOk. A frame of several whose
// kind is not 0x30 is kept (the loader reports it and reads it all the same).
PackageStatus ParseAnimationPackage(const uint8_t* data, size_t size, std::vector<PackageFrame>* frames);

// ---- palette file: 256 entries of red, green, blue ----
constexpr size_t kPaletteFileBytes = 768;

// ---- 8-bit BMP ----
struct Bmp8View {
  int32_t width = 0;
  int32_t height = 0;     // rows, whichever way they are stored
  bool topDown = false;   // a negative height in the file: the top row first
  size_t tableAt = 0;     // 256 entries of blue, green, red, unused
  size_t rowsAt = 0;      // bfOffBits: the bottom row first unless topDown
  size_t rowBytes = 0;    // width rounded up to a multiple of 4
};

enum class Bmp8Status {
  kOk,
  kNotBmp,        // no "BM", compressed, or shorter than its headers
  kNotEightBit,   // biBitCount is not 8
  kBadGeometry,   // width 0 or less, height 0, or table or rows past the end
};
// The colour table starts right after the information header (14 + its
// size field, at least 40 bytes).
Bmp8Status ParseBmp8(const uint8_t* data, size_t size, Bmp8View* view);

}  // namespace zelk::files

#endif
