/*
 * Writes, tests and removes length-prefixed packets. Received bytes pass through QueueReceived,
 * where PackageStreamCheck follows the framing across calls and decides how many reach the queue.
 * A reader then tests the front with ReadPackageHead and, on kWhole, removes the packet with
 * TakePayload. Both sides share LengthOf and CheckLength, so they agree on which lengths are
 * malformed.
 */
#include "net/net_package.h"

#include <string.h>

#include "net/net_texts.h"

namespace zelk::net {

namespace {

// Built from single bytes, so neither host byte order nor alignment matters. A set top bit gives a
// negative number, which CheckLength refuses.
int32_t LengthOf(const uint8_t* b) {
  uint32_t v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return static_cast<int32_t>(v);
}

HeadStatus CheckLength(int32_t n) {
  if (n <= 0) return HeadStatus::kBadLength;
  if (n > kMaxPackageLength) return HeadStatus::kTooLong;
  return HeadStatus::kWhole;
}

}  // namespace

// Length 300 gives A0 2C 01 00 00. The length is not checked here.
void WritePackageHead(uint8_t* out, int32_t length) {
  uint32_t v = static_cast<uint32_t>(length);
  out[0] = kPackageMarker;
  out[1] = uint8_t(v);
  out[2] = uint8_t(v >> 8);
  out[3] = uint8_t(v >> 16);
  out[4] = uint8_t(v >> 24);
}

HeadStatus ReadPackageHead(const ByteQueue& queue, int32_t* length) {
  if (queue.size() < kPackageHeadSize) return HeadStatus::kShort;
  uint8_t head[kPackageHeadSize];
  queue.Copy(0, head, kPackageHeadSize);
  *length = LengthOf(head + 1);
  if (head[0] != kPackageMarker) return HeadStatus::kBadMarker;
  HeadStatus s = CheckLength(*length);
  if (s != HeadStatus::kWhole) return s;
  // 64-bit: n + 5 cannot wrap whatever the length.
  if (static_cast<uint64_t>(queue.size()) < static_cast<uint64_t>(*length) + kPackageHeadSize)
    return HeadStatus::kIncomplete;
  return HeadStatus::kWhole;
}

// Only kReceive answers with 1, and not for kBadLength. An incomplete packet is silent for kLength
// but an error for the other two readers.
ReaderFailure ReaderFailureFor(PackageReader reader, HeadStatus status) {
  const bool receive = reader == PackageReader::kReceive;
  switch (status) {
    case HeadStatus::kShort:
      return {0, nullptr};
    case HeadStatus::kBadMarker:
      return {receive ? 1 : 0, kQueueError};
    case HeadStatus::kBadLength:
      return {0, kLengthNotPositive};
    case HeadStatus::kTooLong:
      return {receive ? 1 : 0, kLengthTooLarge};
    case HeadStatus::kIncomplete:
      if (reader == PackageReader::kLength) return {0, nullptr};
      return {receive ? 1 : 0, kQueueError};
    case HeadStatus::kWhole:
      break;
  }
  return {0, nullptr};
}

const char* MalformedText(HeadStatus status) {
  switch (status) {
    case HeadStatus::kBadMarker:
      return kQueueError;
    case HeadStatus::kBadLength:
      return kLengthNotPositive;
    case HeadStatus::kTooLong:
      return kLengthTooLarge;
    default:
      return nullptr;
  }
}

void TakePayload(ByteQueue& queue, int32_t length, uint8_t* out) {
  size_t n = static_cast<size_t>(length);
  size_t got = queue.Copy(kPackageHeadSize, out, n);
  // For a whole packet got equals n, so this writes the single zero after the payload.
  memset(out + got, 0, n + 1 - got);
  queue.Discard(kPackageHeadSize + n);
}

size_t PackageStreamCheck::Feed(const uint8_t* data, size_t n) {
  if (malformed()) return 0;
  size_t i = 0;
  while (i < n) {
    // Payload bytes are only counted, never inspected, so a 0xA0 among them is no marker. The
    // count may span several calls.
    if (payloadLeft_ > 0) {
      size_t take = n - i;
      if (static_cast<int64_t>(take) > payloadLeft_) take = static_cast<size_t>(payloadLeft_);
      payloadLeft_ -= static_cast<int64_t>(take);
      i += take;
      continue;
    }
    uint8_t b = data[i];
    if (headHave_ == 0 && b != kPackageMarker) {
      bad_ = HeadStatus::kBadMarker;
      return i;
    }
    head_[headHave_++] = b;
    if (headHave_ == kPackageHeadSize) {
      int32_t len = LengthOf(head_ + 1);
      HeadStatus s = CheckLength(len);
      if (s != HeadStatus::kWhole) {
        bad_ = s;
        // The fifth head byte is left out, but the four before it count as good: A0 00 00 00 00 at
        // the start returns 4, and the queue's front then reads as kShort.
        return i;
      }
      payloadLeft_ = len;
      headHave_ = 0;
    }
    ++i;
  }
  return n;
}

ReceiveOutcome QueueReceived(ByteQueue& queue, PackageStreamCheck& check, const uint8_t* data, size_t n) {
  if (queue.budget() && !queue.budget()->Fits(n)) return ReceiveOutcome::kOverBudget;
  if (!queue.Reserve(n)) return ReceiveOutcome::kNoMemory;
  // Remembered so that kMalformed is returned once; later calls append nothing and return kQueued.
  const bool wasBad = check.malformed();
  const size_t keep = check.Feed(data, n);
  queue.Append(data, keep);  // the room is there: it cannot fail
  return !wasBad && check.malformed() ? ReceiveOutcome::kMalformed : ReceiveOutcome::kQueued;
}

}  // namespace zelk::net
