// The demo's sound and video: the background MP3 looping through the run
// (mode 2, repeats -1, restarted on each WM_MP3NOTIFY), and a short video
// played full screen after the frames. The log shows the notifications.
#ifndef ZELK_DEMO_MEDIA_DEMO_H
#define ZELK_DEMO_MEDIA_DEMO_H

#include <windows.h>

#include "ZelkMedia.h"

class MediaDemo {
 public:
  // Starts the background music on the window.
  explicit MediaDemo(HWND window);
  ~MediaDemo();
  MediaDemo(const MediaDemo&) = delete;
  MediaDemo& operator=(const MediaDemo&) = delete;

  // From the window procedure: true when the message was the music's or
  // the video's notification.
  bool OnMessage(UINT message);
  // Plays the video to its end (at most a few seconds); true when it ended.
  bool PlayVideo();
  int Replays() const { return replays_; }

 private:
  HWND window_;
  iGameMusic* music_;
  iVideo* video_ = nullptr;
  int replays_ = 0;
  bool video_ended_ = false;
};

#endif
