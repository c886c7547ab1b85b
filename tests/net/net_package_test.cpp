// The pure parts of networking natively: the byte queue, the packet head,
// the readers' failure table and the check of an incoming stream.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "net/byte_queue.h"
#include "net/net_package.h"
#include "net/net_texts.h"

using zelk::net::ByteQueue;
using zelk::net::HeadStatus;
using zelk::net::PackageReader;
using zelk::net::PackageStreamCheck;
using Bytes = std::vector<uint8_t>;

namespace {

// Builds a queue without a budget, so an append here is limited by memory alone.
ByteQueue QueueOf(const Bytes& b) {
  ByteQueue q;
  q.Append(b.data(), b.size());
  return q;
}

Bytes Contents(const ByteQueue& q) {
  Bytes out(q.size());
  q.Copy(0, out.data(), out.size());
  return out;
}

TEST(ByteQueue, KeepsOrderAcrossWrapAndGrowth) {
  // Against a plain vector: random appends and discards force the ring to
  // wrap and to grow while wrapped.
  std::mt19937 rng(7);
  // Two of three steps append 149.5 bytes on average and the third discards up to 199.5, so the
  // queue gains about 33 bytes a step and ends near 130,000. Growth is thus forced again and
  // again, with the start of the data at changing places in the ring.
  ByteQueue q;
  Bytes model;
  uint8_t next = 0;
  for (int step = 0; step < 4000; ++step) {
    if (rng() % 3) {
      Bytes chunk(rng() % 300);
      for (auto& b : chunk) b = next++;
      q.Append(chunk.data(), chunk.size());
      model.insert(model.end(), chunk.begin(), chunk.end());
    } else {
      size_t n = rng() % 400;
      size_t gone = q.Discard(n);
      // Discard may be asked for more than there is. It then empties the queue and returns the
      // number really removed, which the model needs to stay in step.
      ASSERT_EQ(gone, std::min(n, model.size()));
      model.erase(model.begin(), model.begin() + gone);
    }
    ASSERT_EQ(q.size(), model.size());
    if (!model.empty()) {
      // One random index a step keeps the test fast and still checks the index arithmetic in each
      // state of the ring; the full comparison comes once, at the end.
      size_t i = rng() % model.size();
      ASSERT_EQ(q[i], model[i]);
    }
  }
  EXPECT_EQ(Contents(q), model);
}

TEST(ByteQueue, CopyStopsAtTheEnd) {
  ByteQueue q = QueueOf({1, 2, 3, 4});
  uint8_t out[8] = {};
  // Eight bytes are asked for from offset 2 of 4, so 4 - 2 = 2 are copied and the rest of the
  // output stays as it was.
  EXPECT_EQ(q.Copy(2, out, 8), 2u);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 4);
  EXPECT_EQ(q.Copy(4, out, 1), 0u);
  // An offset beyond the end must give 0. Working out size minus offset without a test would wrap
  // to a huge unsigned count.
  EXPECT_EQ(q.Copy(100, out, 1), 0u);
  EXPECT_EQ(q.Discard(10), 4u);
  EXPECT_TRUE(q.empty());
}

TEST(PackageHead, WritesMarkerAndLittleEndianLength) {
  uint8_t head[5];
  zelk::net::WritePackageHead(head, 3);
  EXPECT_EQ(Bytes(head, head + 5), (Bytes{0xA0, 0x03, 0x00, 0x00, 0x00}));
  zelk::net::WritePackageHead(head, 0x01020304);
  EXPECT_EQ(Bytes(head, head + 5), (Bytes{0xA0, 0x04, 0x03, 0x02, 0x01}));
  // The writer does not judge the length: -1 goes out as its two's complement bytes. Refusing such
  // a head is the reader's work.
  zelk::net::WritePackageHead(head, -1);
  EXPECT_EQ(Bytes(head, head + 5), (Bytes{0xA0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

struct HeadCase {
  Bytes queued;
  HeadStatus status;
  int32_t length;  // checked when the head is there
};

// The rows fix the order of the tests: five bytes present, marker, length above zero, upper limit,
// and last whether the payload is there. Where a head breaks two rules, the earlier test decides
// the status.
TEST(PackageHead, ReadsEachTestInOrder) {
  const HeadCase cases[] = {
      {{}, HeadStatus::kShort, 0},
      {{0xA0, 3, 0, 0}, HeadStatus::kShort, 0},                         // 4 bytes
      {{0x41, 3, 0, 0, 0, 1, 2, 3}, HeadStatus::kBadMarker, 3},         // marker first
      {{0x41, 0, 0, 0, 0}, HeadStatus::kBadMarker, 0},                  // before the length test
      {{0xA0, 0, 0, 0, 0}, HeadStatus::kBadLength, 0},                  // length 0
      {{0xA0, 0xFF, 0xFF, 0xFF, 0xFF}, HeadStatus::kBadLength, -1},     // negative
      {{0xA0, 0x00, 0x00, 0x00, 0x80}, HeadStatus::kBadLength, INT32_MIN},
      {{0xA0, 0x01, 0x00, 0x00, 0x01}, HeadStatus::kTooLong, 0x01000001},  // 16 MiB + 1
      {{0xA0, 0xFF, 0xFF, 0xFF, 0x7F}, HeadStatus::kTooLong, INT32_MAX},   // n + 5 would wrap 32 bits
      {{0xA0, 3, 0, 0, 0, 1, 2}, HeadStatus::kIncomplete, 3},           // 7 of 8 bytes
      {{0xA0, 3, 0, 0, 0, 1, 2, 3}, HeadStatus::kWhole, 3},             // exactly 8
      {{0xA0, 1, 0, 0, 0, 9, 0xA0}, HeadStatus::kWhole, 1},             // more behind it
  };
  for (const HeadCase& c : cases) {
    ByteQueue q = QueueOf(c.queued);
    int32_t n = 0;
    EXPECT_EQ(zelk::net::ReadPackageHead(q, &n), c.status) << "queue of " << c.queued.size();
    // The length is handed out as soon as five bytes are queued, even when the marker is wrong.
    // With fewer bytes there is no length to compare.
    if (c.queued.size() >= 5) {
      EXPECT_EQ(n, c.length);
    }
    EXPECT_EQ(q.size(), c.queued.size()) << "a head test removes nothing";
  }
}

// A null message means the reader stays silent, as it does in all three columns for a head that is
// still short. kWhole has no row, being no failure. Note that receive gives 1 with a message
// except for a length that is not positive, where it gives 0.
TEST(PackageReaders, FailureTable) {
  using zelk::net::kLengthNotPositive;
  using zelk::net::kLengthTooLarge;
  using zelk::net::kQueueError;
  struct Row {
    HeadStatus status;
    zelk::net::ReaderFailure length, decoded, receive;
  };
  const Row rows[] = {
      {HeadStatus::kShort, {0, nullptr}, {0, nullptr}, {0, nullptr}},
      {HeadStatus::kBadMarker, {0, kQueueError}, {0, kQueueError}, {1, kQueueError}},
      {HeadStatus::kBadLength, {0, kLengthNotPositive}, {0, kLengthNotPositive}, {0, kLengthNotPositive}},
      {HeadStatus::kTooLong, {0, kLengthTooLarge}, {0, kLengthTooLarge}, {1, kLengthTooLarge}},
      {HeadStatus::kIncomplete, {0, nullptr}, {0, kQueueError}, {1, kQueueError}},
  };
  for (const Row& r : rows) {
    auto l = zelk::net::ReaderFailureFor(PackageReader::kLength, r.status);
    auto d = zelk::net::ReaderFailureFor(PackageReader::kDecodedLength, r.status);
    auto v = zelk::net::ReaderFailureFor(PackageReader::kReceive, r.status);
    EXPECT_EQ(l.result, r.length.result);
    // For C strings EXPECT_EQ compares addresses, so the table has to return these very constants
    // and not another string with the same text.
    EXPECT_EQ(l.message, r.length.message);
    EXPECT_EQ(d.result, r.decoded.result);
    EXPECT_EQ(d.message, r.decoded.message);
    EXPECT_EQ(v.result, r.receive.result);
    EXPECT_EQ(v.message, r.receive.message);
  }
}

TEST(PackageReaders, TakePayloadRemovesExactlyOnePacket) {
  // Head announcing 3 bytes, its payload, then a second packet of 1 byte.
  ByteQueue q = QueueOf({0xA0, 3, 0, 0, 0, 'a', 'b', 'c', 0xA0, 1, 0, 0, 0, 'z'});
  int32_t n = 0;
  // TakePayload relies on this answer: the head has been checked and n payload bytes are queued
  // behind it.
  ASSERT_EQ(zelk::net::ReadPackageHead(q, &n), HeadStatus::kWhole);
  // The filler shows which bytes get written. The buffer needs n + 1 bytes, as a zero is put
  // behind the payload.
  uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  zelk::net::TakePayload(q, n, out);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{'a', 'b', 'c', 0}));  // n + 1 bytes, the last zero
  // Of the 14 bytes queued, the head and payload of the first packet take 5 + 3 = 8, which leaves
  // the 6 of the second.
  EXPECT_EQ(q.size(), 6u);
  ASSERT_EQ(zelk::net::ReadPackageHead(q, &n), HeadStatus::kWhole);
  EXPECT_EQ(n, 1);
}

// Feeds a stream in the given chunk sizes and returns the bytes kept.
Bytes FeedInChunks(PackageStreamCheck& check, const Bytes& stream, const std::vector<size_t>& chunks) {
  Bytes kept;
  size_t at = 0;
  for (size_t c : chunks) {
    // Chunk sizes may add up to more than the stream; the last one is cut to what is left and
    // later ones become 0.
    size_t n = std::min(c, stream.size() - at);
    size_t keep = check.Feed(stream.data() + at, n);
    EXPECT_LE(keep, n);
    kept.insert(kept.end(), stream.begin() + at, stream.begin() + at + keep);
    // Moves on by what was fed, not by what was kept, so the bytes after a bad head are offered
    // too and must be refused.
    at += n;
  }
  return kept;
}

TEST(StreamCheck, WellFormedStreamPassesWhateverTheSplit) {
  Bytes stream;
  std::mt19937 rng(11);
  for (int i = 0; i < 30; ++i) {
    size_t n = 1 + rng() % 3000;
    uint8_t head[5];
    zelk::net::WritePackageHead(head, static_cast<int32_t>(n));
    stream.insert(stream.end(), head, head + 5);
    for (size_t j = 0; j < n; ++j) stream.push_back(static_cast<uint8_t>(rng()));
  }
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<size_t> chunks;
    for (size_t left = stream.size(); left;) {
      // The first five trials use chunks of 1 to 4 bytes, so no 5-byte head ever arrives in one
      // piece. The others go up to 5000 bytes, where one chunk can hold several packets.
      size_t c = std::min<size_t>(left, 1 + rng() % (trial < 5 ? 4 : 5000));
      chunks.push_back(c);
      left -= c;
    }
    PackageStreamCheck check;
    EXPECT_EQ(FeedInChunks(check, stream, chunks), stream);
    EXPECT_FALSE(check.malformed());
  }
}

struct BadStream {
  Bytes stream;
  HeadStatus status;
  size_t kept;  // bytes before the one that gave it away
};

TEST(StreamCheck, StopsAtTheFirstMalformedHead) {
  // A good packet of 2 bytes (7 on the wire) first, then the bad head.
  const Bytes good = {0xA0, 2, 0, 0, 0, 'h', 'i'};
  // The marker is refused on its own byte, so the 7 good bytes are kept. A bad length is known
  // only at the fifth byte of the head, so the marker and three length bytes have already gone
  // through: 7 + 4 = 11.
  auto after = [&](Bytes bad) {
    Bytes s = good;
    s.insert(s.end(), bad.begin(), bad.end());
    return s;
  };
  const BadStream cases[] = {
      {after({0x55, 1, 0, 0, 0, 'x'}), HeadStatus::kBadMarker, 7},
      {after({0xA0, 0, 0, 0, 0, 0xA0}), HeadStatus::kBadLength, 7 + 4},
      {after({0xA0, 0xFE, 0xFF, 0xFF, 0xFF}), HeadStatus::kBadLength, 7 + 4},
      {after({0xA0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2}), HeadStatus::kTooLong, 7 + 4},
      {{0x00}, HeadStatus::kBadMarker, 0},
  };
  for (const BadStream& c : cases) {
    for (size_t chunk : {size_t(1), size_t(3), c.stream.size()}) {
      PackageStreamCheck check;
      // The extra chunk covers the remainder of the division: 13 bytes in chunks of 3 give 13 / 3
      // + 1 = 5 chunks. The bytes kept must not depend on the split.
      std::vector<size_t> chunks(c.stream.size() / chunk + 1, chunk);
      Bytes kept = FeedInChunks(check, c.stream, chunks);
      EXPECT_TRUE(check.malformed());
      EXPECT_EQ(check.status(), c.status);
      EXPECT_EQ(kept, Bytes(c.stream.begin(), c.stream.begin() + c.kept)) << "chunk " << chunk;
      // A perfectly good packet, refused all the same: after a bad head the check has lost the
      // packet borders and stays malformed.
      const uint8_t more[] = {0xA0, 1, 0, 0, 0, 1};
      EXPECT_EQ(check.Feed(more, sizeof more), 0u) << "nothing after a malformed head";
    }
  }
}

}  // namespace

// ---- The queue's growth, its budget and the read handler's step -------------------

TEST(ByteQueue, GrowthThatCannotBeHadLeavesTheQueueAsItWas) {
  ByteQueue q = QueueOf({1, 2, 3});
  EXPECT_FALSE(q.Reserve(SIZE_MAX));
  // With a 64-bit size_t this is 2 to the power of 62: a capacity that can still be written as a
  // number but not allocated. SIZE_MAX above tests the arithmetic as well.
  EXPECT_FALSE(q.Reserve((SIZE_MAX >> 2) + 1));
  EXPECT_EQ(Contents(q), (Bytes{1, 2, 3}));
  EXPECT_TRUE(q.Reserve(1000));
  EXPECT_EQ(Contents(q), (Bytes{1, 2, 3}));
}

TEST(ByteQueue, HeldBytesCountAgainstTheSharedBudget) {
  // Declared outside the block because the queues give their bytes back in their destructors and
  // so need the budget to outlive them.
  zelk::net::QueueBudget budget(10);
  {
    ByteQueue a, b;
    a.SetBudget(&budget);
    const uint8_t six[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(a.Append(six, 6));
    EXPECT_EQ(budget.used(), 6u);
    EXPECT_TRUE(budget.Fits(4));
    // 6 bytes are used of 10, so 4 more fill it exactly and 5 do not fit.
    EXPECT_FALSE(budget.Fits(5));
    ASSERT_TRUE(b.Append(six, 3));
    b.SetBudget(&budget);  // what it holds moves under the budget
    EXPECT_EQ(budget.used(), 9u);
    a.Discard(2);
    EXPECT_EQ(budget.used(), 7u);
    b.Clear();
    // Discard took 2 of the 9 and Clear the 3 of b; the 4 bytes still in a remain.
    EXPECT_EQ(budget.used(), 4u);
  }
  EXPECT_EQ(budget.used(), 0u) << "a queue gives its bytes back when it goes";
}

TEST(QueueReceived, BytesAreQueuedWholeOrNotAtAll) {
  const Bytes packet = {0xA0, 3, 0, 0, 0, 'a', 'b', 'c'};
  struct Case {
    size_t budget;
    zelk::net::ReceiveOutcome outcome;
    size_t queued;
  };
  const Case cases[] = {
      {100, zelk::net::ReceiveOutcome::kQueued, 8},
      {8, zelk::net::ReceiveOutcome::kQueued, 8},      // exactly the budget
      {7, zelk::net::ReceiveOutcome::kOverBudget, 0},  // one byte over: none of them
  };
  for (const Case& c : cases) {
    // The budget stands before the queue, so it is destroyed after it.
    zelk::net::QueueBudget budget(c.budget);
    ByteQueue q;
    q.SetBudget(&budget);
    zelk::net::PackageStreamCheck check;
    EXPECT_EQ(zelk::net::QueueReceived(q, check, packet.data(), packet.size()), c.outcome) << c.budget;
    EXPECT_EQ(q.size(), c.queued);
    // The check counted only what was queued: the same packet again is
    // still a well-formed stream.
    if (c.outcome == zelk::net::ReceiveOutcome::kOverBudget) {
      zelk::net::QueueBudget room(100);
      // A refused append must not move the check forward. If it had, it would now expect the
      // middle of a stream and take this packet's marker for something else.
      q.SetBudget(&room);
      EXPECT_EQ(zelk::net::QueueReceived(q, check, packet.data(), packet.size()), zelk::net::ReceiveOutcome::kQueued);
      EXPECT_FALSE(check.malformed());
      // room ends with this block but q lives on, so the queue has to let go of the budget first.
      q.SetBudget(nullptr);
    }
  }
}

TEST(QueueReceived, AMalformedHeadIsReportedOnceAndNotQueued) {
  zelk::net::PackageStreamCheck check;
  ByteQueue q;
  const Bytes bytes = {0xA0, 1, 0, 0, 0, 'z', 0x41, 0, 0};
  EXPECT_EQ(zelk::net::QueueReceived(q, check, bytes.data(), bytes.size()), zelk::net::ReceiveOutcome::kMalformed);
  // The six bytes of the good packet in front of the bad marker are queued even though the result
  // is kMalformed, so the caller can still read them.
  EXPECT_EQ(Contents(q), (Bytes{0xA0, 1, 0, 0, 0, 'z'}));
  // The second call feeds bytes to a check that is already malformed. None are taken, and the
  // result is kQueued, so the caller reports the bad stream a single time; kQueued is therefore no
  // proof that bytes were added.
  EXPECT_EQ(zelk::net::QueueReceived(q, check, bytes.data(), bytes.size()), zelk::net::ReceiveOutcome::kQueued);
  EXPECT_EQ(q.size(), 6u) << "nothing after the stream went bad";
}
