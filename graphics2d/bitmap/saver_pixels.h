// What the savers share: the colours of a bitmap's pixels as its owner
// display splits them, and the texts they report with.
#ifndef ZELK_GRAPHICS2D_BITMAP_SAVER_PIXELS_H
#define ZELK_GRAPHICS2D_BITMAP_SAVER_PIXELS_H

#include <stdint.h>

#include <vector>

#include "graphics2d/bitmap/bitmap_x.h"

namespace zelk {

// "要保存的CBitmapX类型错误！"
inline constexpr const char kSaveWrongType[] =
    "\xd2\xaa\xb1\xa3\xb4\xe6\xb5\xc4" "CBitmapX\xc0\xe0\xd0\xcd\xb4\xed\xce\xf3\xa3\xa1";

// The width x height pixels of a BFMT_BUFFER16 bitmap, top row first, as
// blue, green, red bytes with no row padding; the bitmap's own size, so an
// animation's picture is empty. False when the bitmap's rows cannot be read
// or the buffer cannot be held.
bool PixelsAsBgr(CBitmapX* bitmap, std::vector<uint8_t>* out);

}  // namespace zelk

#endif
