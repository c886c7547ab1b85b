// The received-byte queue of a connection: bytes appended at the back as
// they arrive and taken from the front a packet at a time (pure).
#ifndef ZELK_NET_BYTE_QUEUE_H
#define ZELK_NET_BYTE_QUEUE_H

#include <stddef.h>
#include <stdint.h>

#include <atomic>

namespace zelk::net {

// Bytes received but not yet taken, summed over the queues that share it
// (the connections of one server), against a limit.
class QueueBudget {
 public:
  explicit QueueBudget(size_t limit) : limit_(limit) {}
  QueueBudget(const QueueBudget&) = delete;
  QueueBudget& operator=(const QueueBudget&) = delete;
  // Whether n more bytes stay within the limit.
  bool Fits(size_t n) const {
    size_t used = used_.load();
    return n <= limit_ && used <= limit_ - n;
  }
  size_t used() const { return used_.load(); }
  size_t limit() const { return limit_; }
  void Charge(size_t n) { used_ += n; }
  void Release(size_t n) { used_ -= n; }

 private:
  const size_t limit_;
  std::atomic<size_t> used_{0};
};

// A ring of bytes that grows by doubling; a byte costs one byte, so a
// connection that queues megabytes stays cheap. Not locked: the connection
// that owns it serialises access. Its storage may not be had: growing then
// fails and leaves the queue as it was.
class ByteQueue {
 public:
  ByteQueue() = default;
  ~ByteQueue();
  ByteQueue(const ByteQueue&) = delete;
  ByteQueue& operator=(const ByteQueue&) = delete;
  // Takes the other's bytes and budget; the other is left empty.
  ByteQueue(ByteQueue&& other) noexcept;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Byte i from the front; i must be below size().
  uint8_t operator[](size_t i) const { return buf_[(head_ + i) & (cap_ - 1)]; }
  // Room for `more` bytes beyond those held, so that appending them cannot
  // fail; false when the memory cannot be had.
  bool Reserve(size_t more);
  // False, with nothing appended, when the memory cannot be had.
  bool Append(const uint8_t* data, size_t n);
  // Copies up to n bytes starting offset bytes from the front; returns how
  // many it copied (0 when offset is at or past the end).
  size_t Copy(size_t offset, uint8_t* out, size_t n) const;
  // Removes up to n bytes from the front; returns how many went.
  size_t Discard(size_t n);
  void Clear();
  // The budget that the held bytes count against (null: none); the bytes
  // already held move to it.
  void SetBudget(QueueBudget* budget);
  QueueBudget* budget() const { return budget_; }

 private:
  uint8_t* buf_ = nullptr;
  size_t cap_ = 0;  // 0 or a power of two
  size_t head_ = 0;
  size_t count_ = 0;
  QueueBudget* budget_ = nullptr;
};

}  // namespace zelk::net

#endif
