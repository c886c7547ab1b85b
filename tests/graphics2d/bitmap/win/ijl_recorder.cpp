// A JPEG library that writes down, for each ijlWrite, what the saver handed
// it (one line a call, appended to ijl-write.txt in the current folder) and
// writes no JPEG: the call fails as for a picture it cannot take.
#define IJL15_BUILDING
#include <stdio.h>

#include "core/ijl15/ijl15.h"

IJLERR IJL_CALL ijlInit(JPEG_CORE_PROPERTIES* props) { return props ? IJL_OK : IJL_INVALID_PROPERTIES; }
IJLERR IJL_CALL ijlFree(JPEG_CORE_PROPERTIES*) { return IJL_OK; }
IJLERR IJL_CALL ijlRead(JPEG_CORE_PROPERTIES*, int) { return IJL_BAD_IO_TYPE; }

IJLERR IJL_CALL ijlWrite(JPEG_CORE_PROPERTIES* p, int ioType) {
  if (!p) return IJL_INVALID_PROPERTIES;
  FILE* log = fopen("ijl-write.txt", "ab");
  if (!log) return IJL_FILE_ERROR;
  fprintf(log,
          "%s: io %d; DIB %d x %d, %d channels, pad %d, colour %d; JPG %d x %d, %d channels, colour %d, "
          "subsampling %d; quality %d\n",
          p->JPGFile ? p->JPGFile : "(none)", ioType, static_cast<int>(p->DIBWidth), static_cast<int>(p->DIBHeight),
          static_cast<int>(p->DIBChannels), static_cast<int>(p->DIBPadBytes), static_cast<int>(p->DIBColor),
          static_cast<int>(p->JPGWidth), static_cast<int>(p->JPGHeight), static_cast<int>(p->JPGChannels),
          static_cast<int>(p->JPGColor), static_cast<int>(p->JPGSubsampling), static_cast<int>(p->jquality));
  fclose(log);
  return IJL_BAD_DIB;
}
