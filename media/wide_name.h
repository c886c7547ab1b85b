// File names widened to UTF-16 for DirectMusic and DirectShow, checked: a
// name that does not fit fails and leaves an empty, terminated buffer.
#ifndef ZELK_MEDIA_WIDE_NAME_H
#define ZELK_MEDIA_WIDE_NAME_H

#include <stddef.h>
#include <stdint.h>

namespace zelk::media {

// The code-page conversion of a NUL-terminated name, as MultiByteToWideChar
// does it with length -1: the UTF-16 units written including the
// terminator, or with capacity 0 the units needed; 0 on failure.
using WideConverter = int (*)(const char* name, uint16_t* out, int capacity);

// Room of the name buffers: the segment loader's and the background graph's.
constexpr int kSegmentNameUnits = 260;
constexpr int kGraphNameUnits = 256;

// True when the whole name, with its terminator, went into out[capacity].
bool WidenName(const char* name, uint16_t* out, int capacity, WideConverter convert);

}  // namespace zelk::media

#endif
