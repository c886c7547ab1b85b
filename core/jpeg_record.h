// The properties record the reader and the saver hand the JPEG library
// (pure). The library's own block is as long as its release makes it (the
// record is 20072 bytes in the last 1.5 release) and its ijlInit writes up
// to the end of it: the engine gives the record more room than that,
// zeroed, and on the heap, never in a frame on the stack that the library
// could write past.
#ifndef ZELK_CORE_JPEG_RECORD_H
#define ZELK_CORE_JPEG_RECORD_H

#include <stddef.h>

#include <memory>
#include <new>

#include "core/ijl15/ijl15.h"

namespace zelk {

constexpr size_t kJpegRecordRoom = 32 * 1024;

struct JpegRecordRoom {
  JPEG_CORE_PROPERTIES props;
  unsigned char spare[kJpegRecordRoom - sizeof(JPEG_CORE_PROPERTIES)];
};
static_assert(sizeof(JpegRecordRoom) >= kJpegRecordRoom, "the record's room holds 32 KiB");

// A zeroed record with its room; null when the memory cannot be had.
inline std::unique_ptr<JpegRecordRoom> NewJpegRecord() {
  return std::unique_ptr<JpegRecordRoom>(new (std::nothrow) JpegRecordRoom());
}

}  // namespace zelk

#endif
