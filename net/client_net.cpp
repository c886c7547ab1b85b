/*
 * Allocates the client connection with new and returns it as iNet.
 */
#include "net/client_net.h"

iNet* CreateClientNet() { return new CClientNet; }
