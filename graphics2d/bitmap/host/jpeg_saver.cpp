// The host build has no JPEG library to load: SaveJPG fails as it does
// without ijl15.dll (the encoding steps are tested through core/jpeg_writer).
#include "core/core_texts.h"
#include "core/library_text.h"
#include "graphics2d/bitmap/bitmap_x.h"

using zelk::Text;

void CBitmapX::SaveJPG(const char*, int) { Failed(Text(zelk::kIjlLoadFailed)); }
