/*
 * Holds bytes in a ring whose capacity is a power of two, so positions wrap with a mask. Append
 * finds room through Reserve before it writes, and Discard only moves the head on. A budget, if
 * set, is charged on Append and released on Discard, so it counts held bytes and not capacity.
 */
#include "net/byte_queue.h"

#include <string.h>

#include "core/fallible_alloc.h"

namespace zelk::net {

namespace {
// An emptied queue gives back storage above this, so one burst does not pin
// megabytes for the life of the connection.
constexpr size_t kKeepWhenEmpty = 256 * 1024;
// No ring grows past this (a 32-bit size could not double again).
constexpr size_t kLargestRing = static_cast<size_t>(1) << (sizeof(size_t) * 8 - 2);
}  // namespace

ByteQueue::~ByteQueue() {
  if (budget_) budget_->Release(count_);
  delete[] buf_;
}

// The budget pointer leaves the other queue too: the charge passes over with the bytes and must be
// released once.
ByteQueue::ByteQueue(ByteQueue&& other) noexcept
    : buf_(other.buf_), cap_(other.cap_), head_(other.head_), count_(other.count_), budget_(other.budget_) {
  other.buf_ = nullptr;
  other.cap_ = other.head_ = other.count_ = 0;
  other.budget_ = nullptr;
}

bool ByteQueue::Reserve(size_t more) {
  if (more > kLargestRing || count_ > kLargestRing - more) return false;
  const size_t needed = count_ + more;
  if (needed <= cap_) return true;
  // Doubling keeps the power of two: 60 bytes held and 100 more need 160, so 64 becomes 128, then
  // 256.
  size_t cap = cap_ == 0 ? 64 : cap_;
  while (cap < needed) cap *= 2;
  uint8_t* bigger = TryNewArray<uint8_t>(cap);
  if (!bigger) return false;
  // Copy unrolls a wrapped ring to the start of the new storage, hence head 0 below.
  Copy(0, bigger, count_);
  delete[] buf_;
  buf_ = bigger;
  cap_ = cap;
  head_ = 0;
  return true;
}

bool ByteQueue::Append(const uint8_t* data, size_t n) {
  if (n == 0) return true;
  if (!Reserve(n)) return false;
  const size_t mask = cap_ - 1;
  size_t tail = (head_ + count_) & mask;
  // What does not fit before the ring's end goes to its start: capacity 64, tail 60 and 10 bytes
  // give 4 and 6.
  size_t first = cap_ - tail;
  if (first > n) first = n;
  memcpy(buf_ + tail, data, first);
  memcpy(buf_, data + first, n - first);
  count_ += n;
  if (budget_) budget_->Charge(n);
  return true;
}

size_t ByteQueue::Copy(size_t offset, uint8_t* out, size_t n) const {
  if (offset >= count_) return 0;
  if (n > count_ - offset) n = count_ - offset;
  if (n == 0) return 0;
  const size_t mask = cap_ - 1;
  size_t at = (head_ + offset) & mask;
  size_t first = cap_ - at;
  if (first > n) first = n;
  memcpy(out, buf_ + at, first);
  memcpy(out + first, buf_, n - first);
  return n;
}

size_t ByteQueue::Discard(size_t n) {
  if (n > count_) n = count_;
  count_ -= n;
  if (budget_) budget_->Release(n);
  // With no storage there is no valid mask, so an empty queue takes 0.
  head_ = count_ == 0 ? 0 : (head_ + n) & (cap_ - 1);
  if (count_ == 0 && cap_ > kKeepWhenEmpty) {
    delete[] buf_;
    buf_ = nullptr;
    cap_ = 0;
  }
  return n;
}

void ByteQueue::Clear() { Discard(count_); }

void ByteQueue::SetBudget(QueueBudget* budget) {
  if (budget_) budget_->Release(count_);
  budget_ = budget;
  if (budget_) budget_->Charge(count_);
}

}  // namespace zelk::net
