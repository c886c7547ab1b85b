// Calls that may fault in ways this toolchain's C++ exceptions do not see:
// into a packet-coder plug-in, or onto memory that may vanish under us (the
// locked back buffer).
#ifndef ZELK_CORE_WIN_GUARDED_CALL_H
#define ZELK_CORE_WIN_GUARDED_CALL_H

namespace zelk {

// Runs fn(context). False when it did not return normally: a structured
// exception raised inside (an access violation, or the throw of a plug-in
// built on another runtime, which reaches us only as a structured exception)
// or a C++ exception of this module ends the call instead of the process.
bool CallGuarded(void (*fn)(void*), void* context);

}  // namespace zelk

#endif
