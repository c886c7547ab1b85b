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
  v = static_cast<uint16_t>(hi << 8 | lo);
  return true;
}

bool HuffmanSegmentIsSound(ByteCursor seg) {
  while (seg.Remaining() > 0) {
    uint8_t tableId;
    uint8_t counts[16];
    if (!seg.U8(tableId) || !seg.Bytes(counts, 16)) return false;
    if ((tableId >> 4) > 1 || (tableId & 15) > 3) return false;
    unsigned total = 0;
    uint32_t codes = 0;  // canonical codes: the next free code of each length
    for (int len = 1; len <= 16; ++len) {
      total += counts[len - 1];
      codes += counts[len - 1];
      if (codes > (1u << len)) return false;
      codes <<= 1;
    }
    if (total > 256 || !seg.Skip(total)) return false;
  }
  return true;
}

// Past the entropy-coded data of a scan, onto the 0xFF of the next marker
// that is not a stuffed zero or a restart. False at the end of the data.
bool SkipEntropyData(ByteCursor& in) {
  uint8_t b;
  while (in.U8(b)) {
    if (b != 0xFF) continue;
    uint8_t next;
    do {
      if (!in.U8(next)) return false;
    } while (next == 0xFF);
    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) continue;
    in.Seek(in.Position() - 2);
    return true;
  }
  return false;
}

}  // namespace

bool JpegTablesAreSound(const uint8_t* data, size_t size) {
  ByteCursor in(data, size);
  uint8_t b0, b1;
  if (!in.U8(b0) || !in.U8(b1) || b0 != 0xFF || b1 != 0xD8) return true;  // the decoder refuses it
  for (;;) {
    uint8_t b, marker;
    // Past the end, or where no marker stands, the decoder stops by itself.
    if (!in.U8(b) || b != 0xFF) return true;
    do {
      if (!in.U8(marker)) return true;
    } while (marker == 0xFF);
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    uint16_t length;
    if (!U16BigEndian(in, length) || length < 2) return true;
    // A table segment cut short by the end of the file is refused too.
    const size_t bodyLength = length - 2u < in.Remaining() ? length - 2u : in.Remaining();
    ByteCursor body(in.Take(bodyLength), bodyLength);
    if (marker == 0xC4 && (bodyLength != length - 2u || !HuffmanSegmentIsSound(body))) return false;
    if (marker == 0xDA && !SkipEntropyData(in)) return true;
  }
}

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
      if (length < 8 || !in.U8(precision) || !U16BigEndian(in, height) || !U16BigEndian(in, width) ||
          !in.U8(components))
        return false;
      frame->width = width;
      frame->height = height;
      frame->components = components;
      frame->precision = precision;
      return true;
    }
    if (!in.Skip(length - 2u)) return false;
  }
}

}  // namespace zelk
