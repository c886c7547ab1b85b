// Reads little-endian values from a (pointer, length) span. Every read is
// checked against the end: a read past it fails and leaves the cursor where
// it was, so a short or hostile file is one failure path, never a read
// outside the buffer.
#ifndef ZELK_CORE_BYTE_CURSOR_H
#define ZELK_CORE_BYTE_CURSOR_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace zelk {

class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

  size_t Position() const { return pos_; }
  size_t Remaining() const { return size_ - pos_; }
  bool Has(size_t count) const { return count <= Remaining(); }
  // Moves to an absolute offset; false (and no move) beyond the end.
  bool Seek(uint64_t offset) {
    if (offset > size_) return false;
    pos_ = static_cast<size_t>(offset);
    return true;
  }
  bool Skip(uint64_t count) { return count <= Remaining() && Seek(pos_ + count); }

  bool U8(uint8_t& v) {
    if (!Has(1)) return false;
    v = data_[pos_++];
    return true;
  }
  bool U16(uint16_t& v) {
    if (!Has(2)) return false;
    v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t& v) {
    if (!Has(4)) return false;
    v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
        static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool Bytes(void* out, size_t count) {
    if (!Has(count)) return false;
    if (count) memcpy(out, data_ + pos_, count);
    pos_ += count;
    return true;
  }
  // The next count bytes in place (advancing past them); null when fewer remain.
  const uint8_t* Take(size_t count) {
    if (!Has(count)) return nullptr;
    const uint8_t* at = data_ + pos_;
    pos_ += count;
    return at;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace zelk

#endif
