// The run-length bitmaps the display makes: empty ones for the game to fill,
// and the RLE16 and RLE8 file readers.
#ifndef ZELK_RLE_RLE_BITMAPS_H
#define ZELK_RLE_RLE_BITMAPS_H

#include <stddef.h>
#include <stdint.h>

#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/display/display.h"

namespace zelk {

// Fills bitmap (made by display) from the bytes of an RLE16 file, or of an
// RLE8 file when eightBit: size, format and stream, 16-bit pixel words in
// the display's format, and the RLE8 file's palette, which enters the
// display's list. A file that is not of the kind or does not hold what its
// header says is reported with Failed ("Read RLE Fromat Error!") and gives
// false, with bitmap left without a stream.
bool ReadRleBytes(CDisplay* display, CBitmapX* bitmap, const uint8_t* data, size_t size,
                  bool eightBit);

}  // namespace zelk

#endif
