// WinSock start-up and the local host's addresses.
#include <string.h>

#include "ZelkCore.h"
#include "ZelkNet.h"
#include "core/library_text.h"
#include "net/net_texts.h"

using zelk::Text;

// The local host's name as the platform gives it.
char g_szLocalHostName[80] = "";

namespace {

// The local host's addresses as InitWinSocket found them. The lookup's record
// and inet_ntoa's text are buffers of the platform that the next lookup or
// conversion on the thread overwrites, so the library keeps its own copy.
struct LocalHost {
  static constexpr int kMaxAddresses = 16;
  long count = 0;
  char text[kMaxAddresses][16] = {};
} g_LocalHost;

}  // namespace

long InitWinSocket() {
  WSADATA data;
  int result = WSAStartup(MAKEWORD(1, 1), &data);
  if (result != 0) {
    SetLastError(result);
    LastError();
    Failed(Text("%s"), zelk::net::kWinSockVersion);
    return 1;
  }
  if (gethostname(g_szLocalHostName, sizeof g_szLocalHostName) != SOCKET_ERROR) {
    g_LocalHost = LocalHost();
    hostent* host = gethostbyname(g_szLocalHostName);
    if (host && host->h_addrtype == AF_INET && host->h_length == 4) {
      for (char** a = host->h_addr_list; *a && g_LocalHost.count < LocalHost::kMaxAddresses; ++a) {
        in_addr address;
        memcpy(&address, *a, 4);
        strncpy(g_LocalHost.text[g_LocalHost.count], inet_ntoa(address), 15);
        ++g_LocalHost.count;
      }
    }
  }
  return 0;
}

long ReleaseWinSocket() {
  if (WSACleanup() != 0) {
    LastError();
    Warning(Text("%s"), zelk::net::kWinSockRelease);
    return 1;
  }
  return 0;
}

long GetLocalIPNumber() { return g_LocalHost.count; }

char* GetLocalIP(long n) {
  if (n < 1 || n > g_LocalHost.count) return nullptr;
  return g_LocalHost.text[n - 1];
}
