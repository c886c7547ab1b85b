/*
 * Collects reported messages as formatted text in one list shared by all threads, which
 * TakeReports hands over and empties. The variadic functions at the end pass their arguments
 * through a common macro to Add, and one mutex guards both sides. OutputDebugMessage records
 * nothing.
 */
#include "core/host/messages.h"

#include <stdarg.h>

#include <mutex>

#include "ZelkCore.h"
#include "core/text_format.h"

namespace zelk::host {

namespace {

std::mutex g_lock;
std::vector<Report>& Record() {
  static std::vector<Report> record;
  return record;
}

// Formats into a local buffer before taking the lock, so the mutex is held only for the append.
void Add(ReportKind kind, const char* format, va_list args) {
  char message[kMaxMessage + 1];
  FormatBounded(message, format, args);
  std::lock_guard<std::mutex> hold(g_lock);
  Record().push_back({kind, message});
}

}  // namespace

std::vector<Report> TakeReports() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<Report> out;
  out.swap(Record());
  return out;
}

}  // namespace zelk::host

using zelk::host::ReportKind;

#define ZELK_HOST_REPORT(kind)  \
  va_list args;                 \
  va_start(args, format);       \
  zelk::host::Add(kind, format, args); \
  va_end(args)

long Failed(char* format, ...) {
  ZELK_HOST_REPORT(ReportKind::kFailed);
  return -1;
}
void Warning(char* format, ...) { ZELK_HOST_REPORT(ReportKind::kWarning); }
void DebugMessage(char* format, ...) { ZELK_HOST_REPORT(ReportKind::kDebug); }
void ErrorMessage(char* format, ...) { ZELK_HOST_REPORT(ReportKind::kError); }
void InfoMessage(char* format, ...) { ZELK_HOST_REPORT(ReportKind::kInfo); }
void OutputDebugMessage(char* format, ...) { (void)format; }
