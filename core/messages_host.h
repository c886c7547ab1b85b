// Host build only: the message functions keep what they would have logged or
// shown, so that native tests can check what an operation reported.
#ifndef ZELK_CORE_MESSAGES_HOST_H
#define ZELK_CORE_MESSAGES_HOST_H

#include <string>
#include <vector>

namespace zelk::host {

// The log lines ("调试信息: ...<br>", "错误信息: ...<br>", ...) and box texts
// written since the last call, oldest first; the record is emptied.
std::vector<std::string> TakeMessages();

}  // namespace zelk::host

#endif
