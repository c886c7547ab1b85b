/*
 * Encodes a caller's pixel buffer to a JPEG file by filling one zeroed property block between the
 * library's init and write calls, then freeing the library's state.
 */
#include "core/jpeg_writer.h"

#include <string.h>

namespace zelk {

IJLERR EncodeJPG(const IjlWriter& ijl, const char* file, unsigned char* bgr, int32_t width, int32_t height,
                 int32_t quality) {
  JPEG_CORE_PROPERTIES props;
  memset(&props, 0, sizeof props);
  const IJLERR init = ijl.init(&props);
  if (init != IJL_OK) return init;
  props.DIBWidth = width;
  props.DIBHeight = height;
  props.DIBChannels = 3;
  props.DIBPadBytes = 0;
  props.DIBColor = IJL_BGR;
  props.DIBBytes = bgr;
  props.JPGFile = file;
  props.JPGWidth = width;
  props.JPGHeight = height;
  props.JPGChannels = 3;
  props.JPGColor = IJL_YCBCR;
  props.JPGSubsampling = IJL_411;
  props.jquality = quality;
  // Kept aside so that the free below runs after a failed write too, without replacing its code.
  const IJLERR written = ijl.write(&props, IJL_JFILE_WRITEWHOLEIMAGE);
  ijl.free(&props);
  return written;
}

}  // namespace zelk
