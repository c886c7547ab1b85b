/*
 * Allocates a CClientNet, a CNet with nothing added, as iNet.
 */
#include "net/win/client_net.h"

iNet* CreateClientNet() { return new CClientNet; }
