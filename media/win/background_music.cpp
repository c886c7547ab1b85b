// The background piece of the music manager: a listed segment in modes 0
// and 1, a DirectShow graph in mode 2.
#include "ZelkCore.h"
#include "core/library_text.h"
#include "media/background_mode.h"
#include "media/wide_name.h"
#include "media/win/game_music.h"

using zelk::Text;
using zelk::media::BackgroundKind;
using zelk::media::KindOfMode;
using zelk::media::kRepeatForever;

int CGameMusic::SetBackgroundMode(int mode) {
  background_mode_ = mode;
  return 0;
}

int CGameMusic::SetBackgroundRepeats(int repeats) {
  background_repeats_ = repeats;
  if (background_loaded_ && KindOfMode(background_mode_) == BackgroundKind::kSegment && background_segment_)
    background_segment_->SetRepeats(static_cast<DWORD>(repeats));
  return 0;
}

// Releases what the current mode names; a kind loaded under another mode
// stays as it is.
void CGameMusic::ReleaseBackground() {
  switch (KindOfMode(background_mode_)) {
    case BackgroundKind::kSegment:
      if (background_segment_) ReleaseSegment(background_segment_);
      background_segment_ = nullptr;
      break;
    case BackgroundKind::kGraph:
      graph_.Release();
      break;
    case BackgroundKind::kNone:
      break;
  }
  background_loaded_ = false;
}

int CGameMusic::LoadBackground(char* file) {
  if (background_loaded_) ReleaseBackground();
  switch (KindOfMode(background_mode_)) {
    case BackgroundKind::kSegment: {
      iMusicSegment* made = background_segment_;
      // A segment whose set-up failed is handed over unlisted: nobody else
      // would delete it.
      if (FAILED(CreateSegmentFromFile(&made, file, TRUE, FALSE, nullptr)) && made != background_segment_) {
        delete made;
        made = nullptr;
      }
      background_segment_ = made;
      if (background_segment_) background_segment_->SetRepeats(static_cast<DWORD>(background_repeats_));
      background_loaded_ = true;
      break;
    }
    case BackgroundKind::kGraph: {
      // Make releases a graph still held from a load under an earlier mode.
      // Without a graph the background has nothing to play or stop.
      if (SUCCEEDED(graph_.Make(zelk::media::FilterGraph::kSeeking))) {
        WCHAR name[zelk::media::kGraphNameUnits];
        // A name that does not fit leaves the graph empty, as a file that
        // cannot be opened does.
        if (zelk::media::WidenAnsiName(file, name, zelk::media::kGraphNameUnits))
          graph_.builder->RenderFile(name, nullptr);
      }
      background_loaded_ = true;
      break;
    }
    case BackgroundKind::kNone:
      break;
  }
  return 0;
}

int CGameMusic::PlayBackground() {
  if (!background_loaded_ || background_mode_ < 0) return 0;
  switch (KindOfMode(background_mode_)) {
    case BackgroundKind::kSegment:
      if (background_segment_) background_segment_->Play(DMUS_SEGF_DEFAULT, nullptr);
      break;
    case BackgroundKind::kGraph: {
      if (!graph_.Held()) break;
      if (background_repeats_ == kRepeatForever) {
        if (graph_.events->SetNotifyWindow(reinterpret_cast<OAHWND>(window_), WM_MP3NOTIFY, 0) == S_OK)
          InfoMessage(Text("WM_MP3NOTIFY installed!"));
        // A stop switched the notifications off; the window alone does not
        // switch them on again.
        graph_.events->SetNotifyFlags(0);
      } else {
        graph_.events->SetNotifyFlags(AM_MEDIAEVENT_NONOTIFY);
      }
      LONGLONG current = 0, stop = 0;
      graph_.seeking->GetPositions(&current, &stop);
      if (current >= stop && background_repeats_ == kRepeatForever) {
        LONGLONG start = 0;
        graph_.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
      }
      graph_.control->Run();
      break;
    }
    case BackgroundKind::kNone:
      break;
  }
  return 0;
}

int CGameMusic::StopBackground() {
  if (!background_loaded_ || background_mode_ < 0) return 0;
  switch (KindOfMode(background_mode_)) {
    case BackgroundKind::kSegment:
      if (background_segment_) background_segment_->Stop(0);
      break;
    case BackgroundKind::kGraph:
      if (!graph_.Held()) break;
      graph_.events->SetNotifyFlags(AM_MEDIAEVENT_NONOTIFY);
      graph_.control->Stop();
      graph_.builder->Abort();
      break;
    case BackgroundKind::kNone:
      break;
  }
  return 0;
}

bool CGameMusic::OnMP3Notify() {
  if (!graph_.events) return true;
  zelk::media::GraphEvents events(graph_.events);
  if (!zelk::media::TakeUntilComplete(events)) return true;
  if (background_repeats_ == kRepeatForever) {
    PlayBackground();
    InfoMessage(Text("WM_MP3NOTIFY PlayBG!"));
  } else {
    StopBackground();
    InfoMessage(Text("WM_MP3NOTIFY StopBG!"));
  }
  return false;
}
