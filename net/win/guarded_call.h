// Calls into a packet-coder plug-in that may fault.
#ifndef ZELK_NET_GUARDED_CALL_H
#define ZELK_NET_GUARDED_CALL_H

namespace zelk::net {

// Runs fn(context). False when it did not return normally: a structured
// exception raised inside (an access violation, or the throw of a plug-in
// built on another runtime, which reaches us only as a structured exception)
// or a C++ exception of this module ends the call instead of the process.
bool CallGuarded(void (*fn)(void*), void* context);

}  // namespace zelk::net

#endif
