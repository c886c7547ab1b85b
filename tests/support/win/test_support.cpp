/*
 * Gives Windows tests a scratch folder, automatic answers to message boxes, child runs of the test
 * program and simple file access. Both the watcher thread and RunChild go through AnswerOne, which
 * polls the top-level windows, reads the box's child controls, posts a button press and waits for
 * the box to go. They differ in whose boxes they look for: the watcher takes this process's own,
 * RunChild those of the child it started. The current directory belongs to the whole process, so a
 * ScopedTempDir changes it for every thread.
 */
#include "tests/support/win/test_support.h"

#include <stdio.h>

#include <fstream>
#include <sstream>

namespace zelk::test {

namespace {

void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      // Following ".." would climb out of the tree and "." would recurse without end. In a
      // do-while, continue still runs FindNextFileA, so the search moves on.
      if (name == "." || name == "..") continue;
      std::string full = dir + "\\" + name;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        // DeleteFileA refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(full.c_str());
      }
    } while (FindNextFileA(h, &fd));
    // The search handle must be closed before RemoveDirectoryA, since an open one keeps the folder
    // in use.
    FindClose(h);
  }
  RemoveDirectoryA(dir.c_str());
}

struct FindBox {
  const std::string* title;
  DWORD pid;  // boxes of this process only: tests run side by side
  HWND found;
};

BOOL CALLBACK FindBoxProc(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<FindBox*>(lp);
  char cls[64] = {0}, title[512] = {0};
  GetClassNameA(hwnd, cls, sizeof cls);
  // "#32770" is the window class of standard dialogs, message boxes included.
  if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != f->pid) return TRUE;
  GetWindowTextA(hwnd, title, sizeof title);
  if (*f->title == title) {
    f->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

struct BoxText {
  std::string text;
  UINT buttons = 0;
};

BOOL CALLBACK ReadChildProc(HWND hwnd, LPARAM lp) {
  auto* t = reinterpret_cast<BoxText*>(lp);
  char cls[64] = {0};
  GetClassNameA(hwnd, cls, sizeof cls);
  int id = GetDlgCtrlID(hwnd);
  if (_stricmp(cls, "Button") == 0) {
    // The range keeps the shift inside a 32-bit UINT. A box with OK (1) and Cancel (2) gives 2 | 4
    // = 6.
    if (id > 0 && id < 32) t->buttons |= 1u << id;
  } else if (_stricmp(cls, "Static") == 0) {
    char buf[1024] = {0};
    GetWindowTextA(hwnd, buf, sizeof buf);
    if (buf[0] && t->text.empty()) t->text = buf;
  }
  return TRUE;
}

// Waits for one box with this title shown by process `pid`, answers it.
// Gives up when `process` (if any) ends first.
bool AnswerOne(const std::string& title, int answer, DWORD timeoutMs, BoxSeen* out, DWORD pid,
               HANDLE process = nullptr) {
  DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to 0.
  while (GetTickCount() - start < timeoutMs) {
    if (process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return false;
    FindBox f{&title, pid, nullptr};
    EnumWindows(FindBoxProc, reinterpret_cast<LPARAM>(&f));
    if (f.found) {
      // The text control may appear a moment after the window.
      BoxText t;
      for (int i = 0; i < 50; ++i) {
        // Each try starts afresh, so text and button bits come from the same pass. After 50 tries,
        // about half a second, whatever was read is used.
        t = BoxText();
        EnumChildWindows(f.found, ReadChildProc, reinterpret_cast<LPARAM>(&t));
        if (!t.text.empty() && t.buttons) break;
        Sleep(10);
      }
      out->seen = true;
      out->title = title;
      out->text = t.text;
      out->buttons = t.buttons;
      // A box with only OK closes on IDOK whatever was asked.
      int id = (t.buttons & (1u << answer)) ? answer : IDOK;
      // Posting returns at once, without waiting for the thread that owns the box to handle the
      // press.
      PostMessageA(f.found, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(f.found, id)));
      // Wait until it has gone, so the next one is not this one again.
      for (int i = 0; i < 500 && IsWindow(f.found) && IsWindowVisible(f.found); ++i) Sleep(10);
      return true;
    }
    Sleep(20);
  }
  return false;
}

}  // namespace

ScopedTempDir::ScopedTempDir() {
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  previous_ = cwd;
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  static std::atomic<unsigned> counter{0};
  for (;;) {
    char name[MAX_PATH];
    // GetTempPathA's result already ends in a backslash. The counter makes each retry a new name
    // when the folder already exists.
    snprintf(name, sizeof name, "%szelk-%lu-%lu-%u", tmp, GetCurrentProcessId(), GetTickCount(),
             counter++);
    if (CreateDirectoryA(name, nullptr)) {
      path_ = name;
      break;
    }
  }
  SetCurrentDirectoryA(path_.c_str());
}

ScopedTempDir::~ScopedTempDir() {
  // Windows will not remove a process's current directory, so leave it first.
  SetCurrentDirectoryA(previous_.c_str());
  RemoveTree(path_);
}

std::string ScopedTempDir::File(const std::string& name) const { return path_ + "\\" + name; }

BoxAnswerer::BoxAnswerer(std::string title, int answer, int count, DWORD timeoutMs)
    : title_(std::move(title)), answer_(answer), count_(count), timeout_(timeoutMs) {
  // Started in the body, once every member, joined_ included, is initialised.
  thread_ = std::thread([this] { Run(); });
}

BoxAnswerer::~BoxAnswerer() { Wait(); }

void BoxAnswerer::Run() {
  for (int i = 0; i < count_; ++i) {
    BoxSeen b;
    // The timeout applies to each box separately, and the first miss ends the watch.
    if (!AnswerOne(title_, answer_, timeout_, &b, GetCurrentProcessId())) break;
    seen_.push_back(b);
  }
}

const std::vector<BoxSeen>& BoxAnswerer::Wait() {
  // seen_ has no lock: it is read only after the join. The flag lets the destructor call this
  // again after a test has.
  if (!joined_) {
    thread_.join();
    joined_ = true;
  }
  return seen_;
}

DWORD RunChild(const std::string& filter, const std::string& workdir, const std::string& watchTitle,
               int answer, BoxSeen* box, DWORD timeoutMs) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string cmd = std::string("\"") + exe + "\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workdir.empty() ? nullptr : workdir.c_str(), &si, &pi))
    return 0xDEADBEEF;
  BoxSeen seen;
  // Returns early if the child exits without a box. The wait for exit below then gets a full
  // timeout of its own.
  if (!watchTitle.empty()) AnswerOne(watchTitle, answer, timeoutMs, &seen, pi.dwProcessId, pi.hProcess);
  if (box) *box = seen;
  DWORD code = 0xDEADBEEF;
  if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    TerminateProcess(pi.hProcess, 0xDEADBEEF);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// True for folders as well as files.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace zelk::test
