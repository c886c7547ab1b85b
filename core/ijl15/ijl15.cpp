// ijl15.dll: the JPEG library interface of ijl15.h on the stb codecs.
#include "core/ijl15/ijl15.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "core/ijl15/jpeg_frame.h"

namespace {

constexpr uint32_t kReady = 0x314c4a49;  // "IJL1": set by ijlInit, cleared by ijlFree

bool Ready(const JPEG_CORE_PROPERTIES* p) { return p && p->state == kReady; }

bool Frame(const JPEG_CORE_PROPERTIES* p, zelk::JpegFrame* frame) {
  return p->JPGBytes && zelk::ScanJpegFrame(p->JPGBytes, p->JPGSizeBytes, frame);
}

IJLERR ReadParams(JPEG_CORE_PROPERTIES* p) {
  zelk::JpegFrame f;
  if (!Frame(p, &f)) return IJL_BAD_JPEG;
  p->JPGWidth = f.width;
  p->JPGHeight = f.height;
  p->JPGChannels = f.components;
  p->JPGColor = f.components == 1 ? IJL_G : f.components == 3 ? IJL_YCBCR : f.components == 4 ? IJL_YCBCRA_FPX : IJL_OTHER;
  return IJL_OK;
}

// Bytes a pixel the image in memory takes for its colour space; 0 when the
// pair is not one this library converts to.
int DibChannels(int color, int channels) {
  switch (color) {
    case IJL_RGB:
    case IJL_BGR: return channels == 3 ? 3 : 0;
    case IJL_G: return channels == 1 ? 1 : 0;
    case IJL_RGBA_FPX: return channels == 4 ? 4 : 0;
    default: return 0;
  }
}

IJLERR ReadImage(JPEG_CORE_PROPERTIES* p) {
  zelk::JpegFrame f;
  if (!Frame(p, &f) || p->JPGSizeBytes > INT_MAX) return IJL_BAD_JPEG;
  // The decoder trusts its Huffman tables; a damaged one is refused here.
  if (!zelk::JpegTablesAreSound(p->JPGBytes, p->JPGSizeBytes)) return IJL_BAD_JPEG;
  const int n = DibChannels(p->DIBColor, p->DIBChannels);
  if (!p->DIBBytes || n == 0 || p->DIBWidth != f.width || p->DIBHeight != f.height || p->DIBPadBytes < 0)
    return IJL_BAD_DIB;
  int w = 0, h = 0, c = 0;
  unsigned char* img = stbi_load_from_memory(p->JPGBytes, static_cast<int>(p->JPGSizeBytes), &w, &h, &c, n);
  if (!img) return IJL_BAD_JPEG;
  if (w != f.width || h != f.height) {
    stbi_image_free(img);
    return IJL_BAD_JPEG;
  }
  const size_t row = static_cast<size_t>(w) * n;
  const size_t stride = row + static_cast<size_t>(p->DIBPadBytes);
  for (int y = 0; y < h; ++y) {
    const unsigned char* src = img + row * y;
    unsigned char* dst = p->DIBBytes + stride * y;
    if (p->DIBColor == IJL_BGR) {
      for (int x = 0; x < w; ++x, src += 3, dst += 3) dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
    } else {
      memcpy(dst, src, row);  // RGB, grey and RGBA are stb's own orders
    }
  }
  stbi_image_free(img);
  return IJL_OK;
}

void WriteToFile(void* context, void* data, int size) {
  FILE** f = static_cast<FILE**>(context);
  if (*f && fwrite(data, 1, static_cast<size_t>(size), *f) != static_cast<size_t>(size)) {
    fclose(*f);
    *f = nullptr;
  }
}

IJLERR WriteImage(JPEG_CORE_PROPERTIES* p) {
  const int n = DibChannels(p->DIBColor, p->DIBChannels);
  if (!p->DIBBytes || (n != 3 && n != 1) || p->DIBWidth <= 0 || p->DIBHeight <= 0 || p->DIBPadBytes < 0)
    return IJL_BAD_DIB;
  if (!p->JPGFile) return IJL_FILE_ERROR;
  // stb takes rows without padding in R, G, B order.
  const size_t row = static_cast<size_t>(p->DIBWidth) * n;
  const size_t stride = row + static_cast<size_t>(p->DIBPadBytes);
  std::vector<unsigned char> rgb(row * static_cast<size_t>(p->DIBHeight));
  for (int y = 0; y < p->DIBHeight; ++y) {
    const unsigned char* src = p->DIBBytes + stride * y;
    unsigned char* dst = rgb.data() + row * y;
    if (p->DIBColor == IJL_BGR) {
      for (int x = 0; x < p->DIBWidth; ++x, src += 3, dst += 3) dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
    } else {
      memcpy(dst, src, row);
    }
  }
  FILE* f = fopen(p->JPGFile, "wb");
  if (!f) return IJL_FILE_ERROR;
  int ok = stbi_write_jpg_to_func(WriteToFile, &f, p->DIBWidth, p->DIBHeight, n, rgb.data(), p->jquality);
  if (!f) return IJL_FILE_ERROR;
  if (fclose(f) != 0 || !ok) return IJL_FILE_ERROR;
  return IJL_OK;
}

}  // namespace

IJLERR IJL_CALL ijlInit(JPEG_CORE_PROPERTIES* props) {
  if (!props) return IJL_INVALID_PROPERTIES;
  memset(props, 0, sizeof *props);
  props->DIBChannels = 3;
  props->DIBColor = IJL_BGR;
  props->JPGChannels = 3;
  props->JPGColor = IJL_YCBCR;
  props->JPGSubsampling = IJL_411;
  props->jquality = 75;
  props->state = kReady;
  return IJL_OK;
}

IJLERR IJL_CALL ijlFree(JPEG_CORE_PROPERTIES* props) {
  if (!Ready(props)) return IJL_INVALID_PROPERTIES;
  props->state = 0;
  return IJL_OK;
}

IJLERR IJL_CALL ijlRead(JPEG_CORE_PROPERTIES* props, int ioType) {
  if (!Ready(props)) return IJL_INVALID_PROPERTIES;
  switch (ioType) {
    case IJL_JBUFF_READPARAMS: return ReadParams(props);
    case IJL_JBUFF_READWHOLEIMAGE: return ReadImage(props);
    default: return IJL_BAD_IO_TYPE;
  }
}

IJLERR IJL_CALL ijlWrite(JPEG_CORE_PROPERTIES* props, int ioType) {
  if (!Ready(props)) return IJL_INVALID_PROPERTIES;
  return ioType == IJL_JFILE_WRITEWHOLEIMAGE ? WriteImage(props) : IJL_BAD_IO_TYPE;
}
