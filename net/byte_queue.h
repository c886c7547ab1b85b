// The received-byte queue of a connection: bytes appended at the back as
// they arrive and taken from the front a packet at a time (pure).
#ifndef ZELK_NET_BYTE_QUEUE_H
#define ZELK_NET_BYTE_QUEUE_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace zelk::net {

// A ring of bytes that grows by doubling; a byte costs one byte, so a
// connection that queues megabytes stays cheap. Not locked: the connection
// that owns it serialises access.
class ByteQueue {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Byte i from the front; i must be below size().
  uint8_t operator[](size_t i) const { return buf_[(head_ + i) & (buf_.size() - 1)]; }
  void Append(const uint8_t* data, size_t n);
  // Copies up to n bytes starting offset bytes from the front; returns how
  // many it copied (0 when offset is at or past the end).
  size_t Copy(size_t offset, uint8_t* out, size_t n) const;
  // Removes up to n bytes from the front; returns how many went.
  size_t Discard(size_t n);
  void Clear();

 private:
  void Grow(size_t needed);
  std::vector<uint8_t> buf_;  // capacity is 0 or a power of two
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace zelk::net

#endif
