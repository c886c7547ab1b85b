// The package-or-disk rule that every reader of the library's own file
// formats follows: given a package, the file is read from it only; given
// none, from the disk only. Readers then parse the bytes as a span.
#ifndef ZELK_CORE_FILE_SOURCE_H
#define ZELK_CORE_FILE_SOURCE_H

#include <stdint.h>

#include <vector>

#include "ZelkCore.h"

namespace zelk {

// Reads the whole file `name` into `out` (replacing what it held). A missing
// package entry or disk file is reported through Failed with the
// missing-entry or missing-file message, and the result is false. Otherwise
// true, with `out` holding the bytes really read (a short package read has
// already been reported by the package and leaves `out` shorter).
bool ReadWholeFile(const char* name, iFilePackage* package, std::vector<uint8_t>& out);

// True when the file exists where ReadWholeFile would look for it (the
// package's entry, made current; or a disk file that opens). Reports nothing.
bool FileIsThere(const char* name, iFilePackage* package);

}  // namespace zelk

#endif
