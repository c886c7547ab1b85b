// Shared by the three image readers.
#ifndef ZELK_CORE_IMAGE_READERS_H
#define ZELK_CORE_IMAGE_READERS_H

#include <stdint.h>

namespace zelk {

// The largest pixel array a reader makes: sizes are signed 32-bit in the
// record, and a 32-bit process could not hold more. Larger images fail the
// same way on every build.
inline constexpr uint64_t kMaxImageBytes = INT32_MAX;

// "文件〈%s〉已成功打开！" with the file's name: logged when a reader succeeds.
inline constexpr const char kImageOpened[] =
    "\xce\xc4\xbc\xfe\xa1\xb4%s\xa1\xb5\xd2\xd1\xb3\xc9\xb9\xa6\xb4\xf2\xbf\xaa\xa3\xa1";

}  // namespace zelk

#endif
