// Arbitrary received bytes, split at points the input chooses, through the
// stream check into a connection's queue and out through the readers.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "net/byte_queue.h"
#include "net/net_package.h"

using zelk::net::HeadStatus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte seeds the chunk sizes; the rest is the stream.
  uint32_t seed = data[0] * 2654435761u + 1;
  data += 1;
  size -= 1;

  zelk::net::PackageStreamCheck check;
  zelk::net::ByteQueue checked;  // what OnRead would queue
  zelk::net::ByteQueue raw;      // everything, as a game could put it there
  std::vector<uint8_t> payload;
  size_t at = 0, queuedTotal = 0, takenTotal = 0;
  while (at < size) {
    seed = seed * 1103515245u + 12345u;
    size_t n = 1 + (seed >> 16) % 97;
    if (n > size - at) n = size - at;
    size_t keep = check.Feed(data + at, n);
    if (keep > n) abort();
    checked.Append(data + at, keep);
    raw.Append(data + at, n);
    queuedTotal += keep;
    at += n;

    for (zelk::net::ByteQueue* q : {&checked, &raw}) {
      int32_t length = 0;
      HeadStatus s = zelk::net::ReadPackageHead(*q, &length);
      while (s == HeadStatus::kWhole) {
        if (length <= 0 || length > zelk::net::kMaxPackageLength) abort();
        payload.assign(static_cast<size_t>(length) + 1, 0xCC);
        size_t before = q->size();
        zelk::net::TakePayload(*q, length, payload.data());
        if (q->size() != before - 5 - static_cast<size_t>(length)) abort();
        if (payload[static_cast<size_t>(length)] != 0) abort();
        if (q == &checked) takenTotal += 5 + static_cast<size_t>(length);
        s = zelk::net::ReadPackageHead(*q, &length);
      }
      // A checked stream never shows a malformed head to the readers.
      if (q == &checked && zelk::net::IsMalformed(s)) abort();
      if (zelk::net::IsMalformed(s)) q->Clear();
    }
  }
  if (takenTotal + checked.size() != queuedTotal) abort();
  return 0;
}
