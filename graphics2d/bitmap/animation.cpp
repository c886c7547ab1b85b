// CAnimation: frames, playback in ticks, and the per-frame forms of the
// bitmap operations.
#include "graphics2d/bitmap/animation.h"

CAnimation::CAnimation() { m_type = BTYPE_ANIMATION; }

CAnimation::~CAnimation() {
  // The records only: the frame bitmaps belong to the display.
  for (tagAnimationFrame* frame : m_frames) delete frame;
  m_frames.clear();
}

void CAnimation::AppendFrame(iBitmapX* bitmap, int32_t offsetX, int32_t offsetY) {
  m_frames.push_back(new tagAnimationFrame{bitmap, offsetX, offsetY});
  ++m_frameCount;
}

// ---- positions -------------------------------------------------------------------

CAnimation::FrameList::iterator CAnimation::Next(FrameList::iterator at) {
  return at == m_frames.end() ? m_frames.begin() : ++at;
}

CAnimation::FrameList::iterator CAnimation::Prev(FrameList::iterator at) {
  return at == m_frames.begin() ? m_frames.end() : --at;
}

tagAnimationFrame* CAnimation::Current() { return m_current == m_frames.end() ? nullptr : *m_current; }

bool CAnimation::Tick() {
  if (!m_playing) return false;
  if (++m_tickCount < m_ticksPerFrame) return false;
  m_tickCount = 0;
  return true;
}

void CAnimation::NextFrame() {
  if (!Tick()) return;
  ++m_frameIndex;
  m_current = Next(m_current);
  if (m_current == m_frames.end()) m_current = m_frames.begin();  // wrap from the last to the first
  if (m_frameIndex > m_frameCount) m_frameIndex = 0;
}

void CAnimation::PrevFrame() {
  if (!Tick()) return;
  --m_frameIndex;
  m_current = Prev(m_current);
  if (m_current == m_frames.end()) m_current = Prev(m_frames.end());  // wrap from the first to the last
  if (m_frameIndex < 0) m_frameIndex = 0;
}

void CAnimation::FirstFrame() {
  m_current = m_frames.begin();
  m_frameIndex = 0;
}

void CAnimation::SetFrame(int n) {
  if (n < 0 || static_cast<size_t>(n) > m_frames.size()) return;
  FirstFrame();
  for (int i = 0; i < n; ++i) NextFrame();
}

void CAnimation::SeekFrame(int n) {
  FirstFrame();
  if (n <= 0) return;
  // The positions form a cycle of frames + 1 (the end position).
  size_t steps = static_cast<size_t>(n) % (m_frames.size() + 1);
  for (size_t i = 0; i < steps; ++i) m_current = Next(m_current);
}

void CAnimation::Play() {
  m_playing = true;
  NextFrame();
}

void CAnimation::Stop() { m_playing = false; }
int CAnimation::GetFrameCount() { return m_frameCount; }
void CAnimation::SetDelay(int ticks) { m_ticksPerFrame = ticks; }
void CAnimation::SetFrameDelay(int ticks) { m_ticksPerFrame = ticks; }
bool CAnimation::IsFirstFrame() { return m_current == m_frames.begin(); }
bool CAnimation::IsEnd() { return m_current == m_frames.end(); }

// ---- the current frame -------------------------------------------------------------

iBitmapX* CAnimation::GetCurrentFrame() {
  tagAnimationFrame* frame = Current();
  return frame ? frame->bitmap : nullptr;
}

int CAnimation::GetWidth() {
  iBitmapX* bitmap = GetCurrentFrame();
  return bitmap ? bitmap->GetWidth() : 0;
}

int CAnimation::GetHeight() {
  iBitmapX* bitmap = GetCurrentFrame();
  return bitmap ? bitmap->GetHeight() : 0;
}

WORD CAnimation::GetPixel(int x, int y) {
  iBitmapX* bitmap = GetCurrentFrame();
  return bitmap ? bitmap->GetPixel(x, y) : 0;
}

int CAnimation::GetFrameOffsetX() {
  tagAnimationFrame* frame = Current();
  return frame ? frame->offsetX : 0;
}

int CAnimation::GetFrameOffsetY() {
  tagAnimationFrame* frame = Current();
  return frame ? frame->offsetY : 0;
}

// ---- every frame ------------------------------------------------------------------------

void CAnimation::SetColorKey(WORD key) {
  for (tagAnimationFrame* frame : m_frames)
    if (frame->bitmap) frame->bitmap->SetColorKey(key);
}

void CAnimation::SetFramesColorKey(WORD key) { SetColorKey(key); }

void CAnimation::TrimToContent() {
  for (tagAnimationFrame* frame : m_frames) {
    iBitmapX* bitmap = frame->bitmap;
    // Frames without 16-bit pixels are not cropped and keep their offsets.
    if (!bitmap || bitmap->GetFormat() != BFMT_BUFFER16 || !bitmap->GetBuffer()) continue;
    int32_t left = bitmap->GetContentLeft(), top = bitmap->GetContentTop();
    // Without content the left bound is the width: such a frame is not
    // cropped, so its origin stays its own.
    bool empty = left >= bitmap->GetWidth();
    frame->offsetX = empty ? 0 : left;
    frame->offsetY = empty ? 0 : top;
    bitmap->TrimToContent();
  }
}

void CAnimation::CompressRLE() {
  for (tagAnimationFrame* frame : m_frames)
    if (frame->bitmap) frame->bitmap->CompressRLE();
}

void CAnimation::CompressRLELiteral() {
  for (tagAnimationFrame* frame : m_frames)
    if (frame->bitmap) frame->bitmap->CompressRLELiteral();
}
