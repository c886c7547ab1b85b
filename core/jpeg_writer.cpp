/*
 * Describes a packed BGR picture in one zeroed heap record, then runs the library's init, write
 * and free on it in that order.
 */
#include "core/jpeg_writer.h"

#include <memory>

#include "core/jpeg_record.h"

namespace zelk {

IJLERR EncodeJPG(const IjlWriter& ijl, const char* file, unsigned char* bgr, int32_t width, int32_t height,
                 int32_t quality) {
  // Without a record nothing is called.
  std::unique_ptr<JpegRecordRoom> record = NewJpegRecord();
  if (!record) return IJL_INVALID_PROPERTIES;
  JPEG_CORE_PROPERTIES& props = record->props;
  const IJLERR init = ijl.init(&props);
  if (init != IJL_OK) return init;
  props.DIBWidth = width;
  props.DIBHeight = height;
  props.DIBChannels = 3;
  // Rows are exactly width * 3 bytes: width 5 gives 15, not rounded up to 16 as in DecodeJPG.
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
  const IJLERR written = ijl.write(&props, IJL_JFILE_WRITEWHOLEIMAGE);
  // The result of free is dropped, so a failed write's code still reaches the caller.
  ijl.free(&props);
  return written;
}

}  // namespace zelk
