/*
 * Plays looping background music and, on request, one video, both driven by window messages. The
 * window procedure passes messages to OnMessage, which lets the players react and records a replay
 * or the video's end. PlayVideo runs its own message loop, so the flag it waits on is set from
 * inside its own dispatch calls.
 */
#include "media_demo.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "ZelkCore.h"

namespace {

char* F(const char* s) { return const_cast<char*>(s); }

// A file the build put beside the demo program.
std::string BesideProgram(const char* name) {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A path that does not fit gives n equal to MAX_PATH and so an empty string; find_last_of then
  // returns npos, npos + 1 wraps to 0, and the result is the bare file name.
  std::string s(path, n < MAX_PATH ? n : 0);
  return s.substr(0, s.find_last_of('\\') + 1) + name;
}

}  // namespace

MediaDemo::MediaDemo(HWND window) : window_(window), music_(CreateMusic(window)) {
  g_pMusic = music_;
  music_->SetBackgroundMode(2);
  music_->SetBackgroundRepeats(-1);
  std::string mp3 = BesideProgram("media_loop.mp3");
  music_->LoadBackground(&mp3[0]);
  music_->PlayBackground();
  InfoMessage(F("demo: background music media_loop.mp3 playing, looping"));
}

MediaDemo::~MediaDemo() {
  music_->StopBackground();
  InfoMessage(F("demo: background music stopped after %d replays"), replays_);
  printf("background music: %d replays\n", replays_);
  delete video_;
  g_pMusic = nullptr;
  delete music_;
}

bool MediaDemo::OnMessage(UINT message) {
  if (message == WM_MP3NOTIFY) {
    if (!music_->OnMP3Notify()) {
      ++replays_;
      InfoMessage(F("demo: WM_MP3NOTIFY handled: the piece completed and was replayed (%d)"), replays_);
    }
    return true;
  }
  if (message == WM_VIDEONOTIFY) {
    if (video_ && !video_->Update()) {
      video_ended_ = true;
      InfoMessage(F("demo: WM_VIDEONOTIFY handled: the video completed and the player stopped"));
    }
    return true;
  }
  return false;
}

bool MediaDemo::PlayVideo() {
  if (!video_) video_ = CreateVideo();
  std::string name = BesideProgram("media_clip.avi");
  // One extra element, because the length of -1 makes the conversion write the terminating null
  // too.
  std::wstring wide(name.size() + 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
  video_ended_ = false;
  const DWORD start = GetTickCount();
  const int result = video_->Play(wide.c_str(), window_);
  InfoMessage(F("demo: video media_clip.avi started, Play gave %d"), result);
  // The unsigned difference stays right when the tick count wraps to 0, so the 8000 ms limit still
  // holds.
  while (!video_ended_ && GetTickCount() - start < 8000) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
  if (!video_ended_) video_->Stop();
  const DWORD ms = GetTickCount() - start;
  InfoMessage(F("demo: video %s in %lu ms"), video_ended_ ? "played to its end" : "stopped unfinished", ms);
  printf("video: %s in %lu ms\n", video_ended_ ? "played to its end" : "stopped unfinished", ms);
  return video_ended_;
}
