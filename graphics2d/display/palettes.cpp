// Palettes and 256-colour images: blank palettes, palette files of 256
// red, green, blue entries, and uncompressed 8-bit BMP files with their
// colour tables (after a header of any length, rows either way up).
#include <string.h>

#include <new>

#include "core/library_text.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/bitmap/pixel/engine_files.h"
#include "graphics2d/display/engine_file_loaders.h"
#include "graphics2d/display/pixel/engine_file_readers.h"

namespace {

// "错误的读取256色位图！"
const char kNotEightBit[] = "\xb4\xed\xce\xf3\xb5\xc4\xb6\xc1\xc8\xa1" "256\xc9\xab\xce\xbb\xcd\xbc\xa3\xa1";

// Both the largest count CreatePalette accepts and the number of entries the two readers below
// fill, so those loops stay inside what they asked for.
constexpr int kPaletteColours = 256;

}  // namespace

// The new palette goes into the display's list before it is returned, and callers fill its colours
// afterwards through the pointer. A count of 0 is accepted; -1 or 257 gives null and adds nothing.
tagPalette* CDisplay::CreatePalette(int count) {
  if (count < 0 || count > kPaletteColours) return nullptr;
  // Every colour starts at 0, those past count too: none is ever indeterminate.
  auto* palette = new tagPalette();
  palette->count = count;
  AddPalette(palette);
  return palette;
}

namespace zelk {

tagPalette* PaletteFromBytes(CDisplay* display, const std::vector<uint8_t>& bytes) {
  // Checked before CreatePalette, so a short file adds no palette to the display. Bytes beyond the
  // needed size are ignored.
  if (bytes.size() < files::kPaletteFileBytes) return nullptr;
  tagPalette* palette = display->CreatePalette(kPaletteColours);
  const uint8_t* rgb = bytes.data();
  // Entry i sits at byte 3 * i, red first: entry 255 takes bytes 765 to 767.
  for (int i = 0; i < kPaletteColours; ++i, rgb += 3) palette->colors[i] = display->RGBToColor(rgb[0], rgb[1], rgb[2]);
  return palette;
}

iBitmapX* Bmp256FromBytes(CDisplay* display, const std::vector<uint8_t>& bytes) {
  files::Bmp8View view;
  switch (files::ParseBmp8(bytes.data(), bytes.size(), &view)) {
    case files::Bmp8Status::kOk: break;
    case files::Bmp8Status::kNotEightBit:
      Failed(Text(kNotEightBit));
      return nullptr;
    case files::Bmp8Status::kNotBmp:
    case files::Bmp8Status::kBadGeometry:
      return nullptr;
  }
  const int32_t pad = (4 - view.width % 4) % 4;
  const size_t pitch = static_cast<size_t>(view.width) + pad;
  // The bitmap enters the list (before its palette) only once it is whole.
  auto* bitmap = new CBitmapX;
  try {
    bitmap->SetOwner(display);
    bitmap->SetWidth(view.width);
    bitmap->SetHeight(view.height);
    bitmap->SetPitchPad(pad);
    auto* pixels = static_cast<uint8_t*>(CBitmapX::Allocate(pitch * view.height, false));
    // Rows this process cannot hold: refused like a file it cannot read.
    if (!pixels) {
      delete bitmap;
      return nullptr;
    }
    bitmap->SetBuffer(pixels);
    bitmap->SetFormat(BFMT_BUFFER8);
    memset(pixels, 0xFF, pitch * view.height);
    for (int32_t y = 0; y < view.height; ++y) {
      const int32_t stored = view.topDown ? y : view.height - 1 - y;
      memcpy(pixels + pitch * y, bytes.data() + view.rowsAt + view.rowBytes * stored,
             static_cast<size_t>(view.width));
    }
    display->AddBitmap(bitmap);
  } catch (const std::bad_alloc&) {
    delete bitmap;
    return nullptr;
  }
  tagPalette* palette = display->CreatePalette(kPaletteColours);
  const uint8_t* entry = bytes.data() + view.tableAt;
  for (int i = 0; i < kPaletteColours; ++i, entry += 4)
    palette->colors[i] = display->RGBToColor(entry[2], entry[1], entry[0]);
  bitmap->SetPalette(palette);
  return bitmap;
}

}  // namespace zelk

tagPalette* CDisplay::LoadPalette(char* file, iFilePackage* package) {
  return zelk::ReadEngineFile(this, file, package, zelk::PaletteFromBytes);
}

iBitmapX* CDisplay::LoadBMP256(char* file, iFilePackage* package) {
  return zelk::ReadEngineFile(this, file, package, zelk::Bmp256FromBytes);
}
