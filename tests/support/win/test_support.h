// Helpers for the Wine tests: a working directory of its own per test, real
// message boxes answered by a watcher thread, the test program re-run as a
// child process, and whole-file reads.
#ifndef ZELK_TEST_SUPPORT_H
#define ZELK_TEST_SUPPORT_H

#include <windows.h>

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zelk::test {

// Makes a fresh folder under the temporary directory and makes it the
// current directory; puts the old one back and removes the folder (and what
// is in it) when it goes.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "\\" + name
  std::string File(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

// What a watched message box showed.
struct BoxSeen {
  bool seen = false;
  std::string title;
  std::string text;
  UINT buttons = 0;  // the ids of the buttons it had, as bits: 1 << IDOK, 1 << IDCANCEL, ...
};

// Waits on a thread of its own for message boxes with the given title
// (ANSI, GBK bytes), reads each one's text and presses `answer` (IDOK,
// IDCANCEL). Answers up to `count` boxes; Wait() returns what it saw.
class BoxAnswerer {
 public:
  BoxAnswerer(std::string title, int answer, int count = 1, DWORD timeoutMs = 15000);
  ~BoxAnswerer();
  // Waits for the watcher to finish; the boxes it answered, in order.
  const std::vector<BoxSeen>& Wait();

 private:
  void Run();
  std::string title_;
  int answer_;
  int count_;
  DWORD timeout_;
  std::vector<BoxSeen> seen_;
  std::thread thread_;
  bool joined_ = false;
};

// Runs this test program again with --gtest_also_run_disabled_tests and the
// given --gtest_filter (name a DISABLED_ test that does the child's work), in
// `workdir` (or the current directory), and returns its exit code. A
// `watchTitle` box shown by the child is answered with `answer`; what it
// showed goes to `*box`.
DWORD RunChild(const std::string& filter, const std::string& workdir = "",
               const std::string& watchTitle = "", int answer = IDOK, BoxSeen* box = nullptr,
               DWORD timeoutMs = 30000);

// The whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// The entry of a virtual operation in its vtable (a COM interface's
// operations from entry 0): this compiler's pointer to a virtual member holds
// 1 + the entry's byte offset.
template <typename Member>
int VtableEntry(Member member) {
  struct {
    uintptr_t ptr;
    ptrdiff_t adjust;
  } rep;
  static_assert(sizeof member == sizeof rep, "a pointer to member is two words");
  memcpy(&rep, &member, sizeof rep);
  return static_cast<int>((rep.ptr - 1) / sizeof(void*));
}

// The slot of a virtual operation of one of the library's classes: slot 0
// is the destructor, which takes the vtable's first two entries.
template <typename Member>
int VirtualSlot(Member member) {
  return VtableEntry(member) - 1;
}

}  // namespace zelk::test

#endif
