// A small decoder of the run-length streams, for the tests and the fuzz
// target: it checks the stream's shape as strictly as it decodes it.
#ifndef ZELK_TESTS_GRAPHICS2D_RLE_TEST_DECODER_H
#define ZELK_TESTS_GRAPHICS2D_RLE_TEST_DECODER_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace zelk::test {

// Decodes width x height pixels from an RLE16 stream (T = uint16_t) or an
// RLE8 stream (T = uint8_t); `clear` is the transparent value (the key, or
// index 0), which skipped pixels get and no run or literal may hold. Every record must
// count 1..255 (end of row 0), every row must cover exactly its width, and
// the stream must end with the last row; a literal-only stream must hold no
// run. Returns an empty text when all holds, else what went wrong.
template <typename T>
std::string DecodeRle(const std::vector<T>& s, int32_t width, int32_t height, bool literalOnly, T clear,
                      std::vector<T>* out) {
  out->assign(static_cast<size_t>(width) * static_cast<size_t>(height), clear);
  size_t i = 0;
  auto record = [&](uint32_t* op, uint32_t* count) {
    if (sizeof(T) == 2) {
      if (i >= s.size()) return false;
      *op = s[i] & 0xFF;
      *count = s[i] >> 8;
      ++i;
    } else {
      if (i + 1 >= s.size()) return false;
      *op = s[i];
      *count = s[i + 1];
      i += 2;
    }
    return true;
  };
  for (int32_t y = 0; y < height; ++y) {
    int32_t x = 0;
    for (;;) {
      uint32_t op, count;
      if (!record(&op, &count)) return "stream ends inside row " + std::to_string(y);
      if (op == 0x31) {
        if (count != 0) return "end of row with a count";
        break;
      }
      if (count < 1 || count > 255) return "count out of range";
      if (x + static_cast<int32_t>(count) > width) return "row " + std::to_string(y) + " overruns its width";
      T* row = out->data() + static_cast<size_t>(y) * width;
      if (op == 0x41) {
        // skip: the pixels stay clear
      } else if (op == 0x11) {
        if (literalOnly) return "run in a literal-only stream";
        if (i >= s.size()) return "run without its pixel";
        if (s[i] == clear) return "run of the transparent value";
        for (uint32_t k = 0; k < count; ++k) row[x + k] = s[i];
        ++i;
      } else if (op == 0x21) {
        if (i + count > s.size()) return "literal past the end";
        for (uint32_t k = 0; k < count; ++k) {
          if (s[i + k] == clear) return "transparent value in a literal";
          row[x + k] = s[i + k];
        }
        i += count;
      } else {
        return "unknown op " + std::to_string(op);
      }
      x += static_cast<int32_t>(count);
    }
    if (x != width) return "row " + std::to_string(y) + " covers " + std::to_string(x);
  }
  if (i != s.size()) return "bytes after the last row";
  return std::string();
}

}  // namespace zelk::test

#endif
