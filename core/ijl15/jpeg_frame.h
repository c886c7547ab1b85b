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

// Checks what the stb decoder (Debian's v2.27) trusts without checking:
// every Huffman table segment, through all the scans, holds at most 256
// codes whose lengths fit (no length has more codes than it can), and its
// class and slot are valid. False for a table that would make the decoder
// index past its tables; a file that simply ends early passes.
bool JpegTablesAreSound(const uint8_t* data, size_t size);

}  // namespace zelk

#endif
