// The packet on the wire: the marker 0xA0, the payload length as a signed
// 32-bit little-endian number, then the payload (pure).
#ifndef ZELK_NET_NET_PACKAGE_H
#define ZELK_NET_NET_PACKAGE_H

#include <stddef.h>
#include <stdint.h>

#include "net/byte_queue.h"

namespace zelk::net {

constexpr uint8_t kPackageMarker = 0xA0;
constexpr size_t kPackageHeadSize = 5;
// The largest payload a connection takes or sends: a peer's larger length is
// treated as a malformed packet rather than a reason to buffer gigabytes.
constexpr int32_t kMaxPackageLength = 16 * 1024 * 1024;

void WritePackageHead(uint8_t* out, int32_t length);

// What the head of a queue (or of a stream) holds, in the order of the tests.
enum class HeadStatus {
  kShort,       // fewer than 5 bytes
  kBadMarker,   // first byte not 0xA0
  kBadLength,   // length 0 or less
  kTooLong,     // length above kMaxPackageLength
  kIncomplete,  // the payload has not all arrived
  kWhole,       // a whole packet heads the queue
};

// True for the heads no stream of well-formed packets can hold.
inline bool IsMalformed(HeadStatus s) {
  return s == HeadStatus::kBadMarker || s == HeadStatus::kBadLength || s == HeadStatus::kTooLong;
}

// Tests the packet at the front of the queue; *length gets the payload
// length whenever the five head bytes are there.
HeadStatus ReadPackageHead(const ByteQueue& queue, int32_t* length);

// The three queue readers of a connection and how each answers a failed test.
enum class PackageReader { kLength, kDecodedLength, kReceive };
struct ReaderFailure {
  int32_t result;
  const char* message;  // null: silent
};
// For every status but kWhole.
ReaderFailure ReaderFailureFor(PackageReader reader, HeadStatus status);
// The text that names a malformed head.
const char* MalformedText(HeadStatus status);

// Takes the whole packet at the front: copies its payload into out (room for
// at least length + 1 bytes, zeroed after the payload) and removes its bytes
// from the queue. Only for a queue whose ReadPackageHead is kWhole.
void TakePayload(ByteQueue& queue, int32_t length, uint8_t* out);

// Follows the packet framing of a connection's incoming stream, so that a
// peer's malformed packet is caught as it arrives.
class PackageStreamCheck {
 public:
  // Takes the next n received bytes. Returns how many of them to queue: all
  // of them while the stream is well formed; once a malformed head shows,
  // only those before the byte that gave it away, and none ever after.
  size_t Feed(const uint8_t* data, size_t n);
  bool malformed() const { return bad_ != HeadStatus::kWhole; }
  // kWhole while well formed, else what was wrong.
  HeadStatus status() const { return bad_; }
  void Reset() { *this = PackageStreamCheck(); }

 private:
  uint8_t head_[kPackageHeadSize] = {};
  size_t headHave_ = 0;
  int64_t payloadLeft_ = 0;
  HeadStatus bad_ = HeadStatus::kWhole;
};

// What became of bytes just received on a connection.
enum class ReceiveOutcome {
  kQueued,      // the well-formed part is queued (perhaps none of it)
  kMalformed,   // a malformed head showed in them, first now: drop the peer
  kOverBudget,  // queueing them would pass the queue's budget: drop the peer
  kNoMemory,    // the queue could not grow: drop the peer
};

// The read handler's step between the socket and the queue: the room (and
// the budget) are found first, then the stream check counts the bytes and
// the well-formed ones are appended, so received bytes are queued whole or
// not at all and the check never counts bytes the queue lacks.
ReceiveOutcome QueueReceived(ByteQueue& queue, PackageStreamCheck& check, const uint8_t* data, size_t n);

}  // namespace zelk::net

#endif
