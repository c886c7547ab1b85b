#include "core/jpeg_reader.h"

#include <memory>
#include <new>

#include "core/fallible_alloc.h"
#include "core/image_readers.h"
#include "core/jpeg_record.h"
#include "core/library_text.h"

namespace zelk {

namespace {

// "JPGE图形无法进行解码！"
const char kCannotDecode[] = "JPGE\xcd\xbc\xd0\xce\xce\xde\xb7\xa8\xbd\xf8\xd0\xd0\xbd\xe2\xc2\xeb\xa3\xa1";

// The 4-channel image arrives as R, G, B, A; it is kept as B, G, R, A with
// each colour weighted by A: c' = (c * A + 1) >> 8.
void PremultiplyToBgra(unsigned char* p, size_t count) {
  for (size_t i = 0; i < count; ++i, p += 4) {
    const unsigned a = p[3];
    const unsigned char r = p[0], g = p[1], b = p[2];
    p[0] = static_cast<unsigned char>((b * a + 1) >> 8);
    p[1] = static_cast<unsigned char>((g * a + 1) >> 8);
    p[2] = static_cast<unsigned char>((r * a + 1) >> 8);
  }
}

}  // namespace

bool DecodeJPG(const IjlReader& ijl, const char* name, const std::vector<uint8_t>& bytes, GRAPHICS_FILE* file) {
  // A record that cannot be had fails as the decoding does, with nothing
  // to free: the library is never called.
  std::unique_ptr<JpegRecordRoom> record = NewJpegRecord();
  if (!record) {
    Failed(Text(kCannotDecode));
    return false;
  }
  JPEG_CORE_PROPERTIES& props = record->props;
  // Freed once, on every path (the file's bytes belong to the caller).
  std::unique_ptr<unsigned char[]> pixels;
  try {
    if (ijl.init(&props) != IJL_OK) Failed(Text("Cannot initialize Intel JPEG library\n"));

    props.JPGFile = nullptr;
    props.JPGBytes = const_cast<unsigned char*>(bytes.data());
    props.JPGSizeBytes = static_cast<uint32_t>(bytes.size());
    if (ijl.read(&props, IJL_JBUFF_READPARAMS) != IJL_OK)
      Failed(Text("Cannot read JPEG file header from %s file\n"), name);

    int32_t channels;
    switch (props.JPGChannels) {
      case 1: props.JPGColor = IJL_G, props.DIBColor = IJL_BGR, channels = 3; break;
      case 3: props.JPGColor = IJL_YCBCR, props.DIBColor = IJL_BGR, channels = 3; break;
      case 4: props.JPGColor = IJL_YCBCRA_FPX, props.DIBColor = IJL_RGBA_FPX, channels = 4; break;
      default: props.JPGColor = props.DIBColor = IJL_OTHER, channels = props.JPGChannels; break;
    }
    props.DIBWidth = props.JPGWidth;
    props.DIBHeight = props.JPGHeight;
    props.DIBChannels = channels;
    // Sizes in 64 bits: a header's size can never wrap into a small buffer;
    // one that cannot be held is the exception path.
    const int64_t row = static_cast<int64_t>(props.DIBWidth) * channels;
    props.DIBPadBytes = static_cast<int32_t>((4 - row % 4) % 4);
    const int64_t total = (row + props.DIBPadBytes) * props.DIBHeight;
    if (row < 0 || props.DIBHeight < 0 || static_cast<uint64_t>(total) > kMaxImageBytes) throw std::bad_alloc();
    pixels.reset(TryNewArray<unsigned char>(static_cast<size_t>(total)));
    if (!pixels) throw std::bad_alloc();  // the exception path: nothing decoded
    props.DIBBytes = pixels.get();

    if (ijl.read(&props, IJL_JBUFF_READWHOLEIMAGE) != IJL_OK) {
      pixels.reset();
      props.DIBBytes = nullptr;
      Failed(Text("Cannot read image data from %s file\n"), name);
    }
    if (ijl.free(&props) != IJL_OK) Failed(Text("Cannot free Intel(R) JPEG library"));
    if (pixels && props.DIBColor == IJL_RGBA_FPX)
      PremultiplyToBgra(pixels.get(), static_cast<size_t>(props.DIBWidth) * props.DIBHeight);
  } catch (...) {
    ijl.free(&props);
    Failed(Text(kCannotDecode));
    return false;
  }
  file->width = props.DIBWidth;
  file->height = props.DIBHeight;
  file->pixels = pixels.release();
  return true;
}

}  // namespace zelk
