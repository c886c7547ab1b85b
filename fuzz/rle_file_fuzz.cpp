// Arbitrary bytes read as an RLE16 or RLE8 file, and what loads drawn by the
// display's four run-length draws, clipped and unclipped, into a destination
// between guard rows that must stay untouched.
//
// Input: one control byte (bit 0: RLE8, bit 1: a 555 display, bits 2-7: a
// position), then the file's bytes.
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "core/host/messages.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/display/display.h"
#include "graphics2d/rle/rle_bitmaps.h"

namespace {

constexpr int32_t kWidth = 37, kHeight = 23, kPitch = 40, kGuardRows = 2;
constexpr uint16_t kGuard = 0xBEEF;

void Check(bool ok) {
  if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool eightBit = data[0] & 1;
  const int32_t shift = data[0] >> 2;
  CDisplay display(kWidth, kHeight, data[0] & 2 ? 0x555 : 0x565);
  auto* sprite = new CBitmapX;
  display.AddBitmap(sprite);
  sprite->SetOwner(&display);
  const bool loaded = zelk::ReadRleBytes(&display, sprite, data + 1, size - 1, eightBit);
  zelk::host::TakeReports();
  if (!loaded) return 0;

  // The destination's rows lie between guard rows; its pads are guarded too.
  std::vector<uint16_t> pixels((size_t)kPitch * (kHeight + 2 * kGuardRows), kGuard);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) pixels[(size_t)(y + kGuardRows) * kPitch + x] = (uint16_t)(x * 31 + y);
  auto* dst = new CBitmapX;
  display.AddBitmap(dst);
  dst->SetOwner(&display);
  dst->SetWidth(kWidth);
  dst->SetHeight(kHeight);
  dst->SetPitchPad(kPitch - kWidth);
  dst->SetBuffer(pixels.data() + (size_t)kGuardRows * kPitch);

  tagPalette fallback{};
  for (int i = 0; i < 256; ++i) fallback.colors[i] = (uint16_t)(i * 0x0101);
  tagPalette* palette = sprite->GetPalette() ? sprite->GetPalette() : &fallback;
  const int32_t w = sprite->GetWidth(), h = sprite->GetHeight();
  // Wholly inside where it fits, then across each corner and a place of the input's choosing.
  const int32_t places[][2] = {{0, 0}, {-w / 2, -h / 2}, {kWidth - w / 2, kHeight - h / 2},
                               {shift % 16 - 8, shift / 4 - 8}, {kWidth - 1, -1}};
  for (const auto& at : places) {
    if (eightBit) {
      display.DrawRLE8(at[0], at[1], sprite, dst, palette);
      display.DrawRLE8Alpha(at[0], at[1], sprite, dst, palette, shift % 33);
    } else {
      display.DrawRLE(at[0], at[1], sprite, dst);
      display.DrawRLEAlpha(at[0], at[1], sprite, dst, shift % 33);
    }
  }
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int64_t row = (int64_t)(i / kPitch) - kGuardRows, col = (int64_t)(i % kPitch);
    if (row < 0 || row >= kHeight || col >= kWidth) Check(pixels[i] == kGuard);
  }
  dst->SetBuffer(nullptr);  // the vector's, not the bitmap's
  return 0;
}
