// CNet's packet operations: the read handler that fills the queue, sending
// one packet, the three queue readers and the packet-coder plug-in.
#include <string.h>

#include <memory>
#include <vector>

#include "ZelkCore.h"
#include "core/fallible_alloc.h"
#include "core/library_text.h"
#include "core/win/guarded_call.h"
#include "net/win/lock.h"
#include "net/win/net.h"
#include "net/net_texts.h"
#include "net/win/socket_report.h"

using zelk::Text;
using zelk::net::HeadStatus;
using zelk::net::Hold;
using zelk::net::PackageReader;
namespace texts = zelk::net;

static_assert(NET_PACKAGE_MAX_LENGTH == zelk::net::kMaxPackageLength, "one packet limit");
static_assert(sizeof(tagNetPackageHead) == zelk::net::kPackageHeadSize, "the head is five bytes");

namespace {

void Fatal(const char* text) { Failed(Text("%s"), text); }

// The queue's lock for one scope.
class QueueHold {
 public:
  explicit QueueHold(NetReceiveQueue& q) : q_(q) { q_.Lock(); }
  ~QueueHold() { q_.Unlock(); }

 private:
  NetReceiveQueue& q_;
};

// Stores the plug-in's export in slot; reports it when it is missing.
template <typename F>
bool Look(HMODULE module, const char* name, const char* missing, F& slot) {
  slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  if (!slot) Fatal(missing);
  return slot != nullptr;
}

struct CoderCall {
  int (*fn)(const char*, int, char*, int*);
  const char* data;
  int length;
  char* out;
  int* outLength;
  int result;
  static void Run(void* p) {
    CoderCall* c = static_cast<CoderCall*>(p);
    c->result = c->fn(c->data, c->length, c->out, c->outLength);
  }
};

// Calls an encoder or decoder: false when it did not return.
bool CallCoder(CoderCall& call) { return zelk::CallGuarded(&CoderCall::Run, &call); }

}  // namespace

long CNet::OnRead(iNet* net, long error) {
  unsigned long count = 0;
  GetReceivableSize(&count);
  if (static_cast<long>(count) <= 0) return 0;

  const bool wasOpen = !m_bClosed;
  int got = SOCKET_ERROR, failure = 0;
  HeadStatus newlyBad = HeadStatus::kWhole;
  const char* drop = nullptr;
  {
    Hold order(m_ReadLock);
    std::unique_ptr<uint8_t[]> bytes(zelk::TryNewArray<uint8_t>(count));
    if (!bytes) {
      drop = texts::kQueueOutOfMemory;
    } else {
      SocketUse use(this);
      if (use.s == INVALID_SOCKET) {
        failure = WSAENOTSOCK;
      } else {
        // Data is waiting (counted above), so this does not block.
        got = recv(use.s, reinterpret_cast<char*>(bytes.get()), static_cast<int>(count), 0);
        if (got == SOCKET_ERROR) failure = WSAGetLastError();
      }
    }
    // A connection being dropped queues nothing more.
    if (got > 0 && !m_bMalformed) {
      // Queued whole or not at all: a connection that cannot hold them is
      // dropped with nothing of them half-queued.
      QueueHold hold(m_Queue);
      switch (zelk::net::QueueReceived(m_Queue.Bytes(), m_StreamCheck, bytes.get(), static_cast<size_t>(got))) {
        case zelk::net::ReceiveOutcome::kQueued: break;
        case zelk::net::ReceiveOutcome::kMalformed: newlyBad = m_StreamCheck.status(); break;
        case zelk::net::ReceiveOutcome::kOverBudget: drop = texts::kServerBudgetExceeded; break;
        case zelk::net::ReceiveOutcome::kNoMemory: drop = texts::kQueueOutOfMemory; break;
      }
    }
  }
  if (drop) {
    Drop(drop);
    return 0;
  }
  if (got == SOCKET_ERROR && failure != WSAEWOULDBLOCK)
    zelk::net::ReportSocketFailure(texts::kRecvError, failure, wasOpen && m_bClosed);
  if (newlyBad != HeadStatus::kWhole) ReportMalformed(newlyBad);
  NetEventCallback read = Callbacks().read;
  return read ? read(net, error) : 0;
}

void CNet::ReportMalformed(HeadStatus status) { Drop(zelk::net::MalformedText(status)); }

long CNet::ReaderFailed(PackageReader reader, HeadStatus status) {
  zelk::net::ReaderFailure f = zelk::net::ReaderFailureFor(reader, status);
  if (zelk::net::IsMalformed(status))
    ReportMalformed(status);
  else if (f.message)
    ErrorMessage(Text("%s"), f.message);
  return f.result;
}

long CNet::GetPackageLength(long* length) {
  int32_t n = 0;
  HeadStatus s;
  {
    QueueHold hold(m_Queue);
    s = zelk::net::ReadPackageHead(m_Queue.Bytes(), &n);
  }
  if (s != HeadStatus::kWhole) return ReaderFailed(PackageReader::kLength, s);
  if (length) *length = n;
  return 1;
}

long CNet::GetDecodedLength() {
  int32_t n = 0;
  HeadStatus s;
  std::vector<uint8_t> copy;
  {
    QueueHold hold(m_Queue);
    s = zelk::net::ReadPackageHead(m_Queue.Bytes(), &n);
    if (s == HeadStatus::kWhole) {
      copy.assign(static_cast<size_t>(n) + 1, 0);
      m_Queue.Bytes().Copy(zelk::net::kPackageHeadSize, copy.data(), static_cast<size_t>(n));
    }
  }
  if (s != HeadStatus::kWhole) return ReaderFailed(PackageReader::kDecodedLength, s);
  const NetCoder coder = Coder();
  long size = 0;
  if (coder.decoderLength) size = coder.decoderLength(reinterpret_cast<const char*>(copy.data()), n);
  if (size == 0 && coder.defaultLength) size = coder.defaultLength();
  // Without a decoder the payload is handed over as it came.
  if (size == 0 && !coder.decoder) size = n;
  return size;
}

long CNet::ReceivePackage(char* out, int* outLength) {
  int32_t n = 0;
  HeadStatus s;
  std::vector<uint8_t> copy;
  long result = 0;
  const NetCoder coder = Coder();
  {
    QueueHold hold(m_Queue);
    zelk::net::ByteQueue& queue = m_Queue.Bytes();
    s = zelk::net::ReadPackageHead(queue, &n);
    if (s == HeadStatus::kWhole) {
      if (coder.decoder) {
        copy.resize(static_cast<size_t>(n) + 1);
        zelk::net::TakePayload(queue, n, copy.data());
      } else if (out && outLength && *outLength >= n) {
        queue.Copy(zelk::net::kPackageHeadSize, reinterpret_cast<uint8_t*>(out), static_cast<size_t>(n));
        queue.Discard(zelk::net::kPackageHeadSize + static_cast<size_t>(n));
        *outLength = n;
      } else {
        // No room for it: it stays, and the game learns the size it needs.
        if (outLength) *outLength = n;
        result = 1;
      }
    }
  }
  if (s != HeadStatus::kWhole) return ReaderFailed(PackageReader::kReceive, s);
  if (coder.decoder) {
    CoderCall call = {coder.decoder, reinterpret_cast<const char*>(copy.data()), n, out, outLength, 0};
    if (!CallCoder(call))
      Fatal(texts::kDecoderFault);
    else if (call.result != 0)
      Fatal(texts::kDecoderResult);
  }
  return result;
}

long CNet::SendPackage(const char* data, long length) {
  // Nothing to send, or more than any receiver takes: a head of length 0 or
  // less would block every receiver's queue.
  if (length <= 0 || length > zelk::net::kMaxPackageLength || !data) return -1;
  const NetCoder coder = Coder();
  std::vector<uint8_t> packet;
  int64_t n = length;
  if (coder.HasEncoder()) {
    int64_t room = coder.encoderLength(data, length);
    if (room == 0) room = coder.defaultLength();
    if (room <= 0 || room > zelk::net::kMaxPackageLength) {
      Fatal(texts::kEncoderResult);
      return -1;
    }
    packet.assign(static_cast<size_t>(room) + 6, 0);
    int cell = static_cast<int>(room);
    CoderCall call = {coder.encoder, data, static_cast<int>(length),
                      reinterpret_cast<char*>(packet.data() + zelk::net::kPackageHeadSize), &cell, 0};
    const bool returned = CallCoder(call);
    if (!returned)
      Fatal(texts::kEncoderFault);
    else if (call.result != 0)
      Fatal(texts::kEncoderResult);
    n = cell;
    // Never past the buffer, and never a head that receivers must reject.
    if (n <= 0 || n > room + 1 || n > zelk::net::kMaxPackageLength) {
      if (returned && call.result == 0) Fatal(texts::kEncoderResult);
      return -1;
    }
  } else {
    packet.assign(static_cast<size_t>(n) + 6, 0);
    memcpy(packet.data() + zelk::net::kPackageHeadSize, data, static_cast<size_t>(n));
  }
  zelk::net::WritePackageHead(packet.data(), static_cast<int32_t>(n));
  return Send(reinterpret_cast<const char*>(packet.data()), static_cast<long>(n + 5));
}

void CNet::GiveCoderTo(iNet* conn) {
  const NetCoder coder = Coder();
  if (CNet* ours = dynamic_cast<CNet*>(conn)) {
    Hold hold(ours->m_FnLock);
    ours->m_Coder = coder;
    return;
  }
  conn->SetNetPackageDecoder(coder.decoder);
  conn->SetNetPackageEncoder(coder.encoder);
  conn->SetGetDefaultLength(coder.defaultLength);
  conn->SetGetDecoderLength(coder.decoderLength);
  conn->SetGetEncoderLength(coder.encoderLength);
}

long CNet::LoadNetPackageCoder(const char* fileName) {
  HMODULE module = LoadLibraryA(fileName);
  // The earlier library stays loaded: functions taken from it may still be
  // in use (by connections a server gave them to). The same one loaded
  // again keeps a single reference.
  if (m_hCoder && m_hCoder == module) {
    FreeLibrary(module);
  } else if (m_hCoder) {
    m_OlderCoders.push_back(m_hCoder);
  }
  m_hCoder = module;
  if (!module) {
    Fatal(texts::kCoderLoadFailed);
    return 1;
  }
  // In this order; at the first missing export the later ones keep their
  // values. Looked up into a copy and published as one set.
  NetCoder coder = Coder();
  const bool complete = Look(module, "NetPackageDecoder", texts::kCoderNoDecoder, coder.decoder) &&
                        Look(module, "NetPackageEncoder", texts::kCoderNoEncoder, coder.encoder) &&
                        Look(module, "GetDefaultLength", texts::kCoderNoDefaultLength, coder.defaultLength) &&
                        Look(module, "GetDecoderLength", texts::kCoderNoDecoderLength, coder.decoderLength) &&
                        Look(module, "GetEncoderLength", texts::kCoderNoEncoderLength, coder.encoderLength);
  {
    Hold hold(m_FnLock);
    m_Coder = coder;
  }
  return complete ? 0 : 1;
}
