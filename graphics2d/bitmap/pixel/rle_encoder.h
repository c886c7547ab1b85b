// The run-length encoders of keyed 16-bit and 8-bit bitmaps, and their run
// counters. An RLE16 stream is words: an op word (op | count << 8) followed
// by its pixel words. An RLE8 stream is bytes: op, count, then index bytes.
// Every row covers its width pixels and ends with RLE_END_ROW.
#ifndef ZELK_GRAPHICS2D_BITMAP_RLE_ENCODER_H
#define ZELK_GRAPHICS2D_BITMAP_RLE_ENCODER_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "ZelkGraphics.h"

namespace zelk::rle {

// The counters stop at this many pixels, so that a record counts at most 255.
constexpr int32_t kMaxCount = 254;

// A bitmap's pixels as the encoders read them.
struct Source {
  const void* pixels = nullptr;  // pitch x height uint16_t, or uint8_t when eightBit
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  bool eightBit = false;
  uint16_t key = 0;  // transparent 16-bit value; 8-bit bitmaps use index 0
};

// Pixels of row y from x on that are opaque and differ from the one before
// them (the first from prev). 0 outside the bitmap.
int32_t CountLiteralRun(const Source& s, int32_t x, int32_t y, uint32_t prev);
// Pixels of row y from x on equal to value.
int32_t CountRepeatRun(const Source& s, int32_t x, int32_t y, uint32_t value);
// Opaque pixels of row y from x on.
int32_t CountOpaqueRun(const Source& s, int32_t x, int32_t y);

// With runs: RLE_RUN, RLE_LITERAL, RLE_SKIP; without: RLE_LITERAL and RLE_SKIP.
std::vector<uint16_t> Encode16(const Source& s, bool runs);
std::vector<uint8_t> Encode8(const Source& s, bool runs);

// Passes the pixel words of an RLE16 stream through convert and leaves the
// op words as they are (a colour conversion must not touch an op word).
// False when the stream holds an unknown op or ends inside a record; the
// words up to there are converted.
template <typename Convert>
bool ConvertPixelWords(uint16_t* words, int32_t count, Convert convert);

}  // namespace zelk::rle

// ---- template body ----

template <typename Convert>
bool zelk::rle::ConvertPixelWords(uint16_t* words, int32_t count, Convert convert) {
  int32_t i = 0;
  while (i < count) {
    uint16_t op = words[i] & 0xFF, n = words[i] >> 8;
    ++i;
    int32_t pixels = 0;
    if (op == RLE_RUN)
      pixels = 1;
    else if (op == RLE_LITERAL)
      pixels = n;
    else if (op != RLE_END_ROW && op != RLE_SKIP)
      return false;
    for (int32_t k = 0; k < pixels; ++k, ++i) {
      if (i >= count) return false;
      words[i] = convert(words[i]);
    }
  }
  return true;
}

#endif
