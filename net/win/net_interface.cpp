// The exported members of the iNet interface itself.
#include "ZelkNet.h"

iNet::iNet() {}
iNet::iNet(const iNet&) {}
iNet::~iNet() {}
iNet& iNet::operator=(const iNet&) { return *this; }
