// Texture rules of the renderer (pure): the sizes the file loaders accept,
// the texture format by colour depth, the row padding a lock reports, and
// the conversion of the image readers' pixels to A4R4G4B4.
#ifndef ZELK_RENDER3D_TEXTURE_RULES_H
#define ZELK_RENDER3D_TEXTURE_RULES_H

#include <stddef.h>
#include <stdint.h>

namespace zelk {

constexpr uint32_t kFormatA8R8G8B8 = 21;
constexpr uint32_t kFormatA4R4G4B4 = 26;

// 2, 4, 8, ..., 1024.
bool IsValidTextureSize(int32_t size);
// A8R8G8B8 at 32 bits, A4R4G4B4 at any other depth.
inline uint32_t TextureFormatForDepth(int32_t depth) { return depth == 32 ? kFormatA8R8G8B8 : kFormatA4R4G4B4; }
// 16-bit pixels between the end of a row and the next, truncated toward zero.
inline int32_t TextureRowPadding(int32_t pitchBytes, int32_t width) { return (pitchBytes - 2 * width) / 2; }

// Which reader's layout the source pixels have.
enum class ImageLayout {
  kBmp,   // 3 bytes R, G, B; rows back to back
  kTga,   // 4 bytes A, B, G, R; rows back to back
  kJpeg,  // 3 bytes B, G, R; rows padded to a multiple of 4 bytes
};

uint16_t A4R4G4B4FromRgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Bytes of one source row.
size_t SourceRowBytes(ImageLayout layout, int32_t width);
// Writes width x height pixels from src into dst, whose rows start
// pitchBytes apart; the bytes between rows are left alone. hasAlpha: the
// TGA's own alpha (else opaque).
void ConvertToA4R4G4B4(ImageLayout layout, const uint8_t* src, int32_t width, int32_t height, bool hasAlpha,
                       uint8_t* dst, int32_t pitchBytes);

}  // namespace zelk

#endif
