// The network threads: the worker of one connection object, and the
// data-service thread of a server.
#ifndef ZELK_NET_NET_THREADS_H
#define ZELK_NET_NET_THREADS_H

#include "ZelkNet.h"

// Waits on the object's (iNet*) two events and turns each network event
// into a call of its handler; ends when the object is closed or stopped,
// after a failed connection attempt, or after the peer's close.
DWORD WINAPI NetThreadProc(LPVOID net);

// Polls every connection the server (iNet*) accepted, moves their bytes
// into their queues, and removes and deletes those whose peer closed; runs
// while the server's running flag is set.
DWORD WINAPI NetServiceThreadProc(LPVOID server);

#endif
