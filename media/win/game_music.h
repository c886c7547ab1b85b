// iGameMusic on a DirectMusic loader and performance, with the background
// piece as a segment or a DirectShow graph.
#ifndef ZELK_MEDIA_WIN_GAME_MUSIC_H
#define ZELK_MEDIA_WIN_GAME_MUSIC_H

#include <windows.h>
#include <dmusici.h>
#include <dsound.h>

#include <vector>

#include "ZelkMedia.h"
#include "media/win/media_com.h"

// Owns the DirectMusic loader and performance, the segments loaded through them, and one
// background piece. Initialize creates the first two, and segment loading depends on both. The
// background mode decides whether the background calls act on background_segment_ or on graph_, so
// changing the mode redirects them without releasing what was loaded before.
class CGameMusic : public iGameMusic {
 public:
  CGameMusic();
  ~CGameMusic() override;
  CGameMusic(const CGameMusic&) = delete;
  CGameMusic& operator=(const CGameMusic&) = delete;

  IDirectMusicLoader8* GetLoader() override;
  IDirectMusicPerformance8* GetPerformance() override;
  IDirectSound3DListener* GetListener() override;
  IDirectMusicAudioPath8* GetDefaultAudioPath() override;
  HRESULT Initialize(HWND window, DWORD pchannels, DWORD defaultPathType, IDirectSound* sound) override;
  HRESULT CreateSegmentFromFile(iMusicSegment** out, char* file, BOOL download, BOOL midi,
                                IDirectMusicAudioPath8* path) override;
  void CollectGarbage() override;
  void StopAll() override;
  void SetListenerFactors(float distanceFactor, float dopplerFactor, float rolloffFactor) override;
  int ReleaseSegment(iMusicSegment* segment) override;
  int SetBackgroundMode(int mode) override;
  int SetBackgroundRepeats(int repeats) override;
  int LoadBackground(char* file) override;
  int PlayBackground() override;
  int StopBackground() override;
  int Reserved16() override;
  int Reserved17() override;
  bool OnMP3Notify() override;

  void AddSegment(iMusicSegment* segment) { segments_.push_back(segment); }
  const std::vector<iMusicSegment*>& Segments() const { return segments_; }
  iMusicSegment* BackgroundSegment() const { return background_segment_; }
  bool IsBackgroundLoaded() const { return background_loaded_; }
  const zelk::media::FilterGraph& BackgroundGraph() const { return graph_; }
  const DS3DLISTENER& ListenerParameters() const { return listener_params_; }

 private:
  void ReleaseBackground();

  // Decides whether the destructor owes a CoUninitialize.
  bool com_initialised_;
  IDirectMusicLoader8* loader_ = nullptr;
  IDirectMusicPerformance8* performance_ = nullptr;
  IDirectSound3DListener* listener_ = nullptr;
  // A full copy of the listener's settings, so that changing three factors sends the others back
  // unchanged.
  DS3DLISTENER listener_params_ = {};
  int background_mode_ = 0;
  // Also listed in segments_, which is what gets it deleted at the end.
  iMusicSegment* background_segment_ = nullptr;
  // -1 loops for ever; cast to DWORD it is 0xFFFFFFFF, DirectMusic's infinite repeat.
  int background_repeats_ = -1;
  // Set after a load in modes 0 to 2 even if the file failed to open, so playing and stopping
  // still check the segment or graph itself.
  bool background_loaded_ = false;
  HWND window_ = nullptr;
  zelk::media::FilterGraph graph_;
  std::vector<iMusicSegment*> segments_;
};

#endif
