// CNet: one TCP endpoint over WinSock (a connection, a listener or an
// accepted connection), its worker, its received-byte queue and its packet
// coder.
#ifndef ZELK_NET_NET_H
#define ZELK_NET_NET_H

#include "ZelkNet.h"

#include <atomic>
#include <map>
#include <vector>

#include "net/net_package.h"

// The five game callbacks and the five coder functions of a connection. Each
// set is written whole under the connection's lock and copied whole by a
// network thread once per event, so no event sees half of a change.
struct NetCallbacks {
  NetEventCallback accept = nullptr, connect = nullptr, read = nullptr, write = nullptr, close = nullptr;
};
struct NetCoder {
  NetPackageDecoderFunc decoder = nullptr;
  NetPackageEncoderFunc encoder = nullptr;
  GetDefaultLengthFunc defaultLength = nullptr;
  GetDecoderLengthFunc decoderLength = nullptr;
  GetEncoderLengthFunc encoderLength = nullptr;
  bool HasEncoder() const { return encoder && encoderLength && defaultLength; }
};

class CNet : public iNet {
 public:
  CNet();
  ~CNet() override;

  long Create(const char* address, long port, long type) override;
  long Connect() override;
  long Listen() override;
  long Accept(iNet* listener) override;
  long Close() override;
  long Send(const char* data, long length) override;
  long Recv(char* buffer, long size) override;
  long GetReceivableSize(unsigned long* count) override;
  NetReceiveQueue* GetReceiveQueue() override { return &m_Queue; }
  long GetClientNumber() override { return 0; }
  NetClientList* GetClientList() override { return nullptr; }
  bool IsClosed() override { return m_bClosed; }
  void SetClosed(bool closed) override { m_bClosed = closed; }
  bool IsConnectFailed() override { return m_bConnectFailed; }
  void SetConnectFailed(bool failed) override { m_bConnectFailed = failed; }
  bool IsConnected() override { return m_bConnected; }
  void SetConnected(bool connected) override { m_bConnected = connected; }
  bool GetUserFlag() override { return m_bUserFlag; }
  void SetUserFlag(bool flag) override { m_bUserFlag = flag; }
  char* GetAddress() override { return m_szAddress; }
  long GetType() override { return m_nType; }
  long GetPort() override { return m_nPort; }
  SOCKET GetSocket() override;
  HANDLE* GetEvents() override { return m_hEvents; }
  HANDLE GetEvent(long index) override;
  void SetAcceptCallback(NetEventCallback f) override { SetCallback(&NetCallbacks::accept, f); }
  void SetConnectCallback(NetEventCallback f) override { SetCallback(&NetCallbacks::connect, f); }
  void SetReadCallback(NetEventCallback f) override { SetCallback(&NetCallbacks::read, f); }
  void SetWriteCallback(NetEventCallback f) override { SetCallback(&NetCallbacks::write, f); }
  void SetCloseCallback(NetEventCallback f) override { SetCallback(&NetCallbacks::close, f); }
  NetEventCallback GetAcceptCallback() override { return Callbacks().accept; }
  NetEventCallback GetConnectCallback() override { return Callbacks().connect; }
  NetEventCallback GetReadCallback() override { return Callbacks().read; }
  NetEventCallback GetWriteCallback() override { return Callbacks().write; }
  NetEventCallback GetCloseCallback() override { return Callbacks().close; }
  void SetNetPackageDecoder(NetPackageDecoderFunc f) override { SetCoderPart(&NetCoder::decoder, f); }
  void SetNetPackageEncoder(NetPackageEncoderFunc f) override { SetCoderPart(&NetCoder::encoder, f); }
  void SetGetDefaultLength(GetDefaultLengthFunc f) override { SetCoderPart(&NetCoder::defaultLength, f); }
  void SetGetDecoderLength(GetDecoderLengthFunc f) override { SetCoderPart(&NetCoder::decoderLength, f); }
  void SetGetEncoderLength(GetEncoderLengthFunc f) override { SetCoderPart(&NetCoder::encoderLength, f); }
  long OnAccept(iNet* net, long error) override;
  long OnConnect(iNet* net, long error) override;
  long OnRead(iNet* net, long error) override;
  long OnWrite(iNet* net, long error) override;
  long OnClose(iNet* net, long error) override;
  long LoadNetPackageCoder(const char* fileName) override;
  long SendPackage(const char* data, long length) override;
  long GetPackageLength(long* length) override;
  long GetDecodedLength() override;
  long ReceivePackage(char* out, int* outLength) override;

  // ---- For the network threads ----
  // The socket's network events since the last query (none when it fails).
  void TakeNetworkEvents(WSANETWORKEVENTS* events);
  // Selects FD_READ, FD_WRITE and FD_CLOSE; false when that fails.
  bool SelectDataEvents();
  bool SelectEvents(long mask);
  // True once this connection is to be dropped (a malformed packet, received
  // bytes it could not hold, or a peer that stopped taking what is sent):
  // its thread then ends it as though the peer had closed.
  bool IsMalformed() { return m_bMalformed; }
  // The callbacks and the coder as one consistent copy each.
  NetCallbacks Callbacks();
  NetCoder Coder();
  // The bytes this connection queues count against a server's budget.
  void SetQueueBudget(zelk::net::QueueBudget* budget);
  // Moves what is still waiting on the socket into the queue after the
  // peer's close, so that the data comes before the close.
  void DrainBeforeClose(iNet* net);
  bool IsListening() { return m_bListening; }
  // Whether a worker started for `generation` should stop now.
  bool WorkerStale(unsigned generation) { return m_bClosed || generation != m_nWorkerGeneration; }
  unsigned WorkerGeneration() { return m_nWorkerGeneration; }
  // Objects alive, for the tests' leak checks.
  static long LiveCount();

 protected:
  // Stops this object's worker and waits for it to end; on the worker's own
  // thread it only tells it to stop (it ends when its callback returns).
  void StopWorker();
  // Starts the worker (Connect and Listen); false when it cannot be.
  bool StartWorker();
  // Hands this object's five coder functions to conn (the library handle
  // stays here); to one of ours as one unit.
  void GiveCoderTo(iNet* conn);

  // The socket for one platform call made without the lock: while it is in
  // use, closing the object only shuts it down (waking a blocked call), and
  // the last user closes it, so a handle is never closed under a call nor
  // reused by another socket meanwhile. `s` is INVALID_SOCKET when the
  // object holds none.
  class SocketUse {
   public:
    explicit SocketUse(CNet* net);
    ~SocketUse();
    SocketUse(const SocketUse&) = delete;
    SocketUse& operator=(const SocketUse&) = delete;
    const SOCKET s;

   private:
    CNet* net_;
  };

 private:
  long SendBytes(const uint8_t* data, int64_t length);
  // A socket or a worker to end before the object is made anew.
  bool HoldsSomething();
  SOCKET TakeSocketUse();
  void EndSocketUse(SOCKET s);
  // Closes the held socket, or only shuts it down while a call uses it.
  void RetireSocket();
  void SetCallback(NetEventCallback NetCallbacks::*which, NetEventCallback f);
  template <typename F>
  void SetCoderPart(F NetCoder::*which, F f);
  // Drops this connection: one error line in the debug log (the first
  // reason only), and the connection's thread closes it.
  void Drop(const char* text);
  // A new stream: no packet half read, no malformed report yet.
  void ResetStream();
  void CloseSocketAndEvents();
  void MakeEvents();
  // A malformed head on this connection: one error line in the log, and the
  // connection's thread closes it.
  void ReportMalformed(zelk::net::HeadStatus status);
  // A queue reader's answer to a failed head test (the log line, and for a
  // malformed head the report above).
  long ReaderFailed(zelk::net::PackageReader reader, zelk::net::HeadStatus status);

  // Packet coder: the plug-in library and its five functions.
  HMODULE m_hCoder = nullptr;
  NetCoder m_Coder;  // under m_FnLock

  long m_nPort = 5555;  // only its low 16 bits reach the socket
  long m_nType = 1;     // SOCK_STREAM
  char m_szAddress[32] = "NULL";
  std::atomic<bool> m_bClosed{true};
  std::atomic<bool> m_bConnectFailed{false};
  std::atomic<bool> m_bConnected{false};
  std::atomic<bool> m_bUserFlag{false};
  SOCKET m_Socket = INVALID_SOCKET;
  HANDLE m_hThread = nullptr;
  HANDLE m_hEvents[2] = {nullptr, nullptr};  // network event, stop event
  sockaddr_in m_PeerAddress = {};
  NetReceiveQueue m_Queue;
  NetCallbacks m_Callbacks;  // under m_FnLock
  CRITICAL_SECTION m_FnLock;

  // Guards the socket and event handles and the worker's handles against a
  // Close on another thread. Recursive; never held while a callback of the
  // game runs, a box is shown, a thread is waited for or a platform call
  // may block.
  CRITICAL_SECTION m_IoLock;
  // Keeps receives and the stream check in arrival order (the receives are
  // on a socket with data waiting, so they do not block).
  CRITICAL_SECTION m_ReadLock;
  // Calls using each socket now (SocketUse), and the sockets closed while in
  // use, which their last user closes; under m_IoLock.
  std::map<SOCKET, int> m_SocketUsers;
  std::vector<SOCKET> m_RetiredSockets;
  zelk::net::PackageStreamCheck m_StreamCheck;
  std::atomic<bool> m_bMalformed{false};
  std::atomic<bool> m_bMalformedReported{false};
  std::atomic<bool> m_bListening{false};
  DWORD m_dwThreadId = 0;
  HANDLE m_hRetiredThread = nullptr;  // a worker told to stop on its own thread
  DWORD m_dwRetiredThreadId = 0;
  // Libraries of earlier loads: connections may still hold their functions.
  std::vector<HMODULE> m_OlderCoders;
  std::atomic<unsigned> m_nWorkerGeneration{0};
};

template <typename F>
void CNet::SetCoderPart(F NetCoder::*which, F f) {
  EnterCriticalSection(&m_FnLock);
  m_Coder.*which = f;
  LeaveCriticalSection(&m_FnLock);
}

#endif
