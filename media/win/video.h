// iVideo: one video at a time, full screen, through a DirectShow graph.
#ifndef ZELK_MEDIA_WIN_VIDEO_H
#define ZELK_MEDIA_WIN_VIDEO_H

#include "ZelkMedia.h"
#include "media/win/media_com.h"

class CVideo : public iVideo {
 public:
  CVideo() = default;
  ~CVideo() override;
  CVideo(const CVideo&) = delete;
  CVideo& operator=(const CVideo&) = delete;

  BYTE Play(const wchar_t* file, HWND window) override;
  bool Update() override;
  void Stop() override;
  bool IsPlaying() override;

  const zelk::media::FilterGraph& Graph() const { return graph_; }

 private:
  zelk::media::FilterGraph graph_;
  bool playing_ = false;
  // Whether the CoInitialize of the Play in force succeeded, so that only
  // then is it balanced.
  bool com_initialised_ = false;
};

#endif
