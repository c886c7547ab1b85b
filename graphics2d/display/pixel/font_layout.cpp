#include "graphics2d/display/pixel/font_layout.h"

#include "core/font_file.h"
#include "core/text_format.h"

namespace zelk {

size_t CopyTextBounded(char* out, const char* text, size_t len) {
  len = GbkPrefix(text, len, kTextBuffer - 1);
  memcpy(out, text, len);
  out[len] = '\0';
  return len;
}

size_t CopyTextBounded(char* out, const char* text) {
  // One byte past the limit tells whether a lead byte at the limit keeps its trail.
  return CopyTextBounded(out, text, strnlen(text, kTextBuffer));
}

const uint8_t* GlyphPixels(const tagFont& font, uint8_t lead, uint8_t trail, int32_t* columns) {
  const bool wide = lead > kLastSingleByte;
  const int64_t cols = wide ? font.wideWidth : font.narrowWidth;
  const int64_t stored = wide ? font.wideSize : font.narrowSize;
  // FontGlyph bounds the glyph's stored size; a record whose sizes were
  // changed by hand must not make the walk read more than that.
  if (cols < 0 || font.height < 0 || cols * font.height > stored) return nullptr;
  const uint8_t* glyph = FontGlyph(font, lead, trail);
  if (!glyph) return nullptr;
  *columns = static_cast<int32_t>(cols);
  return glyph;
}

int32_t CountWrappedLines(const char* text, int32_t charsPerLine) {
  return WrapLines(text, charsPerLine, [](const char*, size_t) {});
}

}  // namespace zelk
