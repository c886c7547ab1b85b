#include "media/win/game_music.h"

#include <algorithm>

#include "ZelkCore.h"
#include "core/library_text.h"
#include "media/wide_name.h"
#include "media/win/music_segment.h"

using zelk::Text;
using zelk::media::ReleaseAndNull;

// One DWORD, four vectors of 12 bytes and three floats: 4 + 48 + 12 = 64, the size DirectSound
// checks in dwSize.
static_assert(sizeof(DS3DLISTENER) == 64, "DS3DLISTENER layout");

iGameMusic* g_pMusic = nullptr;

iGameMusic::iGameMusic() {}
iGameMusic::iGameMusic(const iGameMusic&) {}
iGameMusic::~iGameMusic() {}
iGameMusic& iGameMusic::operator=(const iGameMusic&) { return *this; }

// Initialize's result is not handed on: the object comes back even when the set-up failed.
iGameMusic* CreateMusic(HWND window) {
  CGameMusic* music = new CGameMusic();
  music->Initialize(window, 128, DMUS_APATH_DYNAMIC_STEREO, nullptr);
  return music;
}

iGameMusic* CreateMusic() { return new CGameMusic(); }

iGameMusic* GetMusic() { return g_pMusic; }

namespace {

template <typename T>
HRESULT Create(REFCLSID clsid, REFIID iid, T** out) {
  void* made = nullptr;
  HRESULT hr = zelk::media::g_createInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, iid,
                                             &made);
  // After this, success implies a non-null pointer, so callers need only test the HRESULT.
  if (SUCCEEDED(hr) && !made) hr = E_NOINTERFACE;
  *out = SUCCEEDED(hr) ? static_cast<T*>(made) : nullptr;
  return hr;
}
}  // namespace

// S_FALSE, for COM already initialised on this thread, counts as success and needs its own
// CoUninitialize; a refused change of apartment does not.
CGameMusic::CGameMusic() : com_initialised_(SUCCEEDED(CoInitialize(nullptr))) {
  listener_params_.dwSize = sizeof listener_params_;
}

CGameMusic::~CGameMusic() {
  // Segments go first because their destructors still call the loader and the performance. A
  // background segment is in this list too, so it gets no separate delete.
  for (iMusicSegment* segment : segments_) delete segment;
  segments_.clear();
  ReleaseAndNull(loader_);
  ReleaseAndNull(listener_);
  graph_.Release();
  if (performance_) {
    StopAll();
    performance_->CloseDown();
    ReleaseAndNull(performance_);
  }
  // COM has to outlive the interfaces released above.
  if (com_initialised_) CoUninitialize();
}

IDirectMusicLoader8* CGameMusic::GetLoader() { return loader_; }
IDirectMusicPerformance8* CGameMusic::GetPerformance() { return performance_; }
IDirectSound3DListener* CGameMusic::GetListener() { return listener_; }

// The caller receives a reference of its own and must release it, as Initialize does.
IDirectMusicAudioPath8* CGameMusic::GetDefaultAudioPath() {
  if (!performance_) return nullptr;
  IDirectMusicAudioPath* path = nullptr;
  if (FAILED(performance_->GetDefaultAudioPath(&path))) return nullptr;
  return path;
}

HRESULT CGameMusic::Initialize(HWND window, DWORD pchannels, DWORD defaultPathType, IDirectSound* sound) {
  // Set up once only: another set-up would lose the first loader and
  // listener while the first performance plays on.
  if (loader_ || performance_) return E_FAIL;
  window_ = window;
  if (FAILED(Create(CLSID_DirectMusicLoader, IID_IDirectMusicLoader8, &loader_)))
    return Failed(Text("CoCreateInstance"));
  if (FAILED(Create(CLSID_DirectMusicPerformance, IID_IDirectMusicPerformance8, &performance_)))
    return Failed(Text("CoCreateInstance"));
  IDirectSound* given = sound;
  HRESULT hr = performance_->InitAudio(nullptr, sound ? &given : nullptr, window, defaultPathType, pchannels,
                                       DMUS_AUDIOF_ALL, nullptr);
  if (hr == DSERR_NODRIVER) {
    Warning(Text("Warning: No sound card found"));
    return hr;
  }
  if (FAILED(hr)) return Failed(Text("InitAudio"));
  IDirectMusicAudioPath8* path = GetDefaultAudioPath();
  if (path) {
    void* listener = nullptr;
    if (SUCCEEDED(path->GetObjectInPath(0, DMUS_PATH_PRIMARY_BUFFER, 0, GUID_NULL, 0, IID_IDirectSound3DListener,
                                        &listener)) &&
        listener) {
      listener_ = static_cast<IDirectSound3DListener*>(listener);
      listener_params_.dwSize = sizeof listener_params_;
      listener_->GetAllParameters(&listener_params_);
    }
    path->Release();
  }
  return S_OK;
}

HRESULT CGameMusic::CreateSegmentFromFile(iMusicSegment** out, char* file, BOOL download, BOOL midi,
                                          IDirectMusicAudioPath8* path) {
  WCHAR name[zelk::media::kSegmentNameUnits];
  // A name that does not fit cannot be opened.
  if (!zelk::media::WidenAnsiName(file, name, zelk::media::kSegmentNameUnits)) return DMUS_E_LOADER_FAILEDOPEN;
  // Before a successful set-up there is nothing to load or play with.
  if (!loader_ || !performance_) return CO_E_NOTINITIALIZED;
  void* loaded = nullptr;
  HRESULT hr = loader_->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, name, &loaded);
  if (hr == DMUS_E_LOADER_FAILEDOPEN) return hr;
  if (FAILED(hr) || !loaded) return Failed(Text("LoadObjectFromFile"));
  CMusicSegment* segment =
      new CMusicSegment(performance_, loader_, static_cast<IDirectMusicSegment8*>(loaded), path);
  *out = segment;
  hr = segment->Init3DAudioPath();
  if (FAILED(hr)) {
    hr = Failed(Text("SetParam"));
  } else if (midi && FAILED(segment->GetSegment()->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFF, 0, 0, nullptr))) {
    hr = Failed(Text("SetParam"));
  } else if (download && FAILED(segment->DownloadInstruments(nullptr))) {
    hr = Failed(Text("Download"));
  } else {
    AddSegment(segment);
    return S_OK;
  }
  // Unlisted, the game's: it may retry the download, or delete it.
  return hr;
}

void CGameMusic::CollectGarbage() {
  if (loader_) loader_->CollectGarbage();
}

void CGameMusic::StopAll() {
  if (performance_) performance_->Stop(nullptr, nullptr, 0, 0);
}

// The factors are stored even without a listener, but Initialize overwrites them with the
// listener's own values once it obtains one.
void CGameMusic::SetListenerFactors(float distanceFactor, float dopplerFactor, float rolloffFactor) {
  listener_params_.flDistanceFactor = distanceFactor;
  listener_params_.flRolloffFactor = rolloffFactor;
  listener_params_.flDopplerFactor = dopplerFactor;
  if (listener_) listener_->SetAllParameters(&listener_params_, DS3D_IMMEDIATE);
}

// Only pointers are compared, so one that is not listed gives -1 without being dereferenced.
int CGameMusic::ReleaseSegment(iMusicSegment* segment) {
  if (segments_.empty()) return -1;
  auto found = std::find(segments_.begin(), segments_.end(), segment);
  if (found == segments_.end()) return -1;
  segments_.erase(found);
  delete segment;
  return 0;
}

int CGameMusic::Reserved16() { return 0; }
int CGameMusic::Reserved17() { return 0; }
