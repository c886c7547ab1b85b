// ijl15.dll: the JPEG library interface of ijl15.h on libjpeg-turbo.
#include "core/ijl15/ijl15.h"

#include <limits.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

#include "core/ijl15/jpeg_frame.h"

namespace {

// Our state lives in the record's own block, which the caller leaves alone:
// a mark set by ijlInit and cleared by ijlFree.
constexpr uint32_t kReady = 0x314c4a49;  // "IJL1"

uint32_t Mark(const JPEG_CORE_PROPERTIES* p) {
  uint32_t mark;
  memcpy(&mark, p->lowLevel, sizeof mark);
  return mark;
}
void SetMark(JPEG_CORE_PROPERTIES* p, uint32_t mark) { memcpy(p->lowLevel, &mark, sizeof mark); }

bool Ready(const JPEG_CORE_PROPERTIES* p) { return p && Mark(p) == kReady; }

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
// pair is not one this library converts to or from.
int DibChannels(int color, int channels) {
  switch (color) {
    case IJL_RGB:
    case IJL_BGR: return channels == 3 ? 3 : 0;
    case IJL_G: return channels == 1 ? 1 : 0;
    case IJL_RGBA_FPX: return channels == 4 ? 4 : 0;
    default: return 0;
  }
}

// libjpeg reports an error by calling error_exit, which must not return:
// it jumps back to the call that set the trap. A warning (damaged or
// missing data that the decoder would fill with grey) fails the call too.
struct Trap {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void Jump(j_common_ptr c) { longjmp(reinterpret_cast<Trap*>(c->err)->jump, 1); }
void JumpOnWarning(j_common_ptr c, int level) {
  if (level < 0) Jump(c);
}
void Quiet(j_common_ptr) {}

void SetTrap(Trap* trap) {
  jpeg_std_error(&trap->mgr);
  trap->mgr.error_exit = Jump;
  trap->mgr.emit_message = JumpOnWarning;
  trap->mgr.output_message = Quiet;
}

// Adobe CMYK as the decoder delivers it (inverted), to R, G, B, A 255:
// each colour weighted by K, rounded as x * y / 255.
uint8_t Weigh(unsigned x, unsigned k) {
  const unsigned t = x * k + 128;
  return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}
void CmykToRgba(uint8_t* p, size_t count) {
  for (size_t i = 0; i < count; ++i, p += 4) {
    const unsigned k = p[3];
    p[0] = Weigh(p[0], k), p[1] = Weigh(p[1], k), p[2] = Weigh(p[2], k), p[3] = 255;
  }
}

// A progressive file may hold any number of scans, each of which walks the
// whole image again: more than any encoder writes is refused.
constexpr int kMaxScans = 500;

// Each 8 x 8 block of the image takes at least one bit of coded data (its
// DC code), so a frame claiming more blocks than eight a byte of the file
// cannot be whole. Refused before the decoder sets up, so a few bytes never
// make it allocate or walk gigabytes. (Arithmetic coding could in theory go
// below a bit a block; an image that flat is refused as well.)
bool FrameFitsItsBytes(const jpeg_decompress_struct& info, uint32_t bytes) {
  const uint64_t columns = (static_cast<uint64_t>(info.image_width) + 7) / 8;
  const uint64_t rows = (static_cast<uint64_t>(info.image_height) + 7) / 8;
  return columns * rows <= 8 * static_cast<uint64_t>(bytes);
}

// Kept apart from the C++ code: nothing here has a destructor that the
// error jump would skip.
struct Decoding {
  jpeg_decompress_struct info;
  Trap trap;
  jpeg_progress_mgr progress;
};

void CountScans(j_common_ptr c) {
  if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > kMaxScans) Jump(c);
}

IJLERR Decode(Decoding* d, JPEG_CORE_PROPERTIES* p, size_t stride) {
  d->info.err = &d->trap.mgr;
  SetTrap(&d->trap);
  if (setjmp(d->trap.jump)) {
    jpeg_destroy_decompress(&d->info);
    return IJL_BAD_JPEG;
  }
  jpeg_create_decompress(&d->info);
  d->progress.progress_monitor = CountScans;
  d->info.progress = &d->progress;
  jpeg_mem_src(&d->info, p->JPGBytes, p->JPGSizeBytes);
  jpeg_read_header(&d->info, TRUE);
  const bool cmyk = d->info.num_components == 4;
  if (d->info.image_width != static_cast<JDIMENSION>(p->DIBWidth) ||
      d->info.image_height != static_cast<JDIMENSION>(p->DIBHeight) || (cmyk && p->DIBColor != IJL_RGBA_FPX) ||
      !FrameFitsItsBytes(d->info, p->JPGSizeBytes)) {
    jpeg_destroy_decompress(&d->info);
    return IJL_BAD_JPEG;
  }
  switch (p->DIBColor) {
    case IJL_BGR: d->info.out_color_space = JCS_EXT_BGR; break;
    case IJL_RGB: d->info.out_color_space = JCS_RGB; break;
    case IJL_G: d->info.out_color_space = JCS_GRAYSCALE; break;
    default: d->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA; break;
  }
  jpeg_start_decompress(&d->info);
  while (d->info.output_scanline < d->info.output_height) {
    JSAMPROW row = p->DIBBytes + stride * d->info.output_scanline;
    jpeg_read_scanlines(&d->info, &row, 1);
  }
  jpeg_finish_decompress(&d->info);
  jpeg_destroy_decompress(&d->info);
  if (cmyk)
    for (int y = 0; y < p->DIBHeight; ++y) CmykToRgba(p->DIBBytes + stride * y, static_cast<size_t>(p->DIBWidth));
  return IJL_OK;
}

IJLERR ReadImage(JPEG_CORE_PROPERTIES* p) {
  zelk::JpegFrame f;
  if (!Frame(p, &f)) return IJL_BAD_JPEG;
  const int n = DibChannels(p->DIBColor, p->DIBChannels);
  if (!p->DIBBytes || n == 0 || p->DIBWidth != f.width || p->DIBHeight != f.height || p->DIBPadBytes < 0)
    return IJL_BAD_DIB;
  const size_t stride = static_cast<size_t>(p->DIBWidth) * n + static_cast<size_t>(p->DIBPadBytes);
  Decoding d;
  return Decode(&d, p, stride);
}

struct Encoding {
  jpeg_compress_struct info;
  Trap trap;
  unsigned char* out;  // the file's bytes, allocated by libjpeg with malloc
  unsigned long size;
};

IJLERR Encode(Encoding* e, JPEG_CORE_PROPERTIES* p, int n, size_t stride) {
  e->out = nullptr;
  e->size = 0;
  e->info.err = &e->trap.mgr;
  SetTrap(&e->trap);
  if (setjmp(e->trap.jump)) {
    jpeg_destroy_compress(&e->info);
    return IJL_BAD_DIB;
  }
  jpeg_create_compress(&e->info);
  jpeg_mem_dest(&e->info, &e->out, &e->size);
  e->info.image_width = static_cast<JDIMENSION>(p->DIBWidth);
  e->info.image_height = static_cast<JDIMENSION>(p->DIBHeight);
  e->info.input_components = n;
  e->info.in_color_space = p->DIBColor == IJL_BGR ? JCS_EXT_BGR : p->DIBColor == IJL_RGB ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&e->info);
  jpeg_set_colorspace(&e->info, p->JPGColor == IJL_G ? JCS_GRAYSCALE : JCS_YCbCr);
  // Quality outside 1..100 is taken as the nearest end.
  jpeg_set_quality(&e->info, p->jquality, TRUE);
  // 4:1:1 in the library's own naming: chroma halved in both directions
  // (luma sampled 2 x 2, each chroma channel 1 x 1); otherwise every channel in full.
  const int luma = p->JPGSubsampling == IJL_411 ? 2 : 1;
  e->info.comp_info[0].h_samp_factor = e->info.comp_info[0].v_samp_factor = luma;
  for (int c = 1; c < e->info.num_components; ++c)
    e->info.comp_info[c].h_samp_factor = e->info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&e->info, TRUE);
  while (e->info.next_scanline < e->info.image_height) {
    JSAMPROW row = p->DIBBytes + stride * e->info.next_scanline;
    jpeg_write_scanlines(&e->info, &row, 1);
  }
  jpeg_finish_compress(&e->info);
  jpeg_destroy_compress(&e->info);
  return IJL_OK;
}

IJLERR WriteImage(JPEG_CORE_PROPERTIES* p) {
  const int n = DibChannels(p->DIBColor, p->DIBChannels);
  if (!p->DIBBytes || (n != 3 && n != 1) || p->DIBWidth <= 0 || p->DIBHeight <= 0 || p->DIBPadBytes < 0)
    return IJL_BAD_DIB;
  // Colour in YCbCr (three channels) or grey; chroma halved both ways or not at all.
  const bool colour = p->JPGColor == IJL_YCBCR && p->JPGChannels == 3 && n == 3;
  const bool grey = p->JPGColor == IJL_G && p->JPGChannels == 1;
  if ((!colour && !grey) || (p->JPGSubsampling != IJL_411 && p->JPGSubsampling != IJL_NONE))
    return IJL_UNSUPPORTED;
  if (!p->JPGFile) return IJL_FILE_ERROR;
  const size_t stride = static_cast<size_t>(p->DIBWidth) * n + static_cast<size_t>(p->DIBPadBytes);
  Encoding e;
  const IJLERR encoded = Encode(&e, p, n, stride);
  IJLERR result = encoded;
  if (encoded == IJL_OK) {
    // The file is made only once the image is encoded.
    FILE* f = fopen(p->JPGFile, "wb");
    if (!f) {
      result = IJL_FILE_ERROR;
    } else {
      const bool whole = fwrite(e.out, 1, e.size, f) == e.size;
      if (fclose(f) != 0 || !whole) result = IJL_FILE_ERROR;
    }
  }
  free(e.out);
  return result;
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
  SetMark(props, kReady);
  return IJL_OK;
}

IJLERR IJL_CALL ijlFree(JPEG_CORE_PROPERTIES* props) {
  if (!Ready(props)) return IJL_INVALID_PROPERTIES;
  SetMark(props, 0);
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
