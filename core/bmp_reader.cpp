#include "core/bmp_reader.h"

#include <memory>

#include "core/byte_cursor.h"
#include "core/fallible_alloc.h"
#include "core/image_readers.h"

namespace zelk {

BmpResult DecodeBMP(const uint8_t* data, size_t size, GRAPHICS_FILE* file) {
  ByteCursor in(data, size);
  uint16_t magic, depth;
  uint32_t pixelOffset, headerSize, compression;
  int32_t width, height;
  if (!in.U16(magic) || magic != 0x4D42) return BmpResult::kRejected;  // "BM"
  if (!in.Seek(10) || !in.U32(pixelOffset) || !in.U32(headerSize) || !in.I32(width) || !in.I32(height) ||
      !in.Seek(28) || !in.U16(depth) || !in.U32(compression))
    return BmpResult::kRejected;
  if (compression != 0) return BmpResult::kRejected;
  // A negative width means nothing; the most negative height has no size.
  if (width < 0 || height == INT32_MIN) return BmpResult::kRejected;
  const bool topDown = height < 0;
  const uint32_t rows = static_cast<uint32_t>(topDown ? -height : height);

  if (depth != 8 && depth != 24) {
    file->width = width;
    file->height = static_cast<int32_t>(rows);
    return BmpResult::kNoPixels;
  }

  const uint64_t rowBytes = static_cast<uint64_t>(width) * (depth / 8);
  const uint64_t stride = (rowBytes + 3) & ~static_cast<uint64_t>(3);
  // Every stored row must be there (the last one may lack its padding).
  if (rows && width) {
    const uint64_t end = pixelOffset + stride * (rows - 1) + rowBytes;
    if (end > size) return BmpResult::kRejected;
  }
  const uint64_t outBytes = static_cast<uint64_t>(width) * rows * 3;
  if (outBytes > kMaxImageBytes) return BmpResult::kRejected;

  // The palette follows the information header; entries past the end of the
  // file are black.
  uint8_t palette[256][3] = {};
  if (depth == 8) {
    const uint64_t at = 14 + static_cast<uint64_t>(headerSize > 40 ? headerSize : 40);
    for (unsigned i = 0; i < 256; ++i) {
      const uint64_t entry = at + 4ull * i;
      if (entry + 4 > size) break;
      palette[i][0] = data[entry + 2];  // R
      palette[i][1] = data[entry + 1];  // G
      palette[i][2] = data[entry];      // B
    }
  }

  // A size this process cannot hold fails like a bad header.
  std::unique_ptr<unsigned char[]> pixels(TryNewArray<unsigned char>(static_cast<size_t>(outBytes)));
  if (!pixels) return BmpResult::kRejected;
  unsigned char* out = pixels.get();
  for (uint32_t r = 0; width && r < rows; ++r) {
    const uint32_t stored = topDown ? r : rows - 1 - r;
    const uint8_t* src = data + pixelOffset + stride * stored;
    if (depth == 8) {
      for (int32_t x = 0; x < width; ++x, out += 3) {
        const uint8_t* c = palette[src[x]];
        out[0] = c[0], out[1] = c[1], out[2] = c[2];
      }
    } else {
      for (int32_t x = 0; x < width; ++x, out += 3, src += 3) out[0] = src[2], out[1] = src[1], out[2] = src[0];
    }
  }
  file->width = width;
  file->height = static_cast<int32_t>(rows);
  file->pixels = pixels.release();
  return BmpResult::kDecoded;
}

}  // namespace zelk
