// iMusicSegment on a DirectMusic segment with its 3D audio path and buffer.
#ifndef ZELK_MEDIA_WIN_MUSIC_SEGMENT_H
#define ZELK_MEDIA_WIN_MUSIC_SEGMENT_H

#include <windows.h>
#include <dmusici.h>
#include <dsound.h>

#include "ZelkMedia.h"

class CMusicSegment : public iMusicSegment {
 public:
  // Takes over the segment; the performance, the loader and the path stay
  // their owners'.
  CMusicSegment(IDirectMusicPerformance8* performance, IDirectMusicLoader8* loader,
                IDirectMusicSegment8* segment, IDirectMusicAudioPath8* path);
  ~CMusicSegment() override;
  CMusicSegment(const CMusicSegment&) = delete;
  CMusicSegment& operator=(const CMusicSegment&) = delete;

  IDirectMusicSegment8* GetSegment() override;
  HRESULT GetStyle(IDirectMusicStyle8** out, DWORD index) override;
  void SetMinMaxDistance(float minDistance, float maxDistance) override;
  void SetPositionVelocity(const D3DVECTOR* position, const D3DVECTOR* velocity) override;
  IDirectMusicAudioPath8* GetAudioPath() override;
  HRESULT Init3DAudioPath() override;
  bool IsPlaying() override;
  HRESULT SetRepeats(DWORD repeats) override;
  HRESULT Play(DWORD flags, IDirectMusicAudioPath8* path) override;
  HRESULT Stop(DWORD flags) override;
  HRESULT DownloadInstruments(IUnknown* target) override;
  HRESULT UnloadInstruments(IUnknown* target) override;

  HRESULT PlayEx(DWORD flags, IDirectMusicAudioPath8* path);
  // The segment's own audio path, made from its configuration; null when it has none.
  IDirectMusicAudioPath8* GetEmbeddedAudioPath() const { return embedded_path_; }
  bool IsDownloaded() const { return downloaded_; }
  IDirectSound3DBuffer* Get3DBuffer() const { return buffer_; }

 private:
  IUnknown* Target(IUnknown* given) const;
  // Download (true) or Unload (false) to or from the target.
  HRESULT MoveInstruments(bool download, IUnknown* target);

  IDirectMusicSegment8* segment_;
  IDirectMusicLoader8* loader_;
  IDirectMusicPerformance8* performance_;
  IDirectMusicAudioPath8* embedded_path_ = nullptr;
  bool downloaded_ = false;
  IDirectMusicAudioPath8* path_;
  IDirectSound3DBuffer* buffer_ = nullptr;
  DS3DBUFFER params_ = {};
  bool owns_path_ = false;
};

#endif
