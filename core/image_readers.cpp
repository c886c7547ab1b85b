// LoadFromTGA and LoadFromBMP: the package-or-disk rule, then the pure
// decoders of tga_reader and bmp_reader.
#include "core/image_readers.h"

#include <vector>

#include "ZelkCore.h"
#include "core/bmp_reader.h"
#include "core/file_source.h"
#include "core/library_text.h"
#include "core/tga_reader.h"

using zelk::Text;

GRAPHICS_FILE& GRAPHICS_FILE::operator=(const GRAPHICS_FILE& other) {
  width = other.width;
  height = other.height;
  hasAlpha = other.hasAlpha;
  pixels = other.pixels;
  return *this;
}

void LoadFromTGA(char* name, GRAPHICS_FILE* file, iFilePackage* package) {
  file->pixels = nullptr;
  file->hasAlpha = 0;
  std::vector<uint8_t> bytes;
  if (!zelk::ReadWholeFile(name, package, bytes)) return;
  if (zelk::DecodeTGA(bytes.data(), bytes.size(), file))
    InfoMessage(Text(zelk::kImageOpened), name);
}

void LoadFromBMP(char* name, GRAPHICS_FILE* file, iFilePackage* package) {
  file->pixels = nullptr;
  file->hasAlpha = 0;
  std::vector<uint8_t> bytes;
  if (!zelk::ReadWholeFile(name, package, bytes)) return;
  // Another depth than 8 or 24 has no pixels but counts as opened.
  if (zelk::DecodeBMP(bytes.data(), bytes.size(), file) != zelk::BmpResult::kRejected)
    InfoMessage(Text(zelk::kImageOpened), name);
}
