// LoadFromTGA and LoadFromBMP: the package-or-disk rule, then the pure
// decoders of tga_reader and bmp_reader.
#include "ZelkCore.h"

GRAPHICS_FILE& GRAPHICS_FILE::operator=(const GRAPHICS_FILE& other) {
  width = other.width;
  height = other.height;
  hasAlpha = other.hasAlpha;
  pixels = other.pixels;
  return *this;
}
