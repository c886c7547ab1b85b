// The bitmap-font file (pure): a 4-byte header (version, kind, double-byte
// glyph width W, glyph height H) and the glyph data, one byte per pixel.
#ifndef ZELK_CORE_FONT_FILE_H
#define ZELK_CORE_FONT_FILE_H

#include <stddef.h>
#include <stdint.h>

#include "ZelkCore.h"

namespace zelk {

constexpr size_t kFontHeaderSize = 4;
constexpr uint8_t kFontVersion = 1;
constexpr uint8_t kFontKindWide = 16;  // single-byte glyphs one column wider

// A record with the defaults of a new font and no glyph data.
void SetFontDefaults(tagFont* font);

enum class FontRead { kOk, kOtherVersion, kTooShort, kNoMemory };

// Fills font (defaults, then the file's sizes and a copy of its glyph data)
// from the whole file. A file of another version is still read; one shorter
// than its header, or whose glyph data this process cannot hold a copy of,
// leaves font untouched.
FontRead ReadFontFile(const uint8_t* data, size_t size, tagFont* font);

// The glyph of a single-byte character (lead 0 to 0x80) or of a double-byte
// one (lead above 0x80, with trail), or null when the font's data does not
// hold all of its bytes.
const uint8_t* FontGlyph(const tagFont& font, uint8_t lead, uint8_t trail);

}  // namespace zelk

#endif
