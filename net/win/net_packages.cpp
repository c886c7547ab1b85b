// CNet's packet operations: the read handler that fills the queue, sending
// one packet, the three queue readers and the packet-coder plug-in.
#include <string.h>

#include <vector>

#include "ZelkCore.h"
#include "net/win/guarded_call.h"
#include "net/win/lock.h"
#include "net/win/net.h"
#include "net/net_texts.h"
#include "net/win/socket_report.h"

using zelk::net::HeadStatus;
using zelk::net::Hold;
using zelk::net::PackageReader;
namespace texts = zelk::net;

static_assert(NET_PACKAGE_MAX_LENGTH == zelk::net::kMaxPackageLength, "one packet limit");
static_assert(sizeof(tagNetPackageHead) == zelk::net::kPackageHeadSize, "the head is five bytes");

namespace {

char* Text(const char* s) { return const_cast<char*>(s); }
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
bool CallCoder(CoderCall& call) { return zelk::net::CallGuarded(&CoderCall::Run, &call); }

}  // namespace

long CNet::OnRead(iNet* net, long error) {
  unsigned long count = 0;
  GetReceivableSize(&count);
  if (static_cast<long>(count) <= 0) return 0;

  std::vector<uint8_t> bytes(count);
  const bool wasOpen = !m_bClosed;
  int got = SOCKET_ERROR, failure = 0;
  HeadStatus newlyBad = HeadStatus::kWhole;
  {
    Hold hold(m_IoLock);
    if (m_Socket == INVALID_SOCKET) {
      failure = WSAENOTSOCK;
    } else {
      got = recv(m_Socket, reinterpret_cast<char*>(bytes.data()), static_cast<int>(count), 0);
      if (got == SOCKET_ERROR) failure = WSAGetLastError();
    }
    if (got > 0) {
      // Only the bytes received, and of those only a well-formed stream.
      const bool wasBad = m_StreamCheck.malformed();
      size_t keep = m_StreamCheck.Feed(bytes.data(), static_cast<size_t>(got));
      m_Queue.Append(bytes.data(), static_cast<unsigned long>(keep));
      if (!wasBad && m_StreamCheck.malformed()) newlyBad = m_StreamCheck.status();
    }
  }
  if (got == SOCKET_ERROR && failure != WSAEWOULDBLOCK)
    zelk::net::ReportSocketFailure(texts::kRecvError, failure, wasOpen && m_bClosed);
  if (newlyBad != HeadStatus::kWhole) ReportMalformed(newlyBad);
  return m_pOnRead ? m_pOnRead(net, error) : 0;
}

void CNet::ReportMalformed(HeadStatus status) {
  m_bMalformed = true;
  if (!m_bMalformedReported.exchange(true)) ErrorMessage(Text("%s"), zelk::net::MalformedText(status));
  // Wakes a worker waiting on this connection, so that it ends it now.
  Hold hold(m_IoLock);
  if (m_hEvents[0]) SetEvent(m_hEvents[0]);
}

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
  long size = 0;
  if (m_pDecoderLength) size = m_pDecoderLength(reinterpret_cast<const char*>(copy.data()), n);
  if (size == 0 && m_pDefaultLength) size = m_pDefaultLength();
  // Without a decoder the payload is handed over as it came.
  if (size == 0 && !m_pDecoder) size = n;
  return size;
}

long CNet::ReceivePackage(char* out, int* outLength) {
  int32_t n = 0;
  HeadStatus s;
  std::vector<uint8_t> copy;
  long result = 0;
  {
    QueueHold hold(m_Queue);
    zelk::net::ByteQueue& queue = m_Queue.Bytes();
    s = zelk::net::ReadPackageHead(queue, &n);
    if (s == HeadStatus::kWhole) {
      if (m_pDecoder) {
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
  if (m_pDecoder) {
    CoderCall call = {m_pDecoder, reinterpret_cast<const char*>(copy.data()), n, out, outLength, 0};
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
  const bool hasEncoder = m_pEncoder && m_pEncoderLength && m_pDefaultLength;
  std::vector<uint8_t> packet;
  int64_t n = length;
  if (hasEncoder) {
    int64_t room = m_pEncoderLength(data, length);
    if (room == 0) room = m_pDefaultLength();
    if (room <= 0 || room > zelk::net::kMaxPackageLength) {
      Fatal(texts::kEncoderResult);
      return -1;
    }
    packet.assign(static_cast<size_t>(room) + 6, 0);
    int cell = static_cast<int>(room);
    CoderCall call = {m_pEncoder, data, static_cast<int>(length),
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
  conn->SetNetPackageDecoder(m_pDecoder);
  conn->SetNetPackageEncoder(m_pEncoder);
  conn->SetGetDefaultLength(m_pDefaultLength);
  conn->SetGetDecoderLength(m_pDecoderLength);
  conn->SetGetEncoderLength(m_pEncoderLength);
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
  // In this order; at the first missing export the later ones keep their values.
  const bool complete = Look(module, "NetPackageDecoder", texts::kCoderNoDecoder, m_pDecoder) &&
                        Look(module, "NetPackageEncoder", texts::kCoderNoEncoder, m_pEncoder) &&
                        Look(module, "GetDefaultLength", texts::kCoderNoDefaultLength, m_pDefaultLength) &&
                        Look(module, "GetDecoderLength", texts::kCoderNoDecoderLength, m_pDecoderLength) &&
                        Look(module, "GetEncoderLength", texts::kCoderNoEncoderLength, m_pEncoderLength);
  return complete ? 0 : 1;
}
