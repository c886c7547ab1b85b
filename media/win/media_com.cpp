/*
 * Connects the portable helpers to Windows: name widening through the ANSI code page, a DirectShow
 * graph with its interfaces, and that graph's event queue. Make queries each interface from the
 * builder and undoes everything if one is refused. GraphEvents then only borrows the event
 * interface, so the graph must stay held while it drains.
 */
#include "media/win/media_com.h"

#include <stdint.h>

#include "media/wide_name.h"

namespace zelk::media {

CreateInstanceFn g_createInstance = CoCreateInstance;
MciSendStringFn g_mciSendString = mciSendStringA;

namespace {

// Length -1 makes the count include the terminator: "a.mp3" needs 6 units. WidenName relies on
// that for its size check.
int AnsiToWide(const char* name, uint16_t* out, int capacity) {
  return MultiByteToWideChar(CP_ACP, 0, name, -1, reinterpret_cast<WCHAR*>(out), capacity);
}

template <typename T>
HRESULT Query(IUnknown* from, REFIID iid, T** out) {
  void* object = nullptr;
  HRESULT hr = from->QueryInterface(iid, &object);
  if (SUCCEEDED(hr) && !object) hr = E_NOINTERFACE;
  *out = SUCCEEDED(hr) ? static_cast<T*>(object) : nullptr;
  return hr;
}

}  // namespace

// The pointer casts between WCHAR and uint16_t here are only valid while both have the same size.
static_assert(sizeof(WCHAR) == sizeof(uint16_t), "UTF-16 units");

bool WidenAnsiName(const char* name, WCHAR* out, int capacity) {
  return WidenName(name, reinterpret_cast<uint16_t*>(out), capacity, AnsiToWide);
}

HRESULT FilterGraph::Make(int extras) {
  Release();
  void* made = nullptr;
  HRESULT hr = g_createInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, &made);
  if (SUCCEEDED(hr) && !made) hr = E_NOINTERFACE;
  if (FAILED(hr)) return hr;
  builder = static_cast<IGraphBuilder*>(made);
  hr = Query(builder, IID_IMediaControl, &control);
  // SetNotifyWindow and SetNotifyFlags belong to IMediaEventEx.
  if (SUCCEEDED(hr)) hr = Query(builder, IID_IMediaEventEx, &events);
  // Extras are bits: 1 asks for seeking, 2 for the video window, 3 for both. One not asked for
  // stays null.
  if (SUCCEEDED(hr) && (extras & kSeeking)) hr = Query(builder, IID_IMediaSeeking, &seeking);
  if (SUCCEEDED(hr) && (extras & kVideoWindow)) hr = Query(builder, IID_IVideoWindow, &window);
  if (FAILED(hr)) Release();
  return hr;
}

// Each pointer carries its own reference, so the builder can go first; nulling them lets Release
// run again without effect.
void FilterGraph::Release() {
  ReleaseAndNull(builder);
  ReleaseAndNull(control);
  ReleaseAndNull(events);
  ReleaseAndNull(seeking);
  ReleaseAndNull(window);
}

bool GraphEvents::Next(int32_t* code) {
  long event = 0;
  LONG_PTR first = 0, second = 0;
  // Timeout 0 returns at once on an empty queue, so the window's thread never blocks here.
  if (FAILED(events_->GetEvent(&event, &first, &second, 0))) return false;
  events_->FreeEventParams(event, first, second);
  *code = static_cast<int32_t>(event);
  return true;
}

}  // namespace zelk::media
