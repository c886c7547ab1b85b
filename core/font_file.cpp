/*
 * Turns the bytes of a font file into a tagFont, finds single glyphs in it and measures text in
 * pixels. ReadFontFile copies everything after the header into an array the font owns, which
 * ZF_ReleaseFont frees together with the font. FontGlyph relies on the sizes and fileLength set
 * there to keep its offsets inside that array.
 */
#include "core/font_file.h"

#include <string.h>

#include <limits>

#include "core/fallible_alloc.h"

tagFont& tagFont::operator=(const tagFont&) = default;

namespace zelk {

void SetFontDefaults(tagFont* font) {
  *font = tagFont();
  font->kind = 1;
  font->wideWidth = 12;
  font->height = 12;
  font->narrowWidth = 6;
  font->narrowSize = 72;
  font->wideSize = 144;
  font->glyphs = nullptr;
  font->spacing = 0;
  font->spare1 = 1;
  font->spare2 = 16;
  font->mode = 3;
  font->blendAlpha = 16;
  font->colour2 = 0;
}

FontRead ReadFontFile(const uint8_t* data, size_t size, tagFont* font) {
  if (size < kFontHeaderSize || size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    return FontRead::kTooShort;
  }
  size_t glyphBytes = size - kFontHeaderSize;
  unsigned char* glyphs = TryNewArray<unsigned char>(glyphBytes);
  if (!glyphs) return FontRead::kNoMemory;
  memcpy(glyphs, data + kFontHeaderSize, glyphBytes);
  // Reached only once the copy is made, so a failed read leaves the font untouched. The font must
  // not own an array yet, as its pointer is overwritten here.
  SetFontDefaults(font);
  font->fileLength = static_cast<int32_t>(size);
  font->kind = data[1];
  font->wideWidth = data[2];
  font->height = data[3];
  font->narrowWidth = font->wideWidth / 2 + (font->kind == kFontKindWide ? 1 : 0);
  font->wideSize = font->wideWidth * font->height;
  font->narrowSize = font->narrowWidth * font->height;
  font->glyphs = glyphs;
  return data[0] == kFontVersion ? FontRead::kOk : FontRead::kOtherVersion;
}

const uint8_t* FontGlyph(const tagFont& font, uint8_t lead, uint8_t trail) {
  if (!font.glyphs || font.fileLength < static_cast<int32_t>(kFontHeaderSize)) return nullptr;
  int64_t narrow = font.narrowSize, wide = font.wideSize;
  int64_t start, bytes;
  if (lead <= 0x80) {
    start = lead * narrow;
    bytes = narrow;
  } else {
    // The double-byte glyphs start after 128 narrow ones, with 256 places for each lead byte. With
    // sizes 72 and 144, lead 0x81 and trail 0x40 give 9216 + 320 * 144 = 55296.
    start = 128 * narrow + ((lead - 128) * 256 + trail) * wide;
    bytes = wide;
  }
  int64_t have = font.fileLength - static_cast<int64_t>(kFontHeaderSize);
  if (start < 0 || bytes < 0 || start + bytes > have) return nullptr;
  return font.glyphs + start;
}

}  // namespace zelk

void ZF_ReleaseFont(tagFont* font) {
  if (!font) return;
  delete[] font->glyphs;
  delete font;
}

long ZF_GetPixelLengthFromString(char* text, tagFont* font) {
  if (!text || !font) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  int64_t length = 0;
  while (*p) {
    if (*p > 0x80) {
      length += font->wideWidth;
      // A lead byte right before the terminating zero still counts as a
      // double-byte character, but the walk stops at the zero.
      p += p[1] ? 2 : 1;
    } else {
      length += font->narrowWidth;
      ++p;
    }
    // Spacing follows the last character too: widths 6 and 12 with spacing 1 make 20 for one
    // narrow and one double-byte character.
    length += font->spacing;
  }
  return static_cast<long>(length);
}
