// The engine's own file layouts (pure): the animation package, the RLE16 and
// RLE8 files, and the 24-bit BMP the savers write. Every number in them is
// little-endian; every colour in the engine's files is 565 whatever the
// display's format. The writers build the whole file in memory; the readers
// (the display's loaders) take their constants from here too.
#ifndef ZELK_GRAPHICS2D_BITMAP_PIXEL_ENGINE_FILES_H
#define ZELK_GRAPHICS2D_BITMAP_PIXEL_ENGINE_FILES_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace zelk::files {

// ---- animation package: a sequence of 16-bit words ----
constexpr uint16_t kPackageMagic = 0x0101;
constexpr uint16_t kKind16 = 0x30;       // a 16-bit frame
constexpr uint16_t kKind16Alpha = 0x35;  // one that had an alpha plane (one-frame writer only)
constexpr size_t kRecordHeaderWords = 10;
constexpr size_t kOneFrameRecordAt = 10;  // the one-frame writer's record, after six zero words
enum RecordWord : size_t {
  kRecKind = 0,
  kRecWidth = 1,
  kRecHeight = 2,
  kRecPad = 3,
  kRecPixelsHigh = 4,
  kRecPixelsLow = 5,
  kRecOffsetX = 6,
  kRecOffsetY = 7,
};

// One frame as the package writer sees it: its geometry (pitch = width + pad)
// and its drawing offsets.
struct FrameShape {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pad = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
};

// A package being built: every word of the file, zero but for the headers,
// and where each frame's pitch x height pixel words go.
struct PackageImage {
  std::vector<uint16_t> words;
  std::vector<size_t> pixelsAt;
};

// The pad every bitmap of the engine is made and saved with.
inline int32_t PitchPadOf(int32_t width) { return (4 - width % 4) % 4; }

// True when the frame's width and height fit the 16-bit header words and its
// pad is the one its width gives (the reader refuses any other).
bool FrameFits(const FrameShape& f);

// The animation writer's layout: record 0 right after the table, each
// further record right after the previous one's pixels, one zero word at the
// end. False (nothing built) when a frame does not fit, when a word index
// passes 32 bits or when the file cannot be held in memory.
bool BuildAnimationPackage(const std::vector<FrameShape>& frames, PackageImage* out);
// The one-frame writer's layout: its record at word 10, the pixels at word
// 20 (offsets 0); kind 0x35 and P / 2 + 2 trailing zero words when the
// bitmap has an alpha plane (which is not stored), else one.
bool BuildOneFramePackage(const FrameShape& frame, bool alpha, PackageImage* out);

// ---- RLE16 and RLE8 files ----
constexpr uint32_t kRle16Magic = 0x00120501;
constexpr uint32_t kRle8Magic = 0x00120502;
constexpr size_t kRle16HeaderBytes = 20;
constexpr size_t kRle8HeaderBytes = 28;

struct RleHeader {
  int32_t width = 0;
  int32_t height = 0;
  int32_t dataSize = 0;  // words (RLE16) or bytes (RLE8)
  int32_t format = 0;
};
// The whole RLE16 file: header, then the stream words as given (already in
// 565 form). False when it cannot be held.
bool BuildRle16File(const RleHeader& h, const uint16_t* words, std::vector<uint8_t>* out);
// The whole RLE8 file: header, palette flag and count, the palette's first
// `count` 565 colours (none when palette565 is null), then the stream bytes.
bool BuildRle8File(const RleHeader& h, const uint16_t* palette565, int32_t count, const uint8_t* stream,
                   std::vector<uint8_t>* out);

// ---- 24-bit BMP ----
constexpr size_t kBmpHeaderBytes = 54;
// Bytes of one stored row: 3 x width rounded up to a multiple of 4.
uint64_t Bmp24RowBytes(int32_t width);
// The file: 54 header bytes, then the rows bottom row first, all zero for the
// caller to fill (row r of the picture at RowAt). False for a size the
// format cannot hold (a negative size, or a file past 4 GiB) or memory cannot.
bool BuildBmp24File(int32_t width, int32_t height, std::vector<uint8_t>* out);
inline size_t Bmp24RowAt(int32_t width, int32_t height, int32_t row) {
  return kBmpHeaderBytes + static_cast<size_t>(Bmp24RowBytes(width)) * static_cast<size_t>(height - 1 - row);
}

// ---- colours ----
inline uint16_t Pack565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Little-endian numbers into and out of byte buffers.
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  Put16(p, static_cast<uint16_t>(v));
  Put16(p + 2, static_cast<uint16_t>(v >> 16));
}
inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) { return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16; }

}  // namespace zelk::files

#endif
