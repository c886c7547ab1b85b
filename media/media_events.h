// The drain of a DirectShow graph's events on its notification message, and
// the byte a video's Run result becomes.
#ifndef ZELK_MEDIA_MEDIA_EVENTS_H
#define ZELK_MEDIA_MEDIA_EVENTS_H

#include <stdint.h>

namespace zelk::media {

constexpr int32_t kEcComplete = 1;  // EC_COMPLETE

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Takes the next queued event (and frees its parameters); false when
  // none is waiting.
  virtual bool Next(int32_t* code) = 0;
};

// Takes events until the first EC_COMPLETE, which it reports with true; the
// events behind it stay queued. False when the queue ran dry first.
bool TakeUntilComplete(EventSource& events);

// iVideo::Play's result for Run's HRESULT: its low byte, except that a
// failure whose low byte is 0 gives E_FAIL's (5), so it never reads as
// success.
uint8_t RunResultByte(int32_t run);

}  // namespace zelk::media

#endif
