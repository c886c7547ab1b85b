// What the DirectMusic, DirectShow and MCI glue shares: the two platform
// entry points the tests can replace, the checked name widening, and one
// filter graph with its interfaces, made all or nothing.
#ifndef ZELK_MEDIA_WIN_MEDIA_COM_H
#define ZELK_MEDIA_WIN_MEDIA_COM_H

#include <windows.h>
#include <mmsystem.h>
#include <dshow.h>

#include "media/media_events.h"

namespace zelk::media {

// CoCreateInstance and mciSendStringA unless a test puts its own in.
using CreateInstanceFn = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
using MciSendStringFn = MCIERROR(WINAPI*)(LPCSTR, LPSTR, UINT, HWND);
extern CreateInstanceFn g_createInstance;
extern MciSendStringFn g_mciSendString;

template <typename T>
void ReleaseAndNull(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

// The name in the system's ANSI code page as UTF-16 in out[capacity];
// false (out empty) when it does not fit or cannot be converted.
bool WidenAnsiName(const char* name, WCHAR* out, int capacity);

// A filter graph and the interfaces the players use. Either all that was
// asked for is held or nothing is.
struct FilterGraph {
  IGraphBuilder* builder = nullptr;
  IMediaControl* control = nullptr;
  IMediaEventEx* events = nullptr;
  IMediaSeeking* seeking = nullptr;  // only when asked for
  IVideoWindow* window = nullptr;    // only when asked for

  enum Extra { kSeeking = 1, kVideoWindow = 2 };
  // Releases a graph still held, then makes a new one; a failed step
  // releases what the earlier ones obtained and gives its result.
  HRESULT Make(int extras);
  void Release();
  bool Held() const { return builder != nullptr; }
};

// The graph's event queue, drained without waiting.
class GraphEvents : public EventSource {
 public:
  explicit GraphEvents(IMediaEventEx* events) : events_(events) {}
  bool Next(int32_t* code) override;

 private:
  IMediaEventEx* events_;
};

}  // namespace zelk::media

#endif
