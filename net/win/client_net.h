// CClientNet: a connection the game opens to a server; it is a CNet.
#ifndef ZELK_NET_CLIENT_NET_H
#define ZELK_NET_CLIENT_NET_H

#include "net/win/net.h"

class CClientNet : public CNet {};

#endif
