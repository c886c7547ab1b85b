// Zelk sound and video: music segments with 3D audio paths on DirectMusic,
// a background piece (a segment or an MP3 through DirectShow), CD audio
// through MCI, and full-screen video through DirectShow.
//
// Everything runs on the game's thread. The game forwards WM_MP3NOTIFY to
// iGameMusic::OnMP3Notify and WM_VIDEONOTIFY to iVideo::Update from its
// window procedure.
#ifndef ZELK_MEDIA_H
#define ZELK_MEDIA_H

#include "ZelkPlatform.h"

// IDirectSound, IDirectSound3DListener and D3DVECTOR.
#include <mmsystem.h>
#include <dsound.h>

struct IDirectMusicLoader8;
struct IDirectMusicPerformance8;
// The platform's IDirectMusicAudioPath8 is another name of IDirectMusicAudioPath.
struct IDirectMusicAudioPath;
typedef struct IDirectMusicAudioPath IDirectMusicAudioPath8;
struct IDirectMusicSegment8;
struct IDirectMusicStyle8;

// Posted to the window given to iGameMusic::Initialize while a background
// MP3 repeats for ever; wParam and lParam 0.
const UINT WM_MP3NOTIFY = WM_USER + 14;
// Posted to the window given to iVideo::Play; wParam and lParam 0.
const UINT WM_VIDEONOTIFY = WM_USER + 13;

// ---- Music segments -----------------------------------------------------------

// A loaded music file with its own 3D audio path and DirectSound 3D buffer,
// in head-relative mode. Made by iGameMusic::CreateSegmentFromFile and given
// back with iGameMusic::ReleaseSegment.
class ZELK_API iMusicSegment {
 public:
  iMusicSegment();
  iMusicSegment(const iMusicSegment&);
  virtual ~iMusicSegment();
  iMusicSegment& operator=(const iMusicSegment&);  // copies nothing

  virtual IDirectMusicSegment8* GetSegment() = 0;
  virtual HRESULT GetStyle(IDirectMusicStyle8** out, DWORD index) = 0;
  virtual void SetMinMaxDistance(float minDistance, float maxDistance) = 0;
  virtual void SetPositionVelocity(const D3DVECTOR* position, const D3DVECTOR* velocity) = 0;
  // The 3D audio path.
  virtual IDirectMusicAudioPath8* GetAudioPath() = 0;
  // Makes the 3D audio path when there is none, takes its 3D buffer and puts
  // it in head-relative mode.
  virtual HRESULT Init3DAudioPath() = 0;
  virtual bool IsPlaying() = 0;
  virtual HRESULT SetRepeats(DWORD repeats) = 0;
  // Plays on path, or on the 3D audio path when path is null; E_FAIL until
  // the instruments are downloaded.
  virtual HRESULT Play(DWORD flags, IDirectMusicAudioPath8* path) = 0;
  virtual HRESULT Stop(DWORD flags) = 0;
  // To target, or to the segment's own audio path, or to the performance.
  virtual HRESULT DownloadInstruments(IUnknown* target) = 0;
  virtual HRESULT UnloadInstruments(IUnknown* target) = 0;
};

// ---- The music manager ---------------------------------------------------------

// Background modes (iGameMusic::SetBackgroundMode): 0 and 1 play a segment,
// 2 a DirectShow graph (MP3); any other mode plays nothing.
class ZELK_API iGameMusic {
 public:
  iGameMusic();
  iGameMusic(const iGameMusic&);
  virtual ~iGameMusic();
  iGameMusic& operator=(const iGameMusic&);  // copies nothing

  virtual IDirectMusicLoader8* GetLoader() = 0;
  virtual IDirectMusicPerformance8* GetPerformance() = 0;
  virtual IDirectSound3DListener* GetListener() = 0;
  // The performance's default audio path with a reference the caller
  // releases; null without a performance or a default path.
  virtual IDirectMusicAudioPath8* GetDefaultAudioPath() = 0;
  // Loader, performance, audio on the window and the listener of the default
  // path. 0, DSERR_NODRIVER without a sound card (a warning box), or a
  // failure reported through Failed. Sets up once only: once a loader or a
  // performance is held (after CreateMusic(window) or an earlier call, even
  // one that failed later on), a call changes nothing and returns E_FAIL.
  virtual HRESULT Initialize(HWND window, DWORD pchannels, DWORD defaultPathType, IDirectSound* sound) = 0;
  // Loads a file as a segment into *out. A file that cannot be opened (or
  // whose name does not fit 259 UTF-16 units) gives DMUS_E_LOADER_FAILEDOPEN
  // and leaves *out as it was. When the segment's set-up fails after the
  // load (its 3D path, the MIDI parameter or the download), *out holds it
  // but the manager does not list it: the game may retry DownloadInstruments
  // on it and deletes it itself.
  virtual HRESULT CreateSegmentFromFile(iMusicSegment** out, char* file, BOOL download, BOOL midi,
                                        IDirectMusicAudioPath8* path) = 0;
  virtual void CollectGarbage() = 0;
  virtual void StopAll() = 0;
  virtual void SetListenerFactors(float distanceFactor, float dopplerFactor, float rolloffFactor) = 0;
  // Deletes a listed segment: 0, or -1 when it is not listed.
  virtual int ReleaseSegment(iMusicSegment* segment) = 0;
  virtual int SetBackgroundMode(int mode) = 0;
  // -1: for ever.
  virtual int SetBackgroundRepeats(int repeats) = 0;
  virtual int LoadBackground(char* file) = 0;
  virtual int PlayBackground() = 0;
  virtual int StopBackground() = 0;
  virtual int Reserved16() = 0;
  virtual int Reserved17() = 0;
  // On WM_MP3NOTIFY: false when the piece ended and was restarted or
  // stopped, true otherwise.
  virtual bool OnMP3Notify() = 0;
};

// A manager set up on the window (128 pchannels, a dynamic stereo default
// path), returned whatever the set-up gave.
ZELK_API iGameMusic* CreateMusic(HWND window);
// A manager not yet set up: the game calls iGameMusic::Initialize.
ZELK_API iGameMusic* CreateMusic();
// g_pMusic, which the game assigns.
ZELK_API iGameMusic* GetMusic();
extern ZELK_API iGameMusic* g_pMusic;

// ---- CD audio -------------------------------------------------------------------

// Plays the audio CD from the track; failures are ignored.
ZELK_API void PlayCD(int track);
// Stops the CD and closes the device.
ZELK_API void StopCD();

// ---- Video ----------------------------------------------------------------------

// One video at a time, full screen.
class ZELK_API iVideo {
 public:
  iVideo();
  iVideo(const iVideo&);
  virtual ~iVideo();
  iVideo& operator=(const iVideo&);  // copies nothing

  // 1 at once while a video plays; otherwise the low byte of the graph's
  // Run result: 0 for S_OK, 1 for S_FALSE (still starting), and 5 (E_FAIL's)
  // for a failure whose low byte is 0. A file that cannot be played leaves
  // the player playing until Stop.
  virtual BYTE Play(const wchar_t* file, HWND window) = 0;
  // On WM_VIDEONOTIFY: false when the video ended and was stopped.
  virtual bool Update() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() = 0;
};

ZELK_API iVideo* CreateVideo();

#endif
