// iBitmapX::SaveJPG: ijl15.dll loaded by full path for the call, every entry
// point the writer needs checked, then the encoding steps of jpeg_writer.
#include <vector>

#include "core/jpeg_writer.h"
#include "core/library_text.h"
#include "core/win/ijl_library.h"
#include "graphics2d/bitmap/saver_pixels.h"

using zelk::Text;

void CBitmapX::SaveJPG(const char* file, int quality) {
  zelk::CIjlLibrary ijl;  // released on every path
  if (!ijl.Load() || !ijl.CanWrite()) {
    Failed(Text(zelk::kIjlLoadFailed));
    return;
  }
  if (m_format != BFMT_BUFFER16) {
    Failed(Text(zelk::kSaveWrongType));
    return;
  }
  std::vector<uint8_t> bgr;
  if (!zelk::PixelsAsBgr(this, &bgr)) return;
  zelk::EncodeJPG({ijl.init, ijl.write, ijl.free}, file, bgr.data(), m_width, m_height, quality);
}
