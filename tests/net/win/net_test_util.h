// Helpers of the networking tests: loopback servers and clients, bounded
// waits, the process's thread count.
#ifndef ZELK_TESTS_NET_NET_TEST_UTIL_H
#define ZELK_TESTS_NET_NET_TEST_UTIL_H

#include "ZelkNet.h"

#include <tlhelp32.h>

#include <functional>
#include <string>

#include "tests/support/expected_reports.h"
#include "tests/support/win/test_support.h"

namespace zelk::test {

inline const char kLoopback[] = "127.0.0.1";
inline std::string FatalText(const std::string& message) { return FatalBox(message); }

// The debug log's error lines: "错误信息: <text><br>".
inline std::string ErrorLine(const std::string& text) {
  return "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: " + text + "<br>";
}

// Polls until the condition holds or the time runs out.
inline bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000) {
  DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(1);
  }
  return true;
}

// 127.0.0.1:port.
inline sockaddr_in LoopbackAddress(int port) {
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  a.sin_addr.s_addr = inet_addr(kLoopback);
  return a;
}

// The port a socket is bound to.
inline int BoundPort(SOCKET s) {
  sockaddr_in a = {};
  int len = sizeof a;
  if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
  return ntohs(a.sin_port);
}

// A server listening on a free port of the machine (port 0 lets the
// platform choose); clients reach it on 127.0.0.1 only.
inline iNet* StartServer(int* port, NetEventCallback onAccept = nullptr, NetEventCallback onRead = nullptr,
                         NetEventCallback onClose = nullptr) {
  iNet* server = CreateServerNet();
  server->SetAcceptCallback(onAccept);
  server->SetReadCallback(onRead);
  server->SetCloseCallback(onClose);
  if (server->Create("", 0, SOCK_STREAM) != 0 || server->Listen() != 0) {
    delete server;
    return nullptr;
  }
  *port = BoundPort(server->GetSocket());
  return server;
}

// A client connecting to 127.0.0.1:port; null when it does not connect.
inline iNet* ConnectClient(int port, NetEventCallback onRead = nullptr, NetEventCallback onClose = nullptr,
                           DWORD timeoutMs = 10000) {
  iNet* client = CreateClientNet();
  client->SetReadCallback(onRead);
  client->SetCloseCallback(onClose);
  if (client->Create(kLoopback, port, SOCK_STREAM) != 0 || client->Connect() != 0 ||
      !WaitFor([&] { return client->IsConnected() || client->IsConnectFailed(); }, timeoutMs) ||
      !client->IsConnected()) {
    delete client;
    return nullptr;
  }
  return client;
}

// Threads of this process now.
inline int ThreadCount() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 t = {};
  t.dwSize = sizeof t;
  int n = 0;
  DWORD self = GetCurrentProcessId();
  for (BOOL ok = Thread32First(snap, &t); ok; ok = Thread32Next(snap, &t))
    if (t.th32OwnerProcessID == self) ++n;
  CloseHandle(snap);
  return n;
}

// The bytes a queue holds, front first.
inline std::string QueueBytes(iNet* net) {
  NetReceiveQueue* q = net->GetReceiveQueue();
  q->Lock();
  std::string out(q->size(), '\0');
  q->Peek(0, &out[0], static_cast<unsigned long>(out.size()));
  q->Unlock();
  return out;
}

// The folder of this test program (where the tests' plug-ins are built).
inline std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p = path;
  return p.substr(0, p.find_last_of("\\/"));
}

// WinSock for the span of a test.
struct WinSock {
  WinSock() { InitWinSocket(); }
  ~WinSock() { ReleaseWinSocket(); }
};

}  // namespace zelk::test

#endif
