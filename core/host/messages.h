// Host build only: the message functions record what they are given instead
// of showing boxes or writing Debug.htm, so that the pure code that reports
// can be tested natively. Failed returns -1, as when answered with Cancel.
#ifndef ZELK_CORE_HOST_MESSAGES_H
#define ZELK_CORE_HOST_MESSAGES_H

#include <string>
#include <vector>

namespace zelk::host {

enum class ReportKind { kFailed, kWarning, kDebug, kError, kInfo };

struct Report {
  ReportKind kind;
  std::string text;  // the formatted message, before any box or line form
};

// Everything reported since the last call, in order; the record is emptied.
std::vector<Report> TakeReports();

}  // namespace zelk::host

#endif
