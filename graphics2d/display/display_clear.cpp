// The three clears of the render target.
#include <algorithm>

#include "core/processor_features.h"
#include "graphics2d/blit/pixel/blit_kernels.h"
#include "graphics2d/display/display.h"
#include "graphics2d/display/pixel/stream_fill.h"

namespace {

// The render target's pixels and their count (pitch x height), or null when
// it holds no 16-bit pixels to write.
uint16_t* TargetPixels(iBitmapX* target, size_t* count) {
  *count = 0;
  if (!target) return nullptr;
  int format = target->GetFormat();
  if (format != BFMT_BUFFER16 && format != BFMT_BUFFER16_ALPHA) return nullptr;
  auto* pixels = static_cast<uint16_t*>(target->GetBuffer());
  int pitch = target->GetPitch(), height = target->GetHeight();
  if (!pixels || pitch <= 0 || height <= 0) return nullptr;
  *count = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  return pixels;
}

// The screen bitmap's rows follow each other without pad, so the 64-bit
// clears write (width / 4) quads per row, for height rows, from the first
// pixel; never past the render target's own pixels.
uint16_t* ScreenQuads(iBitmapX* target, int32_t width, int32_t height, size_t* quads) {
  size_t count;
  uint16_t* pixels = TargetPixels(target, &count);
  *quads = 0;
  if (!pixels || width < 4 || height <= 0) return nullptr;
  *quads = std::min(static_cast<size_t>(width / 4) * static_cast<size_t>(height), count / 4);
  return pixels;
}

// Read once, when the library loads: the stream stores need SSE (MMX
// registers) or SSE2.
const uint32_t kFeatures = zelk::ProcessorFeatureBits();

}  // namespace

void CDisplay::Clear(DWORD color) {
  size_t count;
  if (uint16_t* pixels = TargetPixels(m_renderTarget, &count))
    zelk::FillPixels16(pixels, count, static_cast<uint16_t>(color));
}

// The widest stores the processor has fill the same quads.
void CDisplay::ClearMMX(DWORD color) {
  size_t quads;
  if (uint16_t* pixels = ScreenQuads(m_renderTarget, m_width, m_height, &quads))
    zelk::FillPixels16(pixels, quads * 4, static_cast<uint16_t>(color));
}

void CDisplay::ClearStream(DWORD color) {
  size_t quads;
  uint16_t* pixels = ScreenQuads(m_renderTarget, m_width, m_height, &quads);
  if (!pixels) return;
  const uint16_t c = static_cast<uint16_t>(color);
  if (kFeatures & zelk::kFeatureSse2) {
    zelk::FillStreamSse2(pixels, quads * 4, c);
  } else if (kFeatures & zelk::kFeatureSse) {
    zelk::FillQuadsStream(pixels, quads, c);
  } else {
    // No non-temporal store without SSE: plain stores, the same pixels.
    zelk::FillPixels16(pixels, quads * 4, c);
  }
}
