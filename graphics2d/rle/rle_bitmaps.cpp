#include "graphics2d/rle/rle_bitmaps.h"

#include <string.h>

#include <new>
#include <vector>

#include "core/file_source.h"
#include "core/library_text.h"
#include "graphics2d/bitmap/pixel/rle_encoder.h"
#include "graphics2d/rle/pixel/rle_draw.h"
#include "graphics2d/rle/pixel/rle_file.h"

namespace {

constexpr char kFormatError[] = "Read RLE Fromat Error!";

// A bitmap of the display, in its list, of the given stream format.
CBitmapX* NewStreamBitmap(CDisplay* display, int format) {
  auto* bitmap = new CBitmapX;
  display->AddBitmap(bitmap);
  bitmap->SetOwner(display);
  bitmap->SetFormat(format);
  return bitmap;
}

// A stream buffer of bytes, zeroed; null when it cannot be had.
void* StreamBuffer(size_t bytes) {
  try {
    return CBitmapX::Allocate(bytes, true);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Width and height of a stream bitmap, which has no pitch padding.
void SetSize(CBitmapX* bitmap, int width, int height) {
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  bitmap->SetPitchPad(0);
}

iBitmapX* LoadRleFile(CDisplay* display, const char* file, iFilePackage* package, bool eightBit) {
  CBitmapX* bitmap = NewStreamBitmap(display, eightBit ? BFMT_RLE8 : BFMT_RLE16);
  std::vector<uint8_t> bytes;
  if (!zelk::ReadWholeFile(file, package, bytes)) return nullptr;  // reported
  return zelk::ReadRleBytes(display, bitmap, bytes.data(), bytes.size(), eightBit) ? bitmap : nullptr;
}

}  // namespace

namespace zelk {

bool ReadRleBytes(CDisplay* display, CBitmapX* bitmap, const uint8_t* data, size_t size,
                  bool eightBit) {
  rle::RleFile f;
  void* buffer = nullptr;
  // The format must name a stream of the file's kind: under any other the
  // stream would be read as pixels or as units it does not hold.
  if (rle::ParseRleFile(data, size, eightBit, &f) &&
      (eightBit ? zelk::rle::Is8BitStream(f.format) : zelk::rle::Is16BitStream(f.format))) {
    buffer = StreamBuffer((size_t)f.dataSize * (eightBit ? 1 : 2));
  }
  if (!buffer) {
    Failed(Text(kFormatError));
    return false;
  }
  SetSize(bitmap, f.width, f.height);
  bitmap->SetDataSize(f.dataSize);
  bitmap->SetFormat(f.format);
  bitmap->SetBuffer(buffer);
  if (eightBit) {
    memcpy(buffer, f.stream, (size_t)f.dataSize);
    if (f.hasPalette) {
      auto* palette = new tagPalette();  // colours past the count stay 0
      bitmap->SetPalette(palette);
      display->AddPalette(palette);
      palette->count = f.colourCount;
      for (int32_t k = 0; k < f.colourCount; ++k) {
        palette->colors[k] = display->ConvertColor565(rle::Le16(f.colours + 2 * k));
      }
    }
  } else {
    auto* words = static_cast<uint16_t*>(buffer);
    for (int32_t k = 0; k < f.dataSize; ++k) words[k] = rle::Le16(f.stream + 2 * (size_t)k);
    // Only pixel words are colours: op words stay as they are, so the
    // stream draws alike on 565 and 555 displays.
    rle::ConvertPixelWords(words, f.dataSize, [display](uint16_t p) { return display->ConvertColor565(p); });
  }
  return true;
}

}  // namespace zelk

iBitmapX* CDisplay::CreateRLEBitmap(int width, int height, int words, int format) {
  // A stream buffer under a pixel format would be read as pixels it does
  // not hold.
  if ((!zelk::rle::Is16BitStream(format) && !zelk::rle::Is8BitStream(format)) || words < 0) return nullptr;
  void* buffer = StreamBuffer((size_t)words * 2);
  if (!buffer) return nullptr;
  CBitmapX* bitmap = NewStreamBitmap(this, format);
  SetSize(bitmap, width, height);
  bitmap->SetDataSize(words);
  bitmap->SetBuffer(buffer);
  return bitmap;
}

iBitmapX* CDisplay::LoadRLE(const char* file, iFilePackage* package) {
  return LoadRleFile(this, file, package, false);
}

iBitmapX* CDisplay::LoadRLE8(const char* file, iFilePackage* package) {
  return LoadRleFile(this, file, package, true);
}
