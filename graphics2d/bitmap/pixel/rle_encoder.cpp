// Run-length encoders: one row walk for both streams and both encoders.
#include "graphics2d/bitmap/pixel/rle_encoder.h"

#include "ZelkGraphics.h"

namespace zelk::rle {

namespace {

uint32_t At(const Source& s, int32_t x, int32_t y) {
  size_t i = static_cast<size_t>(y) * static_cast<size_t>(s.pitch) + static_cast<size_t>(x);
  return s.eightBit ? static_cast<const uint8_t*>(s.pixels)[i] : static_cast<const uint16_t*>(s.pixels)[i];
}

bool Transparent(const Source& s, uint32_t p) { return s.eightBit ? p == 0 : p == s.key; }

// Bounded by the width, not the pitch, so the counters never run into the padding.
bool Inside(const Source& s, int32_t x, int32_t y) {
  return s.pixels && x >= 0 && y >= 0 && x < s.width && y < s.height;
}

// Counts pixels from (x, y) rightwards while qualifies(pixel, previous) holds.
template <typename Qualifies>
int32_t Count(const Source& s, int32_t x, int32_t y, uint32_t prev, Qualifies qualifies) {
  if (!Inside(s, x, y)) return 0;
  int32_t n = 0;
  // 254 plus the pixel the caller already holds is 255, so 600 clear pixels in a row become skips
  // of 255, 255 and 90.
  for (; x < s.width && n < kMaxCount; ++x, ++n) {
    uint32_t p = At(s, x, y);
    if (!qualifies(p, prev)) break;
    prev = p;
  }
  return n;
}

uint32_t Element(const Source& s, uint32_t v) { return s.eightBit ? (v & 0xFF) : (v & 0xFFFF); }

// RLE16: op word then pixel words. RLE8: op byte, count byte, index bytes.
template <typename T>
struct Writer {
  std::vector<T>& out;
  void Record(uint8_t op, int32_t count) {
    if (sizeof(T) == 2) {
      out.push_back(static_cast<T>(op | (count << 8)));
    } else {
      out.push_back(static_cast<T>(op));
      out.push_back(static_cast<T>(count));
    }
  }
  void Pixel(uint32_t p) { out.push_back(static_cast<T>(p)); }
};

// With key 0 and runs, the row 0 0 5 5 7 8 becomes skip 2, run 2 of 5, literal 2 of 7 8, end of
// row; without runs it becomes skip 2, literal 4 of 5 5 7 8, end of row.
template <typename T>
std::vector<T> Encode(const Source& s, bool runs) {
  std::vector<T> out;
  // A width of 0 passes: each row is then just its end record.
  if (!s.pixels || s.width < 0 || s.height <= 0) return out;
  // Longest possible row: 1.5 x width + 1.5 words, or 2.5 x width + 2.5 bytes.
  size_t perRow = sizeof(T) == 2 ? (3 * static_cast<size_t>(s.width) + 3) / 2 + 1
                                 : (5 * static_cast<size_t>(s.width) + 5) / 2 + 1;
  out.reserve(perRow * static_cast<size_t>(s.height));
  Writer<T> w{out};
  const uint8_t single = runs ? RLE_RUN : RLE_LITERAL;
  for (int32_t y = 0; y < s.height; ++y) {
    int32_t x = 0;
    while (x < s.width) {
      uint32_t p = At(s, x, y);
      bool clear = Transparent(s, p);
      if (x == s.width - 1) {
        if (clear) {
          w.Record(RLE_SKIP, 1);
        } else {
          w.Record(single, 1);
          w.Pixel(p);
        }
        break;
      }
      int32_t rep = CountRepeatRun(s, x + 1, y, p);
      int32_t lit = runs ? CountLiteralRun(s, x + 1, y, p) : CountOpaqueRun(s, x + 1, y);
      // Tested before the other cases, because clear pixels repeat too and would otherwise be
      // written out as visible ones.
      if (clear) {
        w.Record(RLE_SKIP, rep + 1);
        x += rep + 1;
      } else if (runs && rep > 0) {
        w.Record(RLE_RUN, rep + 1);
        w.Pixel(p);
        x += rep + 1;
      } else if (!runs || lit > 0) {
        // A literal may take the first pixel of a repeat, since it only differs from the one
        // before: 7 8 8 gives literal 7 8, then a run of one 8.
        w.Record(RLE_LITERAL, lit + 1);
        for (int32_t k = 0; k <= lit; ++k) w.Pixel(At(s, x + k, y));
        x += lit + 1;
      } else {
        // Reached only with runs on and both counts 0: the next pixel is clear, so p stands alone.
        w.Record(RLE_RUN, 1);
        w.Pixel(p);
        x += 1;
      }
    }
    w.Record(RLE_END_ROW, 0);
  }
  return out;
}

}  // namespace

int32_t CountLiteralRun(const Source& s, int32_t x, int32_t y, uint32_t prev) {
  return Count(s, x, y, Element(s, prev),
               [&s](uint32_t p, uint32_t before) { return !Transparent(s, p) && p != before; });
}

int32_t CountRepeatRun(const Source& s, int32_t x, int32_t y, uint32_t value) {
  uint32_t v = Element(s, value);
  // The 0 is a filler for prev; the test compares with v only.
  return Count(s, x, y, 0, [v](uint32_t p, uint32_t) { return p == v; });
}

int32_t CountOpaqueRun(const Source& s, int32_t x, int32_t y) {
  return Count(s, x, y, 0, [&s](uint32_t p, uint32_t) { return !Transparent(s, p); });
}

// The element type must agree with s.eightBit: the type sets the record layout, while At reads
// pixels by the flag.
std::vector<uint16_t> Encode16(const Source& s, bool runs) { return Encode<uint16_t>(s, runs); }
std::vector<uint8_t> Encode8(const Source& s, bool runs) { return Encode<uint8_t>(s, runs); }

}  // namespace zelk::rle
