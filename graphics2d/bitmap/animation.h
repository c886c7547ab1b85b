// CAnimation: an ordered list of frames, each a bitmap of the display with a
// drawing offset, and a playback position moved in ticks. The animation owns
// its frame records, never the frame bitmaps (the display does).
#ifndef ZELK_GRAPHICS2D_BITMAP_ANIMATION_H
#define ZELK_GRAPHICS2D_BITMAP_ANIMATION_H

#include <stdint.h>

#include <list>

#include "graphics2d/bitmap/bitmap_x.h"

class CAnimation : public CBitmapX {
 public:
  using FrameList = std::list<tagAnimationFrame*>;

  CAnimation();
  ~CAnimation() override;

  // Building (the display's animation loaders): append frames, then FirstFrame.
  void AppendFrame(iBitmapX* bitmap, int32_t offsetX = 0, int32_t offsetY = 0);
  const FrameList& Frames() const { return m_frames; }

  void SetColorKey(WORD key) override;
  int GetWidth() override;
  int GetHeight() override;
  WORD GetPixel(int x, int y) override;
  void TrimToContent() override;
  void CompressRLE() override;
  void CompressRLELiteral() override;
  void SaveAnimation(const char* file) override;
  void Play() override;
  void Stop() override;
  int GetFrameCount() override;
  void SetFrame(int n) override;
  void SetDelay(int ticks) override;
  void SetFramesColorKey(WORD key) override;
  void NextFrame() override;
  void PrevFrame() override;
  iBitmapX* GetCurrentFrame() override;
  void FirstFrame() override;
  void SetFrameDelay(int ticks) override;
  int GetFrameOffsetX() override;
  int GetFrameOffsetY() override;
  bool IsFirstFrame() override;
  bool IsEnd() override;
  void SeekFrame(int n) override;

  bool IsPlaying() const { return m_playing; }
  int32_t TickCount() const { return m_tickCount; }
  int32_t TicksPerFrame() const { return m_ticksPerFrame; }

 private:
  // One step along the cycle first, ..., last, end, first.
  FrameList::iterator Next(FrameList::iterator at);
  FrameList::iterator Prev(FrameList::iterator at);
  // Counts a tick; true when it completes a frame period.
  bool Tick();
  tagAnimationFrame* Current();

  FrameList m_frames;
  FrameList::iterator m_current = m_frames.end();
  bool m_playing = true;
  int32_t m_frameCount = 0;
  int32_t m_frameIndex = 0;
  int32_t m_ticksPerFrame = 1;
  int32_t m_tickCount = 0;
};

#endif
