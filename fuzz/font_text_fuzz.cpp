// Any bytes as a bitmap font and a text: the GBK walk, the glyphs it finds,
// the bounded copy and the wrapped lines never leave the bytes that are
// there, and every line lies inside the text.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "core/font_file.h"
#include "graphics2d/display/pixel/font_layout.h"

volatile unsigned g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 0: characters per line (signed); byte 1: the font file's length;
  // then the font file and the text.
  const int32_t charsPerLine = static_cast<int8_t>(data[0]);
  size_t fontBytes = data[1];
  data += 2;
  size -= 2;
  if (fontBytes > size) fontBytes = size;
  tagFont font;
  zelk::SetFontDefaults(&font);
  if (zelk::ReadFontFile(data, fontBytes, &font) == zelk::FontRead::kTooShort) font.glyphs = nullptr;
  // An exact heap copy of the text, zero-terminated.
  std::vector<char> text(data + fontBytes, data + size);
  text.push_back('\0');

  unsigned sum = 0;
  zelk::WalkGlyphs(text.data(), font, -7, [&](int64_t x, uint8_t lead, uint8_t trail, bool) {
    int32_t columns = 0;
    if (const uint8_t* g = zelk::GlyphPixels(font, lead, trail, &columns)) {
      zelk::PlotGlyph(g, font.height, columns, x, 3,
                      [&](int32_t px, int32_t py, uint8_t v) { sum += px + py + v; });
    }
  });

  char bounded[zelk::kTextBuffer];
  const size_t copied = zelk::CopyTextBounded(bounded, text.data());
  if (copied >= zelk::kTextBuffer || strlen(bounded) != copied) abort();

  const char* begin = text.data();
  const size_t length = strlen(begin);
  const int32_t lines = zelk::WrapLines(begin, charsPerLine, [&](const char* start, size_t n) {
    if (start < begin || start + n > begin + length) abort();
    if (charsPerLine >= 1 && length > static_cast<size_t>(charsPerLine) &&
        n > static_cast<size_t>(charsPerLine))
      abort();
    sum += static_cast<unsigned>(n);
  });
  if (lines != zelk::CountWrappedLines(begin, charsPerLine)) abort();
  if (charsPerLine < 1 && lines != 0) abort();

  g_sink = sum;
  delete[] font.glyphs;
  return 0;
}
