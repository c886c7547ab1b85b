// What the sound and video tests share: the media the build made beside
// the test program, a window that counts the notifications it is sent,
// the creation seam, and hooks on single operations of a real COM object,
// for results Wine never gives (or only stubs).
#ifndef ZELK_TESTS_MEDIA_WIN_MEDIA_TEST_SUPPORT_H
#define ZELK_TESTS_MEDIA_WIN_MEDIA_TEST_SUPPORT_H

#include <windows.h>

#include <stddef.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "media/win/media_com.h"
#include "tests/support/win/test_support.h"

namespace zelk::test {

// The folder of the test program, where the build put the media; ends in '\'.
std::string MediaFolder();
std::string MediaFile(const char* name);
// A copy of the media file in the current folder (a test's own temporary
// one), so that no other test program holds it open meanwhile.
std::string LocalMedia(const char* name);
std::wstring WideLocalMedia(const char* name);

// A hidden top-level window that counts each message it is sent.
class NotifyWindow {
 public:
  NotifyWindow();
  ~NotifyWindow();
  HWND hwnd() const { return hwnd_; }
  // Dispatches this thread's messages until `done` holds or `ms` pass;
  // `onMessage` runs for every message of the window in `message`.
  bool PumpUntil(UINT message, DWORD ms, const std::function<bool()>& done,
                 const std::function<void()>& onMessage = nullptr);
  int Count(UINT message) const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  HWND hwnd_;
  std::vector<UINT> seen_;
};

// Gives one COM interface of a live object a copy of its vtable in which
// chosen entries are replaced; the original table comes back when the hook
// goes (Keep() for an object that the code under test frees first).
class VtableHook {
 public:
  VtableHook(void* iface, int entries);
  ~VtableHook();
  VtableHook(const VtableHook&) = delete;
  VtableHook& operator=(const VtableHook&) = delete;
  // Replaces the entry; gives the original.
  void* Replace(int entry, void* function);
  void* Original(int entry) const { return original_[entry]; }
  void Keep() { keep_ = true; }

 private:
  void** iface_;
  void** original_;
  std::vector<void*>* table_;
  bool keep_ = false;
};

// Replaces the library's CoCreateInstance while it lives.
class ScopedCreateInstance {
 public:
  explicit ScopedCreateInstance(media::CreateInstanceFn fn);
  ~ScopedCreateInstance();

 private:
  media::CreateInstanceFn previous_;
};

// COM's count on the calling thread is 0: CoInitialize answers S_OK only then.
bool ComCountIsZero();

// The lines of Debug.htm in the current folder after the log was closed.
std::string DebugLog();

}  // namespace zelk::test

#endif
