#include "media/wide_name.h"

namespace zelk::media {

bool WidenName(const char* name, uint16_t* out, int capacity, WideConverter convert) {
  if (capacity <= 0) return false;
  out[0] = 0;
  if (!name) return false;
  // Sized first, so a name that does not fit never leaves a partial,
  // unterminated conversion behind.
  const int needed = convert(name, nullptr, 0);
  if (needed <= 0 || needed > capacity) return false;
  const int written = convert(name, out, capacity);
  if (written != needed || out[written - 1] != 0) {
    out[0] = 0;
    return false;
  }
  return true;
}

}  // namespace zelk::media
