// Bodies of operations whose family is not in this build yet. Each
// writes an error line naming itself to the debug log and returns the
// failure value of its kind (-1, a null pointer, or nothing): never a
// silent success. They live in a pending/ folder beside their family; a family
// that is built removes its file from that folder
// and defines the same members in its own source file.
#ifndef ZELK_GRAPHICS2D_NOT_BUILT_H
#define ZELK_GRAPHICS2D_NOT_BUILT_H

#include "ZelkCore.h"
#include "core/library_text.h"

namespace zelk {

inline void ReportNotBuilt(const char* operation) {
  ErrorMessage(zelk::Text("%s: not available in this build of Zelk"), operation);
}

}  // namespace zelk

#define ZELK_NOT_BUILT(result) \
  do {                         \
    zelk::ReportNotBuilt(__PRETTY_FUNCTION__); \
    return result;             \
  } while (0)

#endif
