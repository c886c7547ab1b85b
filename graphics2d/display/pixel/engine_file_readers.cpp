#include "graphics2d/display/pixel/engine_file_readers.h"

#include "graphics2d/bitmap/pixel/engine_files.h"

namespace zelk::files {

namespace {

// Word w of the file, or false past its end.
bool Word(const uint8_t* data, size_t size, uint64_t w, uint16_t* out) {
  // Comparing with size / 2 avoids an overflow in 2 * w and drops an odd last byte: 5 bytes hold
  // words 0 and 1.
  if (w >= size / 2) return false;
  *out = Get16(data + 2 * w);
  return true;
}

// The record at word `at`: its header, and its pixels at word pixelsAt, must
// lie inside the file.
bool ReadRecord(const uint8_t* data, size_t size, uint64_t at, PackageFrame* f, uint64_t* pixelsAt,
                bool oneFrame) {
  const uint64_t words = size / 2;
  // The first test keeps the unsigned subtraction from wrapping when the position lies past the
  // end.
  if (at > words || words - at < kRecordHeaderWords) return false;
  const uint8_t* r = data + 2 * at;
  f->kind = Get16(r + 2 * kRecKind);
  f->width = Get16(r + 2 * kRecWidth);
  f->height = Get16(r + 2 * kRecHeight);
  f->pad = Get16(r + 2 * kRecPad);
  // A one-frame record names its pixels' word position in the header and has no offsets; in larger
  // packages the pixels follow the header directly.
  if (oneFrame) {
    *pixelsAt = Get16(r + 2 * kRecPixelsLow);
    f->offsetX = f->offsetY = 0;
  } else {
    *pixelsAt = at + kRecordHeaderWords;
    f->offsetX = Get16(r + 2 * kRecOffsetX);
    f->offsetY = Get16(r + 2 * kRecOffsetY);
  }
  return true;
}

bool PixelsFit(size_t size, const PackageFrame& f, uint64_t pixelsAt) {
  if (f.pad != PitchPadOf(f.width)) return false;
  // One word per pixel, pad included. Two 16-bit sizes can multiply past 2^31, hence the 64-bit
  // product.
  const uint64_t count = static_cast<uint64_t>(f.width + f.pad) * static_cast<uint64_t>(f.height);
  const uint64_t words = size / 2;
  return pixelsAt <= words && words - pixelsAt >= count;
}

}  // namespace

PackageStatus ParseAnimationPackage(const uint8_t* data, size_t size, std::vector<PackageFrame>* frames) {
  uint16_t magic, n;
  if (!Word(data, size, 0, &magic) || magic != kPackageMagic) return PackageStatus::kBadMagic;
  if (!Word(data, size, 1, &n) || n == 0) return PackageStatus::kMalformed;
  std::vector<PackageFrame> found;
  found.reserve(n);
  for (uint32_t k = 0; k < n; ++k) {
    uint16_t low, high = 0;
    // Positions start at word 2, low half first, so frame 1 uses words 4 and 5. A one-frame
    // package has just the low word.
    if (!Word(data, size, 2 + 2 * k, &low) || (n != 1 && !Word(data, size, 3 + 2 * k, &high)))
      return PackageStatus::kMalformed;
    PackageFrame f;
    uint64_t pixelsAt = 0;
    // Low 0x0010 with high 1 gives word 65552, which is byte 131104.
    if (!ReadRecord(data, size, low | static_cast<uint64_t>(high) << 16, &f, &pixelsAt, n == 1))
      return PackageStatus::kMalformed;
    // A one-frame package of another kind is refused before its pixels count.
    if (n == 1 && f.kind != kKind16) return PackageStatus::kOneFrameKind;
    if (!PixelsFit(size, f, pixelsAt)) return PackageStatus::kMalformed;
    f.pixelsAt = static_cast<size_t>(2 * pixelsAt);
    found.push_back(f);
  }
  frames->swap(found);
  return PackageStatus::kOk;
}

Bmp8Status ParseBmp8(const uint8_t* data, size_t size, Bmp8View* view) {
  if (size < kBmpHeaderBytes || Get16(data) != 0x4D42 || Get32(data + 30) != 0) return Bmp8Status::kNotBmp;
  if (Get16(data + 28) != 8) return Bmp8Status::kNotEightBit;
  const int32_t width = static_cast<int32_t>(Get32(data + 18));
  const int32_t height = static_cast<int32_t>(Get32(data + 22));
  // A negative height stores the top row first; the most negative has no size.
  if (width <= 0 || height == 0 || height == INT32_MIN) return Bmp8Status::kBadGeometry;
  const int32_t rows = height < 0 ? -height : height;
  const uint64_t rowBytes = (static_cast<uint64_t>(width) + 3) & ~static_cast<uint64_t>(3);
  const uint64_t rowsAt = Get32(data + 10);
  // The colour table follows the information header, which the newer
  // headers make longer than 40 bytes.
  const uint64_t headerBytes = Get32(data + 14);
  const uint64_t tableAt = 14 + (headerBytes > 40 ? headerBytes : 40);
  const uint64_t tableEnd = tableAt + 256 * 4;
  if (tableEnd > size || rowsAt > size || (size - rowsAt) / rowBytes < static_cast<uint64_t>(rows))
    return Bmp8Status::kBadGeometry;
  view->width = width;
  view->height = rows;
  view->topDown = height < 0;
  view->tableAt = static_cast<size_t>(tableAt);
  view->rowsAt = static_cast<size_t>(rowsAt);
  view->rowBytes = static_cast<size_t>(rowBytes);
  return Bmp8Status::kOk;
}

}  // namespace zelk::files
