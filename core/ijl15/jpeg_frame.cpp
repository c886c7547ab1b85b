/*
 * Reads just enough of a JPEG to learn its dimensions, stepping from marker to marker by segment
 * length without decoding anything. Each read goes through a ByteCursor, and frame is written only
 * after the whole frame header was read.
 */
#include "core/ijl15/jpeg_frame.h"

#include "core/byte_cursor.h"

namespace zelk {

namespace {

bool IsStartOfFrame(uint8_t m) {
  // C0-CF except C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool U16BigEndian(ByteCursor& in, uint16_t& v) {
  uint8_t hi, lo;
  if (!in.U8(hi) || !in.U8(lo)) return false;
  // JPEG stores the high byte first: 0x01, 0x40 gives 320.
  v = static_cast<uint16_t>(hi << 8 | lo);
  return true;
}

}  // namespace

bool ScanJpegFrame(const uint8_t* data, size_t size, JpegFrame* frame) {
  ByteCursor in(data, size);
  uint8_t b0, b1;
  if (!in.U8(b0) || !in.U8(b1) || b0 != 0xFF || b1 != 0xD8) return false;
  for (;;) {
    uint8_t b, marker;
    if (!in.U8(b) || b != 0xFF) return false;
    do {
      if (!in.U8(marker)) return false;
    } while (marker == 0xFF);  // fill bytes
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return false;
    uint16_t length;
    if (!U16BigEndian(in, length) || length < 2) return false;
    if (IsStartOfFrame(marker)) {
      uint8_t precision, components;
      uint16_t height, width;
      // Eight is the length field itself (2), precision (1), height (2), width (2) and component
      // count (1).
      if (length < 8 || !in.U8(precision) || !U16BigEndian(in, height) || !U16BigEndian(in, width) ||
          !in.U8(components))
        return false;
      frame->width = width;
      frame->height = height;
      frame->components = components;
      frame->precision = precision;
      return true;
    }
    // The length counts its own two bytes, already read; the check for less than 2 keeps this from
    // wrapping.
    if (!in.Skip(length - 2u)) return false;
  }
}

}  // namespace zelk
