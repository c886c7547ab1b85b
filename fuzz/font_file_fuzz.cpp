// Any bytes as a bitmap-font file: reading it, finding glyphs and measuring
// text never leave the bytes that are there.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "core/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tagFont font;
  zelk::SetFontDefaults(&font);
  zelk::FontRead result = zelk::ReadFontFile(data, size, &font);
  if (result == zelk::FontRead::kTooShort) {
    if (size >= zelk::kFontHeaderSize || font.glyphs) abort();
    return 0;
  }
  if (font.fileLength != static_cast<int32_t>(size)) abort();
  // Touch every byte of each glyph found, for the address sanitizer.
  unsigned sum = 0;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const uint8_t* glyph = zelk::FontGlyph(font, data[i], data[i + 1]);
    if (!glyph) continue;
    int32_t bytes = data[i] > 0x80 ? font.wideSize : font.narrowSize;
    for (int32_t b = 0; b < bytes; ++b) sum += glyph[b];
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  long length = ZF_GetPixelLengthFromString(&text[0], &font);
  if (length < 0) abort();
  static volatile unsigned sink;
  sink = sum;
  delete[] font.glyphs;
  return 0;
}
