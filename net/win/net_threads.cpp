#include "net/win/net_threads.h"

#include <mmsystem.h>

#include <atomic>

#include "ZelkCore.h"
#include "core/library_text.h"
#include "net/win/net.h"
#include "net/net_texts.h"
#include "net/win/server_net.h"

using zelk::Text;

namespace texts = zelk::net;

// The clock at the last time-out trace of any data-service thread.
std::atomic<DWORD> g_dwLastNetTimeoutLog{0};

namespace {

void Trace(const char* text) { OutputDebugMessage(Text(text)); }

// The error a connection ended with when it sent a malformed packet: it is
// dropped by this side.
constexpr long kMalformedClose = WSAECONNABORTED;

}  // namespace

DWORD WINAPI NetThreadProc(LPVOID param) {
  iNet* net = static_cast<iNet*>(param);
  if (!net) return static_cast<DWORD>(-1);
  // Only a CNet starts this thread, with itself.
  CNet* self = static_cast<CNet*>(net);
  const unsigned generation = self->WorkerGeneration();
  Trace(texts::kWorkerStarted);
  for (;;) {
    try {
      if (self->WorkerStale(generation)) break;
      DWORD woke = WaitForMultipleObjects(2, net->GetEvents(), FALSE, INFINITE);
      if (self->WorkerStale(generation) || woke == WAIT_OBJECT_0 + 1) break;

      WSANETWORKEVENTS ev;
      self->TakeNetworkEvents(&ev);
      const long mask = ev.lNetworkEvents;
      // One query may report several events: each is acted on, the close last.
      if (mask & FD_CONNECT) {
        long error = ev.iErrorCode[FD_CONNECT_BIT];
        if (error != 0) {
          net->OnConnect(net, error);
          net->SetConnectFailed(true);
          net->Close();
          Trace(texts::kWorkerConnectFailed);
          Trace(texts::kWorkerEnded);
          return 0;
        }
        if (!self->SelectDataEvents()) {
          LastError();
          Failed(Text("%s"), texts::kEventSelectError);
        }
        net->SetConnected(true);
        Trace(texts::kWorkerConnected);
      }
      if (mask & FD_ACCEPT) {
        Trace(texts::kWorkerAccept);
        net->OnAccept(net, ev.iErrorCode[FD_ACCEPT_BIT]);
      }
      if (mask & FD_READ) {
        Trace(texts::kWorkerRead);
        net->OnRead(net, ev.iErrorCode[FD_READ_BIT]);
      }
      if (mask & FD_WRITE) {
        Trace(texts::kWorkerWrite);
        net->OnWrite(net, ev.iErrorCode[FD_WRITE_BIT]);
      }
      if (mask & FD_CLOSE) {
        // The data still waiting goes into the queue before the close is told.
        self->DrainBeforeClose(net);
        Trace(texts::kWorkerClose);
        net->OnClose(net, ev.iErrorCode[FD_CLOSE_BIT]);
        net->Close();
        Trace(texts::kWorkerEnded);
        return 0;
      }
      // Bytes that came without an FD_READ of their own.
      if (!self->WorkerStale(generation) && !self->IsListening()) {
        unsigned long waiting = 0;
        net->GetReceivableSize(&waiting);
        if (waiting > 0) {
          Trace(texts::kWorkerRemaining);
          net->OnRead(net, ev.iErrorCode[FD_READ_BIT]);
        }
      }
      if (self->IsMalformed() && !self->WorkerStale(generation)) {
        net->OnClose(net, kMalformedClose);
        net->Close();
        Trace(texts::kWorkerEnded);
        return 0;
      }
      Sleep(1);
    } catch (...) {
      // An error line, not only a trace (which the log discards).
      ErrorMessage(Text("%s"), texts::kWorkerException);
      Sleep(1);
    }
  }
  Trace(texts::kWorkerEnded);
  return 0;
}

namespace {

// Services one accepted connection; true when it ended and was deleted.
bool ServiceConnection(iNet* server, NetClientList* list, iNet* conn) {
  CNet* c = dynamic_cast<CNet*>(conn);
  WSANETWORKEVENTS ev = {};
  if (c) {
    c->TakeNetworkEvents(&ev);
  } else if (WSAEnumNetworkEvents(conn->GetSocket(), conn->GetEvent(0), &ev) == SOCKET_ERROR) {
    ev.lNetworkEvents = 0;
  }
  const long mask = ev.lNetworkEvents;
  if (mask & FD_READ) {
    Trace(texts::kServiceRead);
    conn->OnRead(conn, ev.iErrorCode[FD_READ_BIT]);
  }
  if (mask & FD_WRITE) {
    Trace(texts::kServiceWrite);
    conn->OnWrite(conn, ev.iErrorCode[FD_WRITE_BIT]);
  }
  const bool malformed = c && c->IsMalformed();
  if (!(mask & FD_CLOSE) && !malformed) return false;
  if ((mask & FD_CLOSE) && c) c->DrainBeforeClose(conn);
  Trace(texts::kServiceClose);
  // The server's close callback learns of it while the connection still lives.
  server->OnClose(conn, (mask & FD_CLOSE) ? ev.iErrorCode[FD_CLOSE_BIT] : kMalformedClose);
  list->remove(conn);
  conn->Close();
  delete conn;
  return true;
}

void ServiceFault() {
  // An error line, not only a trace (which the log discards).
  ErrorMessage(Text("%s"), texts::kServiceException);
  DWORD now = timeGetTime();
  DWORD last = g_dwLastNetTimeoutLog;
  if (static_cast<int32_t>(now - last) >= 20000) {
    g_dwLastNetTimeoutLog = now;
    Trace(texts::kServiceTimeout);
  }
}

}  // namespace

DWORD WINAPI NetServiceThreadProc(LPVOID param) {
  iNet* net = static_cast<iNet*>(param);
  if (!net) return static_cast<DWORD>(-1);
  // Only a CServerNet starts this thread, with itself.
  CServerNet* server = static_cast<CServerNet*>(net);
  NetClientList* list = server->GetClientList();
  Trace(texts::kServiceStarted);
  while (server->IsRunning()) {
    // Only this thread removes connections, so an index stays valid between
    // the list's lock and the connection's service, which runs unlocked.
    for (unsigned long i = 0; server->IsRunning(); ++i) {
      list->Lock();
      bool more = i < list->size();
      iNet* conn = more ? list->at(i) : nullptr;
      list->Unlock();
      if (!more) break;
      if (!conn) continue;
      try {
        if (ServiceConnection(server, list, conn)) i = static_cast<unsigned long>(-1);  // walk again
      } catch (...) {
        ServiceFault();
      }
    }
    Sleep(1);
  }
  Trace(texts::kServiceEnded);
  return 0;
}
