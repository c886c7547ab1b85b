/*
 * Reduces a graph's queued events to one yes or no, and a signed result to one byte.
 */
#include "media/media_events.h"

namespace zelk::media {

bool TakeUntilComplete(EventSource& events) {
  int32_t code = 0;
  while (events.Next(&code)) {
    if (code == kEcComplete) return true;
  }
  return false;
}

uint8_t RunResultByte(int32_t run) {
  const uint8_t low = static_cast<uint8_t>(static_cast<uint32_t>(run) & 0xFF);
  // 0x80040000 ends in 00 and gives 5; 0x80070002 gives 2.
  if (run < 0 && low == 0) return 0x05;
  return low;
}

}  // namespace zelk::media
