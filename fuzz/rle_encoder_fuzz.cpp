// Random keyed bitmaps through both run-length encoders, 16-bit and 8-bit:
// every stream must decode back to its bitmap, keep to the longest-row
// bound, and walk cleanly through the pixel-word conversion.
//
// Input: width (2 bytes), height, alphabet size, then pixel bytes, each a
// value (low 3 bits, 0 is transparent) repeated 1 + (high 5 bits) times.
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/bitmap/pixel/rle_encoder.h"
#include "graphics2d/display/display.h"
#include "tests/graphics2d/rle_test_decoder.h"

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

template <typename T>
void EncodeAndDecode(CDisplay& display, int32_t w, int32_t h, const std::vector<T>& pixels, bool runs) {
  bool eightBit = sizeof(T) == 1;
  int32_t pad = (4 - w % 4) % 4, pitch = w + pad;
  auto* b = new CBitmapX;
  display.AddBitmap(b);
  b->SetOwner(&display);
  b->SetWidth(w);
  b->SetHeight(h);
  b->SetPitchPad(pad);
  if (eightBit) b->SetFormat(BFMT_BUFFER8);
  auto* buffer = static_cast<T*>(CBitmapX::Allocate(static_cast<size_t>(pitch) * h * sizeof(T)));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < pitch; ++x)
      buffer[y * pitch + x] = x < w ? pixels[static_cast<size_t>(y) * w + x] : static_cast<T>(0x7BEF);
  b->SetBuffer(buffer);
  if (runs)
    b->CompressRLE();
  else
    b->CompressRLELiteral();
  Check(b->GetFormat() == (eightBit ? (runs ? BFMT_RLE8 : BFMT_RLE8_LITERAL) : (runs ? BFMT_RLE16 : BFMT_RLE16_LITERAL)));
  const T* s = static_cast<const T*>(b->GetBuffer());
  std::vector<T> stream(s, s + b->GetDataSize());
  std::vector<T> decoded;
  Check(zelk::test::DecodeRle<T>(stream, w, h, !runs, 0, &decoded).empty());
  Check(decoded == pixels);
  // 1.5 x width + 1.5 words (2.5 x width + 2.5 bytes) per row at most.
  size_t bound = eightBit ? (5 * static_cast<size_t>(w) + 5) / 2 : (3 * static_cast<size_t>(w) + 3) / 2;
  Check(stream.size() <= bound * h);
  if (!eightBit) {
    std::vector<uint16_t> words(stream.begin(), stream.end());
    Check(zelk::rle::ConvertPixelWords(words.data(), static_cast<int32_t>(words.size()),
                                       [](uint16_t p) { return p; }));
  }
  display.RemoveBitmap(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  int32_t w = 1 + (data[0] << 8 | data[1]) % 600;
  int32_t h = 1 + data[2] % 8;
  int32_t alphabet = 1 + data[3] % 7;
  std::vector<uint16_t> pixels16;
  size_t n = static_cast<size_t>(w) * h;
  for (size_t i = 4; pixels16.size() < n; i = i + 1 < size ? i + 1 : 4) {
    uint8_t v = (data[i] & 7) % (alphabet + 1);
    for (int k = 0; k <= data[i] >> 3 && pixels16.size() < n; ++k)
      pixels16.push_back(static_cast<uint16_t>(v ? 0x1041 * v : 0));
  }
  std::vector<uint8_t> pixels8;
  for (uint16_t p : pixels16) pixels8.push_back(static_cast<uint8_t>(p / 0x1041));
  CDisplay display(8, 8, 0x565);
  for (bool runs : {true, false}) {
    EncodeAndDecode<uint16_t>(display, w, h, pixels16, runs);
    EncodeAndDecode<uint8_t>(display, w, h, pixels8, runs);
  }
  return 0;
}
