#include "media/win/video.h"

#include "media/media_events.h"

using zelk::media::ReleaseAndNull;

iVideo::iVideo() {}
iVideo::iVideo(const iVideo&) {}
iVideo::~iVideo() {}
iVideo& iVideo::operator=(const iVideo&) { return *this; }

iVideo* CreateVideo() { return new CVideo(); }

CVideo::~CVideo() {
  // A playing video is not stopped, only released.
  ReleaseAndNull(graph_.control);
  ReleaseAndNull(graph_.events);
  ReleaseAndNull(graph_.builder);
  ReleaseAndNull(graph_.window);
  if (playing_ && com_initialised_) CoUninitialize();
}

BYTE CVideo::Play(const wchar_t* file, HWND window) {
  // Already playing: the running video is left untouched.
  if (playing_) return 1;
  playing_ = true;
  com_initialised_ = SUCCEEDED(CoInitialize(nullptr));
  HRESULT hr = graph_.Make(zelk::media::FilterGraph::kVideoWindow);
  if (FAILED(hr)) {
    // No graph, nothing to stop later: the player stays idle.
    if (com_initialised_) CoUninitialize();
    com_initialised_ = false;
    playing_ = false;
    return zelk::media::RunResultByte(hr);
  }
  graph_.events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), WM_VIDEONOTIFY, 0);
  // Rendering comes before the window calls, which need a connected video renderer.
  graph_.builder->RenderFile(reinterpret_cast<LPCWSTR>(file), nullptr);
  graph_.window->put_MessageDrain(reinterpret_cast<OAHWND>(window));
  graph_.window->put_FullScreenMode(OATRUE);
  // Whatever Run returns, the player counts as playing until Stop.
  return zelk::media::RunResultByte(graph_.control->Run());
}

// False only on the call that finds the video complete; with no graph or no such event it gives
// true.
bool CVideo::Update() {
  if (!graph_.events) return true;
  zelk::media::GraphEvents events(graph_.events);
  if (!zelk::media::TakeUntilComplete(events)) return true;
  Stop();
  return false;
}

void CVideo::Stop() {
  if (!playing_) return;
  if (graph_.Held()) {
    graph_.events->SetNotifyFlags(AM_MEDIAEVENT_NONOTIFY);
    graph_.control->Stop();
    graph_.builder->Abort();
    ReleaseAndNull(graph_.events);
    ReleaseAndNull(graph_.control);
    ReleaseAndNull(graph_.builder);
    ReleaseAndNull(graph_.window);
  }
  if (com_initialised_) CoUninitialize();
  com_initialised_ = false;
  playing_ = false;
}

bool CVideo::IsPlaying() { return playing_; }
