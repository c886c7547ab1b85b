// Small rules of the renderer (pure): bounded texts, the clear colour, the
// byte size of a vertex buffer, and the device states set up once.
#ifndef ZELK_RENDER3D_RENDER_RULES_H
#define ZELK_RENDER3D_RENDER_RULES_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

namespace zelk {

// The screen text: formatted into 512 bytes, cut at 511.
constexpr size_t kDrawTextBytes = 512;
void FormatDrawText(char (&out)[kDrawTextBytes], const char* format, va_list args);

// A font's face name: at most 31 bytes, never ending inside a two-byte GBK
// character (a byte above 0x80 starts one).
constexpr size_t kFaceNameBytes = 32;
void CopyFaceName(char (&out)[kFaceNameBytes], const char* face);

// folder\name in at most 255 bytes; false (out empty) when it does not fit.
constexpr size_t kMeshPathBytes = 256;
bool JoinMeshPath(char (&out)[kMeshPathBytes], const char* folder, const char* name);

// Opaque ARGB from the low bytes of r, g and b.
inline uint32_t ClearColour(int r, int g, int b) {
  return 0xFF000000u | (static_cast<uint32_t>(r) & 0xFF) << 16 | (static_cast<uint32_t>(g) & 0xFF) << 8 |
         (static_cast<uint32_t>(b) & 0xFF);
}

// Bytes of count 24-byte vertices; false for a count below 1 or one whose
// size does not fit in 32 bits.
bool VertexBufferBytes(int32_t count, uint32_t* bytes);
constexpr uint32_t kVertexBytes = 24;

// The device states the renderer sets once, in this order.
struct DeviceState {
  bool textureStage;  // stage 0 texture-stage state, else a render state
  uint32_t state;
  uint32_t value;
};
extern const DeviceState kInitialDeviceStates[11];

}  // namespace zelk

#endif
