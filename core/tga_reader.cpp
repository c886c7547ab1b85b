#include "core/tga_reader.h"

#include <memory>

#include "core/byte_cursor.h"
#include "core/fallible_alloc.h"
#include "core/image_readers.h"

namespace zelk {

namespace {

// One stored pixel as the 32-bit value R<<24 | G<<16 | B<<8 | A.
uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(b) << 8 | a;
}

// 5 bits widened to 8 so that 0 stays 0 and 31 becomes 255.
uint8_t Widen5(unsigned c) { return static_cast<uint8_t>(c << 3 | c >> 2); }

uint32_t ReadPixel(const uint8_t* p, unsigned bytes) {
  switch (bytes) {
    case 4: return Pack(p[2], p[1], p[0], p[3]);
    case 3: return Pack(p[2], p[1], p[0], 255);
    default: {
      // 15- and 16-bit pixels: two bytes, x RRRRR GGGGG BBBBB (the top bit,
      // an attribute bit, is not alpha here).
      unsigned v = p[0] | p[1] << 8;
      return Pack(Widen5(v >> 10 & 31), Widen5(v >> 5 & 31), Widen5(v & 31), 255);
    }
  }
}

void Put(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

bool DecodeTGA(const uint8_t* data, size_t size, GRAPHICS_FILE* file) {
  ByteCursor in(data, size);
  uint8_t idLength, mapType, imageType, depth, descriptor;
  uint16_t width, height;
  if (!in.U8(idLength) || !in.U8(mapType) || !in.U8(imageType)) return false;
  if (mapType != 0 || (imageType != 2 && imageType != 10)) return false;
  if (!in.Seek(12) || !in.U16(width) || !in.U16(height) || !in.U8(depth) || !in.U8(descriptor)) return false;
  if (!in.Skip(idLength)) return false;

  const unsigned bytes = depth == 32 ? 4 : (depth == 15 || depth == 16) ? 2 : 3;
  const bool topFirst = (descriptor & 0x20) != 0;
  const uint64_t count = static_cast<uint64_t>(width) * height;  // at most 65535 x 65535
  // The data must be able to hold every pixel before anything is allocated:
  // uncompressed, each one; run-length, at least one packet per 128.
  const uint64_t least = imageType == 2 ? count * bytes : (count + 127) / 128 * (1 + bytes);
  if (least > in.Remaining()) return false;
  if (count * 4 > kMaxImageBytes) return false;

  // Each pixel is the 32-bit value, stored little-endian: A, B, G, R.
  // A size this process cannot hold fails like a bad header.
  std::unique_ptr<unsigned char[]> pixels(TryNewArray<unsigned char>(static_cast<size_t>(count) * 4));
  if (!pixels) return false;
  unsigned char* out = pixels.get();
  // Pixels go out in stored order; rows are placed by the descriptor. A
  // run-length packet that runs past the end of a row goes on in the next.
  unsigned run = 0;       // pixels left in the current packet
  bool repeat = false;    // a run packet repeats `value`
  uint32_t value = 0;
  for (uint32_t row = 0; row < height; ++row) {
    unsigned char* dst = out + static_cast<size_t>(topFirst ? row : height - 1 - row) * width * 4;
    for (uint32_t x = 0; x < width; ++x) {
      if (imageType == 2) {
        Put(dst + x * 4, ReadPixel(in.Take(bytes), bytes));  // checked above: always there
        continue;
      }
      if (run == 0) {
        uint8_t h;
        if (!in.U8(h)) return false;
        run = (h & 0x7f) + 1u;
        repeat = (h & 0x80) != 0;
        if (repeat) {
          const uint8_t* p = in.Take(bytes);
          if (!p) return false;
          value = ReadPixel(p, bytes);
        }
      }
      if (!repeat) {
        const uint8_t* p = in.Take(bytes);
        if (!p) return false;
        value = ReadPixel(p, bytes);
      }
      Put(dst + x * 4, value);
      --run;
    }
  }

  file->width = width;
  file->height = height;
  file->hasAlpha = depth == 32 ? 1 : 0;
  file->pixels = pixels.release();
  return true;
}

}  // namespace zelk
