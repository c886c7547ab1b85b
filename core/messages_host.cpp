// Host stand-ins of the message functions: no boxes and no file, the texts
// are kept for the tests. Failed answers as if Cancel were pressed.
#include <stdarg.h>

#include <mutex>

#include "ZelkCore.h"
#include "core/messages_host.h"
#include "core/text_format.h"

namespace {

std::mutex g_lock;
std::vector<std::string>& Record() {
  static std::vector<std::string> lines;
  return lines;
}

void Keep(const char* prefix, const char* format, va_list args, const char* suffix) {
  char message[zelk::kMaxMessage + 1];
  zelk::FormatBounded(message, format, args);
  char line[zelk::kMaxMessage + 1];
  zelk::JoinBounded(line, prefix, message, suffix);
  std::lock_guard<std::mutex> hold(g_lock);
  Record().emplace_back(line);
}

}  // namespace

namespace zelk::host {

std::vector<std::string> TakeMessages() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::string> out;
  out.swap(Record());
  return out;
}

}  // namespace zelk::host

#define ZELK_HOST_MESSAGE(name, prefix, suffix) \
  void name(char* format, ...) {                \
    va_list args;                               \
    va_start(args, format);                     \
    Keep(prefix, format, args, suffix);         \
    va_end(args);                               \
  }

// "失败: %s" as the error line Failed writes before its box.
long Failed(char* format, ...) {
  va_list args;
  va_start(args, format);
  Keep("\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: \xca\xa7\xb0\xdc: ", format, args, "<br>");
  va_end(args);
  return -1;
}
ZELK_HOST_MESSAGE(Warning, "\xbe\xaf\xb8\xe6: ", "")                   // "警告: "
ZELK_HOST_MESSAGE(DebugMessage, "\xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2: ", "<br>")  // "调试信息: "
ZELK_HOST_MESSAGE(ErrorMessage, "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: ", "<br>")  // "错误信息: "
ZELK_HOST_MESSAGE(InfoMessage, "", "<br>")

void OutputDebugMessage(char* format, ...) { (void)format; }
void LastError() {}
void CreateDebugMessageOutput() {}
void ReleaseDebugMessageOutput() {}
