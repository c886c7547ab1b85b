// What the stand-in JPEG library (ijl_stand_in.cpp) and its test
// (jpeg_stand_in_test.cpp) share: the one file it reads, the picture it
// delivers for it, and what it writes.
#ifndef ZELK_TESTS_GRAPHICS2D_BITMAP_WIN_IJL_STAND_IN_H
#define ZELK_TESTS_GRAPHICS2D_BITMAP_WIN_IJL_STAND_IN_H

#include <stddef.h>

namespace zelk::test::stand_in {

// The file's bytes: no JPEG, the stand-in only compares them.
inline constexpr char kFile[] = "\xFF\xD8stand-in picture, 5 x 3\xFF\xD9";
inline constexpr size_t kFileBytes = sizeof kFile - 1;

constexpr int kWidth = 5, kHeight = 3;

// The picture delivered for it: B, G, R pixels, each row of 15 bytes
// followed by one byte of padding (the stand-in writes that one too).
inline constexpr unsigned char kImage[48] = {
    0, 0, 248,  0, 252, 0,  248, 0, 0,  0, 0, 0,  248, 252, 248,  0xA1,
    8, 4, 16,  24, 8, 32,  40, 12, 48,  56, 16, 64,  72, 20, 80,  0xA2,
    16, 128, 200,  100, 50, 25,  200, 100, 150,  60, 160, 90,  250, 5, 130,  0xA3,
};

// ijlWrite writes to JPGFile this tag, then jquality as 4 bytes (low byte
// first), then the rows of DIBBytes as it was handed them.
inline constexpr char kWrittenTag[] = "stand-in write:";

}  // namespace zelk::test::stand_in

#endif
