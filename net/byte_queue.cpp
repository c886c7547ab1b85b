#include "net/byte_queue.h"

#include <string.h>

namespace zelk::net {

namespace {
// An emptied queue gives back storage above this, so one burst does not pin
// megabytes for the life of the connection.
constexpr size_t kKeepWhenEmpty = 256 * 1024;
}  // namespace

void ByteQueue::Grow(size_t needed) {
  size_t cap = buf_.empty() ? 64 : buf_.size();
  while (cap < needed) cap *= 2;
  if (cap == buf_.size()) return;
  std::vector<uint8_t> bigger(cap);
  Copy(0, bigger.data(), count_);
  buf_.swap(bigger);
  head_ = 0;
}

void ByteQueue::Append(const uint8_t* data, size_t n) {
  if (n == 0) return;
  if (count_ + n > buf_.size()) Grow(count_ + n);
  const size_t mask = buf_.size() - 1;
  size_t tail = (head_ + count_) & mask;
  size_t first = buf_.size() - tail;
  if (first > n) first = n;
  memcpy(&buf_[tail], data, first);
  memcpy(&buf_[0], data + first, n - first);
  count_ += n;
}

size_t ByteQueue::Copy(size_t offset, uint8_t* out, size_t n) const {
  if (offset >= count_) return 0;
  if (n > count_ - offset) n = count_ - offset;
  if (n == 0) return 0;
  const size_t mask = buf_.size() - 1;
  size_t at = (head_ + offset) & mask;
  size_t first = buf_.size() - at;
  if (first > n) first = n;
  memcpy(out, &buf_[at], first);
  memcpy(out + first, &buf_[0], n - first);
  return n;
}

size_t ByteQueue::Discard(size_t n) {
  if (n > count_) n = count_;
  count_ -= n;
  head_ = count_ == 0 ? 0 : (head_ + n) & (buf_.size() - 1);
  if (count_ == 0 && buf_.size() > kKeepWhenEmpty) std::vector<uint8_t>().swap(buf_);
  return n;
}

void ByteQueue::Clear() { Discard(count_); }

}  // namespace zelk::net
