#include "media/win/music_segment.h"

#include "ZelkCore.h"
#include "core/library_text.h"
#include "media/win/media_com.h"

using zelk::Text;
using zelk::media::ReleaseAndNull;

// 4 for dwSize, 24 for position and velocity, 8 for the cone angles, 12 for its orientation, 4 for
// its volume, 8 for the distances and 4 for the mode: 64.
static_assert(sizeof(DS3DBUFFER) == 64, "DS3DBUFFER layout");

iMusicSegment::iMusicSegment() {}
iMusicSegment::iMusicSegment(const iMusicSegment&) {}
iMusicSegment::~iMusicSegment() {}
iMusicSegment& iMusicSegment::operator=(const iMusicSegment&) { return *this; }

CMusicSegment::CMusicSegment(IDirectMusicPerformance8* performance, IDirectMusicLoader8* loader,
                             IDirectMusicSegment8* segment, IDirectMusicAudioPath8* path)
    : segment_(segment), loader_(loader), performance_(performance), path_(path) {
  params_.dwSize = sizeof params_;
  // A segment without an embedded configuration fails this query, which is normal: embedded_path_
  // stays null and the performance serves as the default target.
  IUnknown* config = nullptr;
  if (segment_ && performance_ && SUCCEEDED(segment_->GetAudioPathConfig(&config)) && config) {
    IDirectMusicAudioPath* made = nullptr;
    if (SUCCEEDED(performance_->CreateAudioPath(config, TRUE, &made)))
      embedded_path_ = static_cast<IDirectMusicAudioPath8*>(made);
  }
  ReleaseAndNull(config);
}

CMusicSegment::~CMusicSegment() {
  if (segment_) {
    // The loader's cache may hold a reference of its own, so releasing segment_ alone would not
    // free the segment.
    if (loader_) loader_->ReleaseObjectByUnknown(segment_);
    // Unloading needs the segment and its target alive, so it precedes both releases and picks the
    // target in the same order as Target does.
    if (downloaded_) {
      if (embedded_path_)
        segment_->Unload(embedded_path_);
      else if (performance_)
        segment_->Unload(performance_);
    }
    ReleaseAndNull(embedded_path_);
    ReleaseAndNull(segment_);
  }
  performance_ = nullptr;
  ReleaseAndNull(buffer_);
  // A path handed in by the caller is left alone; only one made by Init3DAudioPath is released.
  if (owns_path_) ReleaseAndNull(path_);
}

IDirectMusicSegment8* CMusicSegment::GetSegment() { return segment_; }

HRESULT CMusicSegment::GetStyle(IDirectMusicStyle8** out, DWORD index) {
  if (!segment_) return CO_E_NOTINITIALIZED;
  return segment_->GetParam(GUID_IDirectMusicStyle, 0xFFFFFFFF, index, 0, nullptr, out);
}

void CMusicSegment::SetMinMaxDistance(float minDistance, float maxDistance) {
  params_.flMinDistance = minDistance;
  params_.flMaxDistance = maxDistance;
  if (buffer_) buffer_->SetAllParameters(&params_, DS3D_IMMEDIATE);
}

// Both pointers are dereferenced unconditionally and must not be null.
void CMusicSegment::SetPositionVelocity(const D3DVECTOR* position, const D3DVECTOR* velocity) {
  params_.vPosition = *position;
  params_.vVelocity = *velocity;
  if (buffer_) {
    buffer_->SetPosition(position->x, position->y, position->z, DS3D_IMMEDIATE);
    buffer_->SetVelocity(velocity->x, velocity->y, velocity->z, DS3D_IMMEDIATE);
  }
}

IDirectMusicAudioPath8* CMusicSegment::GetAudioPath() { return path_; }

HRESULT CMusicSegment::Init3DAudioPath() {
  if (!performance_) return CO_E_NOTINITIALIZED;
  if (!path_) {
    IDirectMusicAudioPath* made = nullptr;
    HRESULT hr = performance_->CreateStandardAudioPath(DMUS_APATH_DYNAMIC_3D, 64, TRUE, &made);
    if (FAILED(hr) || !made) return Failed(Text("CreateStandardAudioPath"));
    path_ = static_cast<IDirectMusicAudioPath8*>(made);
    owns_path_ = true;
  }
  // A second call takes the buffer afresh instead of leaking the first.
  ReleaseAndNull(buffer_);
  void* buffer = nullptr;
  HRESULT hr = path_->GetObjectInPath(0, DMUS_PATH_BUFFER, 0, GUID_NULL, 0, IID_IDirectSound3DBuffer, &buffer);
  if (FAILED(hr) || !buffer) return Failed(Text("GetObjectInPath"));
  buffer_ = static_cast<IDirectSound3DBuffer*>(buffer);
  params_.dwSize = sizeof params_;
  // Replaces what params_ held, so distances set before this call do not carry over. Reading first
  // also keeps the buffer's other settings when only the mode changes.
  buffer_->GetAllParameters(&params_);
  params_.dwMode = DS3DMODE_HEADRELATIVE;
  buffer_->SetAllParameters(&params_, DS3D_IMMEDIATE);
  return S_OK;
}

bool CMusicSegment::IsPlaying() {
  if (!segment_ || !performance_) return false;
  return performance_->IsPlaying(segment_, nullptr) == S_OK;
}

HRESULT CMusicSegment::SetRepeats(DWORD repeats) {
  if (!segment_) return CO_E_NOTINITIALIZED;
  return segment_->SetRepeats(repeats);
}

// A null path means the segment's 3D path, so the embedded one is reached only when path_ is null
// as well.
HRESULT CMusicSegment::Play(DWORD flags, IDirectMusicAudioPath8* path) {
  return PlayEx(flags, path ? path : path_);
}

HRESULT CMusicSegment::PlayEx(DWORD flags, IDirectMusicAudioPath8* path) {
  if (!segment_ || !performance_) return CO_E_NOTINITIALIZED;
  // A segment loaded without its instruments gives E_FAIL here until DownloadInstruments succeeds.
  if (!downloaded_) return E_FAIL;
  // If this is null too, the performance plays on its default path.
  IUnknown* on = path ? path : embedded_path_;
  return performance_->PlaySegmentEx(segment_, nullptr, nullptr, flags, 0, nullptr, nullptr, on);
}

HRESULT CMusicSegment::Stop(DWORD flags) {
  if (!segment_ || !performance_) return CO_E_NOTINITIALIZED;
  return performance_->Stop(segment_, nullptr, 0, flags);
}

// The order is the caller's target, then the embedded path, then the performance; null only if all
// three are missing.
IUnknown* CMusicSegment::Target(IUnknown* given) const {
  if (given) return given;
  if (embedded_path_) return embedded_path_;
  return performance_;
}

HRESULT CMusicSegment::DownloadInstruments(IUnknown* target) { return MoveInstruments(true, target); }

HRESULT CMusicSegment::UnloadInstruments(IUnknown* target) { return MoveInstruments(false, target); }

HRESULT CMusicSegment::MoveInstruments(bool download, IUnknown* target) {
  if (!segment_) return CO_E_NOTINITIALIZED;
  IUnknown* with = Target(target);
  if (!with) return CO_E_NOTINITIALIZED;
  HRESULT hr = download ? segment_->Download(with) : segment_->Unload(with);
  // A failed call leaves the flag as it was, so a refused unload still counts as downloaded.
  if (SUCCEEDED(hr)) downloaded_ = download;
  return hr;
}
