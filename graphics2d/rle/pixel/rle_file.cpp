/*
 * Reads a sprite file front to back: magic, four header fields, an optional palette for the 8-bit
 * kind, then the stream. The result is written to out only on success, and bytes after the stream
 * are accepted.
 */
#include "graphics2d/rle/pixel/rle_file.h"

#include "core/byte_cursor.h"

namespace zelk::rle {

bool ParseRleFile(const uint8_t* data, size_t size, bool eightBit, RleFile* out) {
  ByteCursor in(data, size);
  uint32_t magic;
  RleFile f;
  if (!in.U32(magic) || magic != (eightBit ? kRle8Magic : kRle16Magic)) return false;
  if (!in.I32(f.width) || !in.I32(f.height) || !in.I32(f.dataSize) || !in.I32(f.format)) return false;
  if (f.width < 0 || f.height < 0 || f.dataSize < 0) return false;
  if (eightBit) {
    int32_t flag, count;
    if (!in.I32(flag) || !in.I32(count)) return false;
    // With any other flag the count is read but ignored, and the stream follows directly.
    f.hasPalette = flag == 1;
    if (f.hasPalette) {
      if (count < 0 || count > kMaxPaletteColours) return false;
      f.colourCount = count;
      f.colours = in.Take(2 * (size_t)count);
      if (!f.colours) return false;
    }
  }
  // 64 bits hold the doubled size: 0x7FFFFFFF units make 4294967294 bytes, too many for int32_t.
  const uint64_t streamBytes = (uint64_t)f.dataSize * (eightBit ? 1 : 2);
  if (streamBytes > in.Remaining()) return false;
  f.stream = in.Take((size_t)streamBytes);
  if (!f.stream && streamBytes) return false;
  *out = f;
  return true;
}

}  // namespace zelk::rle
