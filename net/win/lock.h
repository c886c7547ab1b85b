// A CRITICAL_SECTION held for one scope.
#ifndef ZELK_NET_LOCK_H
#define ZELK_NET_LOCK_H

#include "ZelkNet.h"

namespace zelk::net {

class Hold {
 public:
  explicit Hold(CRITICAL_SECTION& cs) : cs_(cs) { EnterCriticalSection(&cs_); }
  ~Hold() { LeaveCriticalSection(&cs_); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  CRITICAL_SECTION& cs_;
};

}  // namespace zelk::net

#endif
