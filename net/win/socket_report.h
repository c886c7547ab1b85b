// How a failed socket call is reported.
#ifndef ZELK_NET_SOCKET_REPORT_H
#define ZELK_NET_SOCKET_REPORT_H

namespace zelk::net {

// True for the errors a peer causes (a reset or an aborted connection) or
// that only say there is nothing to read yet.
bool PeerCaused(int wsaError);

// A fault of this side: the error's code and text (LastError), then the
// fatal box with the step's text. An error the peer caused is one error
// line in the debug log instead, so a remote side cannot raise boxes at
// will; and a call that failed because the game closed the connection
// meanwhile (raced) reports nothing.
void ReportSocketFailure(const char* text, int wsaError, bool raced);

}  // namespace zelk::net

#endif
