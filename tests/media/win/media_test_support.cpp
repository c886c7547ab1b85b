/*
 * Finds and copies the media files, records what a window receives, and swaps COM entry points for
 * the length of a test. NotifyWindow's Proc fills seen_, PumpUntil drives the dispatching and
 * Count reads the result. VtableHook and ScopedCreateInstance save a pointer when made and restore
 * it when destroyed, so nested ones must end in reverse order.
 */
#include "tests/media/win/media_test_support.h"

#include <algorithm>

#include "tests/support/win/test_support.h"

namespace zelk::test {

std::string MediaFolder() {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

std::string MediaFile(const char* name) { return MediaFolder() + name; }

std::string LocalMedia(const char* name) {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  std::string copy = std::string(folder) + "\\" + name;
  // A file already there is reused, so repeated calls in one folder give the same path without
  // copying again.
  if (!FileExists(copy)) CopyFileA(MediaFile(name).c_str(), copy.c_str(), TRUE);
  return copy;
}

std::wstring WideLocalMedia(const char* name) {
  std::string s = LocalMedia(name);
  std::wstring w(s.size() + 1, L'\0');
  int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], static_cast<int>(w.size()));
  // n includes the terminator, which is cut off: "abc" gives 4 and leaves 3 units. A failed
  // conversion gives an empty string.
  w.resize(n > 0 ? n - 1 : 0);
  return w;
}

NotifyWindow::NotifyWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ZelkMediaTestWindow";
  RegisterClassA(&wc);
  hwnd_ = CreateWindowExA(0, wc.lpszClassName, "media test", WS_OVERLAPPEDWINDOW, 0, 0, 160, 120, nullptr,
                          nullptr, wc.hInstance, nullptr);
  // Set only after creation, so messages sent during CreateWindowExA are not counted.
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NotifyWindow::~NotifyWindow() { DestroyWindow(hwnd_); }

LRESULT CALLBACK NotifyWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<NotifyWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self) self->seen_.push_back(msg);
  return DefWindowProcA(hwnd, msg, wp, lp);
}

bool NotifyWindow::PumpUntil(UINT message, DWORD ms, const std::function<bool()>& done,
                             const std::function<void()>& onMessage) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageA(&msg);
      // Runs after the dispatch, so seen_ already holds the message. Only posted messages get
      // here; sent ones go directly to Proc. done() is not tested until the queue is empty, so one
      // batch can run this several times.
      if (msg.hwnd == hwnd_ && msg.message == message && onMessage) onMessage();
    }
    Sleep(5);
  }
  return true;
}

int NotifyWindow::Count(UINT message) const {
  return static_cast<int>(std::count(seen_.begin(), seen_.end(), message));
}

VtableHook::VtableHook(void* iface, int entries) : iface_(static_cast<void**>(iface)) {
  original_ = static_cast<void**>(*iface_);
  // Copied to the heap so that Keep() can leave it behind for the object. The count must cover
  // every entry that may be called, since the object uses only this copy.
  table_ = new std::vector<void*>(original_, original_ + entries);
  *iface_ = table_->data();
}

VtableHook::~VtableHook() {
  if (keep_) return;  // the table stays with an object that may be gone
  *iface_ = original_;
  delete table_;
}

void* VtableHook::Replace(int entry, void* function) {
  // Replacing an entry twice gives back the first replacement here, while Original() still reads
  // the untouched table.
  void* old = (*table_)[entry];
  (*table_)[entry] = function;
  return old;
}

ScopedCreateInstance::ScopedCreateInstance(media::CreateInstanceFn fn) : previous_(media::g_createInstance) {
  media::g_createInstance = fn;
}

ScopedCreateInstance::~ScopedCreateInstance() { media::g_createInstance = previous_; }

bool ComCountIsZero() {
  HRESULT hr = CoInitialize(nullptr);
  // Takes back the count just added, so the check leaves the thread as it found it.
  CoUninitialize();
  return hr == S_OK;
}

std::string DebugLog() { return ReadFileBytes("Debug.htm"); }

}  // namespace zelk::test
