/*
 * Works out the size of an output file in 64-bit arithmetic, has Resize allocate it zeroed, then
 * writes the headers over the zeros; a false return comes before any header is written. The RLE
 * builders also copy in the stream, while the package and BMP builders leave the pixel area at
 * zero for the caller. Packages are filled as words in memory order, the other files as bytes,
 * with Put16 and Put32 for the numbers.
 */
#include "graphics2d/bitmap/pixel/engine_files.h"

#include <string.h>

#include <new>
#include <stdexcept>

namespace zelk::files {

namespace {

// The package words are written to the file as they lie in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the engine's files are little-endian");

constexpr uint64_t kMaxWordIndex = UINT32_MAX;
// What one buffer of this process may hold (a 32-bit process holds less,
// which the allocation then refuses).
constexpr uint64_t kMaxFileBytes = INT32_MAX;

// The factors are cast to unsigned, so a negative one would turn huge; both callers run FrameFits
// first. Width 10, pad 2 and height 3 give 36.
uint64_t PixelWords(const FrameShape& f) {
  return static_cast<uint64_t>(f.width + static_cast<int64_t>(f.pad)) * static_cast<uint64_t>(f.height);
}

template <typename T>
bool Resize(std::vector<T>* v, uint64_t count) {
  // The limit is in bytes, so a word vector may have at most 1073741823 elements.
  if (count * sizeof(T) > kMaxFileBytes) return false;
  try {
    v->assign(static_cast<size_t>(count), T(0));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

void PutRecord(uint16_t* record, const FrameShape& f, uint16_t kind, uint64_t pixelsAt) {
  record[kRecKind] = kind;
  record[kRecWidth] = static_cast<uint16_t>(f.width);
  record[kRecHeight] = static_cast<uint16_t>(f.height);
  record[kRecPad] = static_cast<uint16_t>(f.pad);
  // High word first, the reverse of the package table: pixels at 0x12345 are stored as 1, 0x2345
  // here.
  record[kRecPixelsHigh] = static_cast<uint16_t>(pixelsAt >> 16);
  record[kRecPixelsLow] = static_cast<uint16_t>(pixelsAt);
  record[kRecOffsetX] = static_cast<uint16_t>(f.offsetX);
  record[kRecOffsetY] = static_cast<uint16_t>(f.offsetY);
}

// The five numbers both run-length files begin with.
uint8_t* PutRleHeader(uint8_t* p, uint32_t magic, const RleHeader& h) {
  Put32(p, magic);
  Put32(p + 4, static_cast<uint32_t>(h.width));
  Put32(p + 8, static_cast<uint32_t>(h.height));
  Put32(p + 12, static_cast<uint32_t>(h.dataSize));
  Put32(p + 16, static_cast<uint32_t>(h.format));
  return p + 20;
}

}  // namespace

bool FrameFits(const FrameShape& f) {
  return f.width >= 0 && f.width <= 0xFFFF && f.height >= 0 && f.height <= 0xFFFF && f.pad == PitchPadOf(f.width);
}

bool BuildAnimationPackage(const std::vector<FrameShape>& frames, PackageImage* out) {
  const uint64_t n = frames.size();
  if (n > 0xFFFF) return false;  // the count is one word
  // Magic, count and two words for each table entry. Two frames of 10 x 3 with pad 2 put the
  // records at 6 and 52, their pixels at 16 and 62, and make 99 words in all.
  uint64_t at = 2 + 2 * n;
  std::vector<uint64_t> records;
  for (const FrameShape& f : frames) {
    if (!FrameFits(f)) return false;
    records.push_back(at);
    at += kRecordHeaderWords + PixelWords(f);
    if (at > kMaxWordIndex) return false;
  }
  if (!Resize(&out->words, at + 1)) return false;
  out->pixelsAt.clear();
  uint16_t* w = out->words.data();
  w[0] = kPackageMagic;
  w[1] = static_cast<uint16_t>(n);
  for (size_t k = 0; k < frames.size(); ++k) {
    w[2 + 2 * k] = static_cast<uint16_t>(records[k]);
    w[3 + 2 * k] = static_cast<uint16_t>(records[k] >> 16);
    PutRecord(w + records[k], frames[k], kKind16, records[k] + kRecordHeaderWords);
    out->pixelsAt.push_back(static_cast<size_t>(records[k] + kRecordHeaderWords));
  }
  return true;
}

bool BuildOneFramePackage(const FrameShape& frame, bool alpha, PackageImage* out) {
  if (!FrameFits(frame)) return false;
  const uint64_t p = PixelWords(frame);
  const uint64_t pixelsAt = kOneFrameRecordAt + kRecordHeaderWords;
  // 36 pixel words make 20 + 36 + 1 = 57 words; alpha adds another 36 / 2 + 1 = 19, so 76.
  const uint64_t total = pixelsAt + p + 1 + (alpha ? p / 2 + 1 : 0);
  if (total > kMaxWordIndex || !Resize(&out->words, total)) return false;
  uint16_t* w = out->words.data();
  w[0] = kPackageMagic;
  w[1] = 1;
  // The high half, w[3], and the words from there up to the record keep the zeros from Resize.
  w[2] = static_cast<uint16_t>(kOneFrameRecordAt);
  FrameShape atOrigin = frame;
  atOrigin.offsetX = atOrigin.offsetY = 0;
  PutRecord(w + kOneFrameRecordAt, atOrigin, alpha ? kKind16Alpha : kKind16, pixelsAt);
  out->pixelsAt.assign(1, static_cast<size_t>(pixelsAt));
  return true;
}

bool BuildRle16File(const RleHeader& h, const uint16_t* words, std::vector<uint8_t>* out) {
  const uint64_t count = h.dataSize > 0 ? static_cast<uint64_t>(h.dataSize) : 0;
  if (!Resize(out, kRle16HeaderBytes + 2 * count)) return false;
  uint8_t* stream = PutRleHeader(out->data(), kRle16Magic, h);
  for (uint64_t i = 0; i < count; ++i) Put16(stream + 2 * i, words[i]);
  return true;
}

bool BuildRle8File(const RleHeader& h, const uint16_t* palette565, int32_t count, const uint8_t* stream,
                   std::vector<uint8_t>* out) {
  const uint64_t bytes = h.dataSize > 0 ? static_cast<uint64_t>(h.dataSize) : 0;
  const uint64_t colours = palette565 && count > 0 ? static_cast<uint64_t>(count) : 0;
  if (!Resize(out, kRle8HeaderBytes + 2 * colours + bytes)) return false;
  uint8_t* p = out->data();
  PutRleHeader(p, kRle8Magic, h);
  // The flag follows the pointer alone, so a palette with a count of 0 is stored as 1 and then 0.
  Put32(p + 20, palette565 ? 1 : 0);
  Put32(p + 24, static_cast<uint32_t>(colours));
  for (uint64_t i = 0; i < colours; ++i) Put16(p + kRle8HeaderBytes + 2 * i, palette565[i]);
  // An empty stream may come as null, which memcpy must not be given even for zero bytes.
  if (bytes) memcpy(p + kRle8HeaderBytes + 2 * colours, stream, static_cast<size_t>(bytes));
  return true;
}

uint64_t Bmp24RowBytes(int32_t width) {
  // Adding 3 and clearing the two low bits rounds up: width 5 gives 15 + 3 = 18, then 16.
  return (static_cast<uint64_t>(width > 0 ? width : 0) * 3 + 3) & ~static_cast<uint64_t>(3);
}

bool BuildBmp24File(int32_t width, int32_t height, std::vector<uint8_t>* out) {
  if (width < 0 || height < 0) return false;
  const uint64_t image = Bmp24RowBytes(width) * static_cast<uint64_t>(height);
  const uint64_t total = kBmpHeaderBytes + image;
  if (total > UINT32_MAX || !Resize(out, total)) return false;
  uint8_t* p = out->data();
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, static_cast<uint32_t>(total));
  Put32(p + 10, kBmpHeaderBytes);
  Put32(p + 14, 40);
  Put32(p + 18, static_cast<uint32_t>(width));
  // A positive height tells BMP readers that the bottom row comes first, as Bmp24RowAt places it.
  Put32(p + 22, static_cast<uint32_t>(height));
  Put16(p + 26, 1);
  Put16(p + 28, 24);
  Put32(p + 34, static_cast<uint32_t>(image));
  return true;
}

}  // namespace zelk::files
