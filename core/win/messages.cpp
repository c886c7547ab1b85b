// Message boxes and the HTML debug log "Debug.htm".
#include "ZelkCore.h"

#include <mmsystem.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "core/library_text.h"
#include "core/text_format.h"

using zelk::Text;

namespace {

// The log stream: closed until CreateDebugMessageOutput. Text mode, so each
// line feed reaches the disk as CR LF. The runtime flushes and closes an open
// stream at process exit (then without the footer).
FILE* g_DebugFile = nullptr;
DWORD g_dwDebugStartTime = 0;

// Network threads log too: open, close and every write take this lock, so a
// line is one whole write and never meets a closing stream.
struct LogLock {
  CRITICAL_SECTION cs;
  LogLock() { InitializeCriticalSection(&cs); }
  // Never deleted: threads may still log while the process exits.
} g_logLock;

struct Hold {
  Hold() { EnterCriticalSection(&g_logLock.cs); }
  ~Hold() { LeaveCriticalSection(&g_logLock.cs); }
};

const char kDebugForm[] = "\xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2: ";  // "调试信息: "
const char kErrorForm[] = "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: ";  // "错误信息: "
const char kBreak[] = "<br>";

void WriteRaw(const char* text) {
  Hold hold;
  if (g_DebugFile) fputs(text, g_DebugFile);
}

void WriteLine(const char* form, const char* message) {
  char line[zelk::kMaxMessage + 1];
  zelk::JoinBounded(line, form, message, kBreak);
  WriteRaw(line);
}

// Declares `message`, the caller's printf arguments formatted and bounded.
#define ZELK_FORMAT_MESSAGE(format)            \
  char message[zelk::kMaxMessage + 1];         \
  do {                                         \
    va_list args;                              \
    va_start(args, format);                    \
    zelk::FormatBounded(message, format, args); \
    va_end(args);                              \
  } while (0)

const char kStars[] = "******************************************************************";

}  // namespace

long Failed(char* format, ...) {
  ZELK_FORMAT_MESSAGE(format);

  // "失败: %s\n按 OK 停止程序执行, Cancel 继续。"
  char box[zelk::kMaxMessage + 1];
  zelk::JoinBounded(box, "\xca\xa7\xb0\xdc: ", message,
                    "\n\xb0\xb4 OK \xcd\xa3\xd6\xb9\xb3\xcc\xd0\xf2\xd6\xb4\xd0\xd0, Cancel "
                    "\xbc\xcc\xd0\xf8\xa1\xa3");
  WriteLine(kErrorForm, box);
  // "Zelk Game Engine <致命错误>"
  int answer = MessageBoxA(nullptr, box, "Zelk Game Engine <\xd6\xc2\xc3\xfc\xb4\xed\xce\xf3>",
                           MB_OKCANCEL);
  if (answer == IDOK) exit(-1);
  return -1;
}

void Warning(char* format, ...) {
  ZELK_FORMAT_MESSAGE(format);
  // "警告: %s\n按 OK 继续程序的执行。"
  char box[zelk::kMaxMessage + 1];
  zelk::JoinBounded(box, "\xbe\xaf\xb8\xe6: ", message,
                    "\n\xb0\xb4 OK \xbc\xcc\xd0\xf8\xb3\xcc\xd0\xf2\xb5\xc4\xd6\xb4\xd0\xd0\xa1\xa3");
  MessageBoxA(nullptr, box, "Zelk Game Engine <Warning>", MB_OK);
}

void LastError() {
  DWORD code = GetLastError();
  char box[zelk::kMaxMessage + 1];
  snprintf(box, sizeof box, "Socket Error of Result = 0x%lx !!!", static_cast<unsigned long>(code));
  MessageBoxA(nullptr, box, "Error information", MB_ICONERROR);
  char* text = nullptr;
  DWORD n = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // With no system text the second box still says which code it was.
  char fallback[64];
  if (n == 0 || !text) snprintf(fallback, sizeof fallback, "Unknown error 0x%lx", static_cast<unsigned long>(code));
  MessageBoxA(nullptr, (n && text) ? text : fallback, "Error", MB_ICONINFORMATION);
  if (text) LocalFree(text);
}

#define ZELK_LOG_FUNCTION(name, form) \
  void name(char* format, ...) {      \
    ZELK_FORMAT_MESSAGE(format);      \
    WriteLine(form, message);         \
  }

ZELK_LOG_FUNCTION(DebugMessage, kDebugForm)
ZELK_LOG_FUNCTION(ErrorMessage, kErrorForm)
ZELK_LOG_FUNCTION(InfoMessage, "")

void OutputDebugMessage(char* format, ...) { (void)format; }

void CreateDebugMessageOutput() {
  {
    Hold hold;
    if (g_DebugFile) return;  // already open: keep the first header and go on logging
    g_DebugFile = fopen("Debug.htm", "w");
    if (!g_DebugFile) return;
  }
  WriteRaw("<html><body><font face=\"Tahoma\" size=\"2\">");
  // "<p align="center">Zelk Game Engine 调试信息输出文件<br></p>"
  WriteRaw("<p align=\"center\">Zelk Game Engine \xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2\xca\xe4\xb3\xf6"
           "\xce\xc4\xbc\xfe<br></p>");
  g_dwDebugStartTime = timeGetTime();

  int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
  time_t now = time(nullptr);
  if (const struct tm* t = (now == static_cast<time_t>(-1)) ? nullptr : localtime(&now)) {
    year = t->tm_year + 1900, month = t->tm_mon + 1, day = t->tm_mday;
    hour = t->tm_hour, minute = t->tm_min, second = t->tm_sec;
  }
  // "程式执行时间： %d年%d月%d日 %d:%d:%d"
  InfoMessage(Text("\xb3\xcc\xca\xbd\xd6\xb4\xd0\xd0\xca\xb1\xbc\xe4\xa3\xba %d\xc4\xea"
                                "%d\xd4\xc2%d\xc8\xd5 %d:%d:%d"),
              year, month, day, hour, minute, second);
  InfoMessage(Text("<br>%s"), kStars);
  // "<font color="#800080"><b>CPU 信息：</b></font>"
  InfoMessage(Text("<font color=\"#800080\"><b>CPU \xd0\xc5\xcf\xa2\xa3\xba</b></font>"));
  char vendor[13];
  strncpy(vendor, GetCPUName(), sizeof vendor - 1);
  vendor[sizeof vendor - 1] = '\0';
  InfoMessage(Text("%s\xb4\xa6\xc0\xed\xc6\xf7 %d Mhz"), vendor, GetCPUSpeed());
  // "处理器支持MMX指令" / "处理器不支持MMX指令", and the same for SSE
  InfoMessage(Text(IsMMX() ? "\xb4\xa6\xc0\xed\xc6\xf7\xd6\xa7\xb3\xd6MMX\xd6\xb8\xc1\xee"
                                        : "\xb4\xa6\xc0\xed\xc6\xf7\xb2\xbb\xd6\xa7\xb3\xd6MMX\xd6\xb8\xc1\xee"));
  InfoMessage(Text(IsSIMD() ? "\xb4\xa6\xc0\xed\xc6\xf7\xd6\xa7\xb3\xd6SSE\xd6\xb8\xc1\xee"
                                         : "\xb4\xa6\xc0\xed\xc6\xf7\xb2\xbb\xd6\xa7\xb3\xd6SSE\xd6\xb8\xc1\xee"));
  InfoMessage(Text("%s<br>"), kStars);
  InfoMessage(Text("<br>%s"), kStars);
  // "<font color="#800080"><b>程式调试信息：</b></font>"
  InfoMessage(Text("<font color=\"#800080\"><b>\xb3\xcc\xca\xbd\xb5\xf7\xca\xd4\xd0\xc5\xcf"
                                "\xa2\xa3\xba</b></font>"));
}

void ReleaseDebugMessageOutput() {
  {
    Hold hold;
    if (!g_DebugFile) return;
  }
  int32_t elapsed = static_cast<int32_t>(timeGetTime() - g_dwDebugStartTime);
  int32_t seconds = elapsed / 1000;
  InfoMessage(Text("%s<br>"), kStars);
  // "\n\n程序执行时间：%d:%02d:%02d （概数）"
  InfoMessage(Text("\n\n\xb3\xcc\xd0\xf2\xd6\xb4\xd0\xd0\xca\xb1\xbc\xe4\xa3\xba%d:%02d:%02d "
                                "\xa3\xa8\xb8\xc5\xca\xfd\xa3\xa9"),
              static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
              static_cast<int>(seconds % 60));
  // "<br>- 调试信息输出结束 -<br>"
  WriteRaw("<br>- \xb5\xf7\xca\xd4\xd0\xc5\xcf\xa2\xca\xe4\xb3\xf6\xbd\xe1\xca\xf8 -<br>");
  WriteRaw("</font></body>\n</html>");
  Hold hold;
  fclose(g_DebugFile);
  g_DebugFile = nullptr;
}
