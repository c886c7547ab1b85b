// CNet: socket operations, the worker's start and stop, and the event
// handlers. The packet operations are in net_packages.cpp.
#include "net/win/net.h"

#include <string.h>

#include "ZelkCore.h"
#include "core/library_text.h"
#include "net/win/lock.h"
#include "net/net_texts.h"
#include "net/win/net_threads.h"
#include "net/win/socket_report.h"

using zelk::Text;
using zelk::net::Hold;
namespace texts = zelk::net;

namespace {
std::atomic<long> g_nLiveNets{0};
}  // namespace

long CNet::LiveCount() { return g_nLiveNets; }

CNet::CNet() {
  InitializeCriticalSection(&m_IoLock);
  InitializeCriticalSection(&m_ReadLock);
  InitializeCriticalSection(&m_FnLock);
  MakeEvents();
  ++g_nLiveNets;
}

CNet::~CNet() {
  m_bClosed = true;
  StopWorker();
  if (m_hCoder) FreeLibrary(m_hCoder);
  for (HMODULE h : m_OlderCoders) FreeLibrary(h);
  CloseSocketAndEvents();
  // Nothing can use a socket of an object being destroyed any more.
  for (SOCKET s : m_RetiredSockets) closesocket(s);
  DeleteCriticalSection(&m_FnLock);
  DeleteCriticalSection(&m_ReadLock);
  DeleteCriticalSection(&m_IoLock);
  --g_nLiveNets;
}

CNet::SocketUse::SocketUse(CNet* net) : s(net->TakeSocketUse()), net_(net) {}
CNet::SocketUse::~SocketUse() { net_->EndSocketUse(s); }

SOCKET CNet::TakeSocketUse() {
  Hold hold(m_IoLock);
  if (m_Socket != INVALID_SOCKET) ++m_SocketUsers[m_Socket];
  return m_Socket;
}

void CNet::EndSocketUse(SOCKET s) {
  if (s == INVALID_SOCKET) return;
  Hold hold(m_IoLock);
  auto user = m_SocketUsers.find(s);
  if (user == m_SocketUsers.end() || --user->second > 0) return;
  m_SocketUsers.erase(user);
  for (size_t i = 0; i < m_RetiredSockets.size(); ++i) {
    if (m_RetiredSockets[i] != s) continue;
    closesocket(s);
    m_RetiredSockets.erase(m_RetiredSockets.begin() + i);
    break;
  }
}

void CNet::RetireSocket() {
  Hold hold(m_IoLock);
  if (m_Socket == INVALID_SOCKET) return;
  if (m_SocketUsers.count(m_Socket)) {
    // A call on another thread uses it: wake that call; it closes the socket.
    shutdown(m_Socket, SD_BOTH);
    m_RetiredSockets.push_back(m_Socket);
  } else {
    closesocket(m_Socket);
  }
  m_Socket = INVALID_SOCKET;
}

SOCKET CNet::GetSocket() {
  Hold hold(m_IoLock);
  return m_Socket;
}

NetCallbacks CNet::Callbacks() {
  Hold hold(m_FnLock);
  return m_Callbacks;
}

NetCoder CNet::Coder() {
  Hold hold(m_FnLock);
  return m_Coder;
}

void CNet::SetCallback(NetEventCallback NetCallbacks::*which, NetEventCallback f) {
  Hold hold(m_FnLock);
  m_Callbacks.*which = f;
}

void CNet::SetQueueBudget(zelk::net::QueueBudget* budget) {
  m_Queue.Lock();
  m_Queue.Bytes().SetBudget(budget);
  m_Queue.Unlock();
}

void CNet::Drop(const char* text) {
  m_bMalformed = true;
  if (!m_bMalformedReported.exchange(true)) ErrorMessage(Text("%s"), text);
  // Wakes a worker waiting on this connection, so that it ends it now.
  Hold hold(m_IoLock);
  if (m_hEvents[0]) SetEvent(m_hEvents[0]);
}

void CNet::MakeEvents() {
  Hold hold(m_IoLock);
  m_hEvents[0] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  m_hEvents[1] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

void CNet::CloseSocketAndEvents() {
  Hold hold(m_IoLock);
  for (HANDLE& h : m_hEvents) {
    if (h) CloseHandle(h);
    h = nullptr;
  }
  RetireSocket();
}

bool CNet::StartWorker() {
  StopWorker();  // one worker per object: an earlier one ends first
  Hold hold(m_IoLock);
  ++m_nWorkerGeneration;
  DWORD id = 0;
  m_hThread = CreateThread(nullptr, 0, NetThreadProc, static_cast<iNet*>(this), 0, &id);
  m_dwThreadId = m_hThread ? id : 0;
  return m_hThread != nullptr;
}

void CNet::StopWorker() {
  const DWORD self = GetCurrentThreadId();
  HANDLE join[2] = {nullptr, nullptr};
  {
    // The bookkeeping is locked, the waits are not: a worker closing its own
    // object at the same moment must get through.
    Hold hold(m_IoLock);
    ++m_nWorkerGeneration;  // a worker that is between steps sees this
    if (m_hRetiredThread && m_dwRetiredThreadId != self) {
      join[0] = m_hRetiredThread;
      m_hRetiredThread = nullptr;
    }
    if (m_hThread && m_dwThreadId == self) {
      // Called from one of its own callbacks: the worker ends when it returns.
      if (m_hRetiredThread) CloseHandle(m_hRetiredThread);
      m_hRetiredThread = m_hThread;
      m_dwRetiredThreadId = self;
    } else if (m_hThread) {
      join[1] = m_hThread;
      if (m_hEvents[1]) SetEvent(m_hEvents[1]);  // wakes it from its wait
    }
    m_hThread = nullptr;
    m_dwThreadId = 0;
  }
  for (HANDLE h : join) {
    if (!h) continue;
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
  }
  if (join[1]) {
    Hold hold(m_IoLock);
    if (m_hEvents[1]) ResetEvent(m_hEvents[1]);
  }
}

long CNet::Create(const char* address, long port, long type) {
  // A socket or worker still held from before is ended, not leaked.
  if (HoldsSomething()) Close();
  m_bClosed = true;
  m_bConnectFailed = false;
  m_bConnected = false;
  m_bUserFlag = false;
  m_bListening = false;
  // Longer texts are cut to the field's 31 characters.
  strncpy(m_szAddress, address ? address : "", sizeof m_szAddress - 1);
  m_szAddress[sizeof m_szAddress - 1] = '\0';
  m_nPort = port;
  m_nType = type;
  ResetStream();

  SOCKET s = socket(AF_INET, type, 0);
  {
    Hold hold(m_IoLock);
    m_Socket = s;
  }
  if (s == INVALID_SOCKET) {
    LastError();
    Failed(Text("%s"), texts::kCreateError);
    return 4;
  }
  m_bClosed = false;
  return 0;
}

bool CNet::HoldsSomething() {
  Hold hold(m_IoLock);
  return m_Socket != INVALID_SOCKET || m_hThread;
}

void CNet::ResetStream() {
  Hold hold(m_ReadLock);
  m_StreamCheck.Reset();
  m_bMalformed = false;
  m_bMalformedReported = false;
}

namespace {

// A step of Connect or Listen that failed: the thread's last error, then the
// fatal box.
long StepFailed(const char* text, long result) {
  LastError();
  Failed(Text("%s"), text);
  return result;
}

bool BindAny(SOCKET s, long port) {
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<u_short>(port & 0xFFFF));
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  return bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != SOCKET_ERROR;
}

}  // namespace

long CNet::Connect() {
  if (GetSocket() == INVALID_SOCKET) return -1;
  if (!StartWorker()) return StepFailed(texts::kThreadError, 5);
  SocketUse use(this);
  if (!BindAny(use.s, 0)) return StepFailed(texts::kBindError, 6);
  if (!SelectEvents(FD_CONNECT | FD_CLOSE)) return StepFailed(texts::kEventSelectError, 7);

  sockaddr_in target = {};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<u_short>(m_nPort & 0xFFFF));
  target.sin_addr.s_addr = inet_addr(m_szAddress);
  if (target.sin_addr.s_addr == INADDR_NONE) {
    hostent* host = gethostbyname(m_szAddress);
    if (!host || host->h_length != 4 || !host->h_addr_list[0]) {
      Failed(Text("%s"), texts::kUnresolved);
      return 1;
    }
    memcpy(&target.sin_addr, host->h_addr_list[0], 4);
  }
  // Non-blocking: the outcome reaches the worker as FD_CONNECT.
  connect(use.s, reinterpret_cast<sockaddr*>(&target), sizeof target);
  return 0;
}

long CNet::Listen() {
  if (GetSocket() == INVALID_SOCKET) return -1;
  if (!StartWorker()) return StepFailed(texts::kThreadError, 5);
  SocketUse use(this);
  if (!BindAny(use.s, m_nPort)) return StepFailed(texts::kBindError, 6);
  if (!SelectEvents(FD_ACCEPT | FD_CLOSE)) return StepFailed(texts::kEventSelectError, 7);
  if (listen(use.s, SOMAXCONN) == SOCKET_ERROR) return StepFailed(texts::kListenError, 8);
  m_bListening = true;
  return 0;
}

long CNet::Accept(iNet* listener) {
  if (HoldsSomething()) Close();
  m_bClosed = false;
  ResetStream();
  int length = sizeof m_PeerAddress;
  SOCKET s = INVALID_SOCKET;
  int error = 0;
  if (CNet* ours = dynamic_cast<CNet*>(listener)) {
    SocketUse from(ours);  // the listener may be closed on another thread meanwhile
    s = accept(from.s, reinterpret_cast<sockaddr*>(&m_PeerAddress), &length);
  } else {
    s = accept(listener->GetSocket(), reinterpret_cast<sockaddr*>(&m_PeerAddress), &length);
  }
  if (s == INVALID_SOCKET) error = WSAGetLastError();
  {
    Hold hold(m_IoLock);
    m_Socket = s;
  }
  if (s == INVALID_SOCKET) {
    zelk::net::ReportSocketFailure(texts::kAcceptError, error, false);
    return 1;
  }
  sockaddr_in peer = {};
  int peerLength = sizeof peer;
  if (getpeername(s, reinterpret_cast<sockaddr*>(&peer), &peerLength) != SOCKET_ERROR) {
    m_nPort = ntohs(peer.sin_port);
    // inet_ntoa's buffer is the platform's: copied at once.
    strncpy(m_szAddress, inet_ntoa(peer.sin_addr), sizeof m_szAddress - 1);
    m_szAddress[sizeof m_szAddress - 1] = '\0';
  }
  if (!SelectDataEvents()) return StepFailed(texts::kEventSelectError, 7);
  return 0;
}

long CNet::Close() {
  m_bClosed = true;
  StopWorker();
  {
    Hold hold(m_IoLock);  // one step, so a Close on another thread never sees no events
    CloseSocketAndEvents();
    MakeEvents();
  }
  m_bListening = false;
  return 0;
}

bool CNet::SelectEvents(long mask) {
  Hold hold(m_IoLock);
  return WSAEventSelect(m_Socket, m_hEvents[0], mask) != SOCKET_ERROR;
}

bool CNet::SelectDataEvents() { return SelectEvents(FD_READ | FD_WRITE | FD_CLOSE); }

long CNet::Send(const char* data, long length) {
  if (GetSocket() == INVALID_SOCKET) return -1;
  if (length < 0 || (length > 0 && !data)) {
    WSASetLastError(WSAEFAULT);
    zelk::net::ReportSocketFailure(texts::kSendError, WSAEFAULT, false);
    return 10;
  }
  return SendBytes(reinterpret_cast<const uint8_t*>(data), length);
}

long CNet::SendBytes(const uint8_t* data, int64_t length) {
  const bool wasOpen = !m_bClosed;
  SocketUse use(this);  // no lock across the sends and waits
  const SOCKET s = use.s;
  DWORD progress = GetTickCount();
  while (length > 0) {
    int chunk = length > 0x40000000 ? 0x40000000 : static_cast<int>(length);
    int sent = SOCKET_ERROR;
    int error = WSAENOTSOCK;
    if (s != INVALID_SOCKET) {
      sent = send(s, reinterpret_cast<const char*>(data), chunk, 0);
      if (sent == SOCKET_ERROR) error = WSAGetLastError();
    }
    if (sent > 0) {
      data += sent;
      length -= sent;
      progress = GetTickCount();
      continue;
    }
    const bool closedMeanwhile = wasOpen && m_bClosed;
    if ((error == WSAEWOULDBLOCK || error == WSAENOBUFS) && !closedMeanwhile) {
      // The socket is full: wait until it takes more, so the packet goes
      // whole; but a peer that takes nothing for this long is dropped, so
      // that it cannot hold up the thread that sends (and every connection
      // that thread serves). A connection already being dropped waits no more.
      if (m_bMalformed) return 10;
      if (GetTickCount() - progress >= static_cast<DWORD>(NET_SEND_TIMEOUT_MS)) {
        Drop(texts::kSendTimedOut);
        return 10;
      }
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(s, &writable);
      timeval wait = {0, 20000};
      if (select(0, nullptr, &writable, nullptr, &wait) == SOCKET_ERROR) Sleep(1);
      continue;
    }
    zelk::net::ReportSocketFailure(texts::kSendError, error, closedMeanwhile);
    return 10;
  }
  OutputDebugMessage(Text(texts::kSendTrace));
  return 0;
}

long CNet::Recv(char* buffer, long size) {
  const bool wasOpen = !m_bClosed;
  int got, error = 0;
  {
    // A socket that was only created blocks in its receive: no lock is held
    // meanwhile, and a Close on another thread wakes it.
    SocketUse use(this);
    if (use.s == INVALID_SOCKET) return -1;
    got = recv(use.s, buffer, size, 0);
    if (got == SOCKET_ERROR) error = WSAGetLastError();
  }
  if (got == SOCKET_ERROR) {
    zelk::net::ReportSocketFailure(texts::kRecvError, error, wasOpen && m_bClosed);
    return 11;
  }
  return 0;
}

long CNet::GetReceivableSize(unsigned long* count) {
  const bool wasOpen = !m_bClosed;
  u_long n = 0;
  int result, error = 0;
  {
    Hold hold(m_IoLock);
    result = ioctlsocket(m_Socket, FIONREAD, &n);
    if (result == SOCKET_ERROR) error = WSAGetLastError();
  }
  if (result == SOCKET_ERROR) {
    zelk::net::ReportSocketFailure(texts::kIoctlError, error, wasOpen && m_bClosed);
    return 1;
  }
  if (count) *count = n;
  return 0;
}

HANDLE CNet::GetEvent(long index) { return index == 0 || index == 1 ? m_hEvents[index] : nullptr; }

void CNet::TakeNetworkEvents(WSANETWORKEVENTS* events) {
  memset(events, 0, sizeof *events);
  Hold hold(m_IoLock);
  if (m_Socket == INVALID_SOCKET) return;
  if (WSAEnumNetworkEvents(m_Socket, m_hEvents[0], events) == SOCKET_ERROR) events->lNetworkEvents = 0;
}

void CNet::DrainBeforeClose(iNet* net) {
  if (m_bListening) return;
  // Bounded: a peer that keeps sending cannot hold the thread here.
  for (int round = 0; round < 256 && !m_bMalformed; ++round) {
    unsigned long waiting = 0;
    if (GetSocket() == INVALID_SOCKET || GetReceivableSize(&waiting) != 0 || waiting == 0) break;
    net->OnRead(net, 0);
  }
}

namespace {
long Call(NetEventCallback f, iNet* net, long error) { return f ? f(net, error) : 0; }
}  // namespace

long CNet::OnAccept(iNet* net, long error) { return Call(Callbacks().accept, net, error); }

long CNet::OnConnect(iNet* net, long error) {
  m_bConnected = error == 0;
  return Call(Callbacks().connect, net, error);
}

long CNet::OnWrite(iNet* net, long error) { return Call(Callbacks().write, net, error); }

long CNet::OnClose(iNet* net, long error) { return Call(Callbacks().close, net, error); }

iNet* CreateNet() { return new CNet; }
