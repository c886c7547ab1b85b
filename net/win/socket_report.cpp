/*
 * Sorts a failed socket call by its error code, so that only a fault of this side reaches the
 * fatal box.
 */
#include "net/win/socket_report.h"

#include <winsock2.h>

#include "ZelkCore.h"
#include "core/library_text.h"

using zelk::Text;

namespace zelk::net {

bool PeerCaused(int e) {
  switch (e) {
    case WSAECONNRESET:
    case WSAECONNABORTED:
    case WSAENETRESET:
    case WSAESHUTDOWN:
    case WSAETIMEDOUT:
    case WSAEDISCON:
    case WSAEWOULDBLOCK:
      return true;
    default:
      return false;
  }
}

void ReportSocketFailure(const char* text, int wsaError, bool raced) {
  if (raced) return;
  if (PeerCaused(wsaError)) {
    ErrorMessage(Text("%s (%d)"), text, wsaError);
    return;
  }
  // LastError takes no code, so the thread's error is set again first.
  WSASetLastError(wsaError);
  LastError();
  Failed(Text("%s"), text);
}

}  // namespace zelk::net
