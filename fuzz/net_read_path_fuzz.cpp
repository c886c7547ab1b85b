// Arbitrary received bytes in arbitrary pieces through the read handler's
// own step into a connection's queue (budget, room, stream check), then the
// three queue readers' tests and the taking of whole packets. A small
// budget makes the drop for an over-full server reachable.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "net/byte_queue.h"
#include "net/net_package.h"

using zelk::net::HeadStatus;
using zelk::net::PackageReader;
using zelk::net::ReceiveOutcome;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first byte seeds the piece sizes, the second sets the budget.
  uint32_t seed = data[0] * 2654435761u + 1;
  zelk::net::QueueBudget budget(64 + static_cast<size_t>(data[1]) * 256);
  data += 2;
  size -= 2;

  zelk::net::ByteQueue queue;
  queue.SetBudget(&budget);
  zelk::net::PackageStreamCheck check;
  std::vector<uint8_t> payload;
  bool dropped = false;
  for (size_t at = 0; at < size && !dropped;) {
    seed = seed * 1103515245u + 12345u;
    size_t n = 1 + (seed >> 16) % 300;
    if (n > size - at) n = size - at;
    const size_t before = queue.size();
    const ReceiveOutcome r = zelk::net::QueueReceived(queue, check, data + at, n);
    at += n;
    if (r == ReceiveOutcome::kOverBudget || r == ReceiveOutcome::kNoMemory) {
      // Nothing of the refused bytes was queued.
      if (queue.size() != before) abort();
      dropped = true;
    }
    if (queue.size() - before > n || budget.used() != queue.size() || budget.used() > budget.limit()) abort();
    if (r == ReceiveOutcome::kMalformed) dropped = true;

    // The game's turn: each reader's answer, then the whole packets out.
    int32_t length = 0;
    HeadStatus s = zelk::net::ReadPackageHead(queue, &length);
    while (s == HeadStatus::kWhole) {
      if (length <= 0 || length > zelk::net::kMaxPackageLength) abort();
      payload.assign(static_cast<size_t>(length) + 1, 0xCC);
      const size_t held = queue.size();
      zelk::net::TakePayload(queue, length, payload.data());
      if (queue.size() != held - 5 - static_cast<size_t>(length) || payload[static_cast<size_t>(length)] != 0) abort();
      s = zelk::net::ReadPackageHead(queue, &length);
    }
    // A checked stream never shows a malformed head to the readers.
    if (zelk::net::IsMalformed(s)) abort();
    for (PackageReader reader : {PackageReader::kLength, PackageReader::kDecodedLength, PackageReader::kReceive}) {
      zelk::net::ReaderFailure f = zelk::net::ReaderFailureFor(reader, s);
      if (f.result != 0 && f.result != 1) abort();
    }
  }
  queue.Clear();
  if (budget.used() != 0) abort();
  return 0;
}
