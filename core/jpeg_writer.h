// The encoding half of iBitmapX::SaveJPG (pure): the steps it takes through
// the JPEG library's entry points once the library is loaded and the
// picture is in blue, green, red rows.
#ifndef ZELK_CORE_JPEG_WRITER_H
#define ZELK_CORE_JPEG_WRITER_H

#include <stdint.h>

#include "core/ijl15/ijl15.h"

namespace zelk {

struct IjlWriter {
  IjlInitFn init;
  IjlWriteFn write;
  IjlFreeFn free;
};

// Writes `file`: width x height pixels of blue, green, red bytes, rows top
// first without padding, stored as three-channel YCbCr with chroma halved
// in both directions at the caller's quality (passed on unchanged). The
// library is freed whenever its init succeeded, whatever the write gave.
// Nothing is reported; the result is the write's (or the init's) code, or
// IJL_INVALID_PROPERTIES when no record could be had (nothing called).
IJLERR EncodeJPG(const IjlWriter& ijl, const char* file, unsigned char* bgr, int32_t width, int32_t height,
                 int32_t quality);

}  // namespace zelk

#endif
