// CNet: one TCP endpoint over WinSock (a connection, a listener or an
// accepted connection), its worker, its received-byte queue and its packet
// coder.
#ifndef ZELK_NET_NET_H
#define ZELK_NET_NET_H

#include "ZelkNet.h"

#include <atomic>
#include <vector>

#include "net/net_package.h"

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
  SOCKET GetSocket() override { return m_Socket; }
  HANDLE* GetEvents() override { return m_hEvents; }
  HANDLE GetEvent(long index) override;
  void SetAcceptCallback(NetEventCallback callback) override { m_pOnAccept = callback; }
  void SetConnectCallback(NetEventCallback callback) override { m_pOnConnect = callback; }
  void SetReadCallback(NetEventCallback callback) override { m_pOnRead = callback; }
  void SetWriteCallback(NetEventCallback callback) override { m_pOnWrite = callback; }
  void SetCloseCallback(NetEventCallback callback) override { m_pOnClose = callback; }
  NetEventCallback GetAcceptCallback() override { return m_pOnAccept; }
  NetEventCallback GetConnectCallback() override { return m_pOnConnect; }
  NetEventCallback GetReadCallback() override { return m_pOnRead; }
  NetEventCallback GetWriteCallback() override { return m_pOnWrite; }
  NetEventCallback GetCloseCallback() override { return m_pOnClose; }
  void SetNetPackageDecoder(NetPackageDecoderFunc f) override { m_pDecoder = f; }
  void SetNetPackageEncoder(NetPackageEncoderFunc f) override { m_pEncoder = f; }
  void SetGetDefaultLength(GetDefaultLengthFunc f) override { m_pDefaultLength = f; }
  void SetGetDecoderLength(GetDecoderLengthFunc f) override { m_pDecoderLength = f; }
  void SetGetEncoderLength(GetEncoderLengthFunc f) override { m_pEncoderLength = f; }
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
  // True once a malformed packet was seen on this connection: its thread
  // then ends it as though the peer had closed.
  bool IsMalformed() { return m_bMalformed; }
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
  // Hands this object's five coder functions to conn through its setters
  // (the library handle stays here).
  void GiveCoderTo(iNet* conn);

 private:
  long SendBytes(const uint8_t* data, int64_t length);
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
  NetPackageDecoderFunc m_pDecoder = nullptr;
  NetPackageEncoderFunc m_pEncoder = nullptr;
  GetDefaultLengthFunc m_pDefaultLength = nullptr;
  GetDecoderLengthFunc m_pDecoderLength = nullptr;
  GetEncoderLengthFunc m_pEncoderLength = nullptr;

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
  NetEventCallback m_pOnAccept = nullptr;
  NetEventCallback m_pOnConnect = nullptr;
  NetEventCallback m_pOnRead = nullptr;
  NetEventCallback m_pOnWrite = nullptr;
  NetEventCallback m_pOnClose = nullptr;

  // Guards the socket and event handles and the worker's handles against a
  // Close on another thread, and keeps receives and the stream check in
  // arrival order. Recursive; never held while a callback of the game runs,
  // a box is shown or a thread is waited for.
  CRITICAL_SECTION m_IoLock;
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

#endif
