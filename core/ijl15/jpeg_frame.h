// Finds the frame header of a JPEG (pure): its size and component count.
#ifndef ZELK_IJL15_JPEG_FRAME_H
#define ZELK_IJL15_JPEG_FRAME_H

#include <stddef.h>
#include <stdint.h>

namespace zelk {

struct JpegFrame {
  uint16_t width;
  uint16_t height;
  uint8_t components;
  uint8_t precision;  // bits per sample
};

// Walks the marker segments from the start-of-image marker to the first
// start-of-frame marker; false when there is none before the scan data or
// the end, or a segment runs past the end.
bool ScanJpegFrame(const uint8_t* data, size_t size, JpegFrame* frame);

}  // namespace zelk

#endif
