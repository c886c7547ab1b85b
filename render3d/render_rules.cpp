/*
 * Builds texts in fixed buffers and checks sizes before the renderer uses them. The font and draw
 * texts are cut to fit, while a path or a vertex count that does not fit is refused.
 */
#include "render3d/render_rules.h"

#include <stdio.h>
#include <string.h>

namespace zelk {

void FormatDrawText(char (&out)[kDrawTextBytes], const char* format, va_list args) {
  memset(out, 0, sizeof out);
  if (format == nullptr) return;
  vsnprintf(out, sizeof out, format, args);
}

void CopyFaceName(char (&out)[kFaceNameBytes], const char* face) {
  memset(out, 0, sizeof out);
  if (face == nullptr) return;
  size_t n = 0;
  while (face[n] != '\0') {
    // The lead and trail byte advance together. With 16 two-byte characters n reaches 30, and 30 +
    // 2 exceeds 31, so the name ends after 15 whole ones.
    const size_t step = static_cast<unsigned char>(face[n]) > 0x80 && face[n + 1] != '\0' ? 2 : 1;
    if (n + step > kFaceNameBytes - 1) break;
    n += step;
  }
  memcpy(out, face, n);
}

bool JoinMeshPath(char (&out)[kMeshPathBytes], const char* folder, const char* name) {
  out[0] = '\0';
  if (folder == nullptr || name == nullptr) return false;
  const size_t a = strlen(folder), b = strlen(name);
  // The 1 is the backslash: lengths 200 and 54 make 255 and fit, 200 and 55 do not.
  if (a + 1 + b > kMeshPathBytes - 1) return false;
  memcpy(out, folder, a);
  out[a] = '\\';
  memcpy(out + a + 1, name, b + 1);
  return true;
}

bool VertexBufferBytes(int32_t count, uint32_t* bytes) {
  // Multiplied in 64 bits so the product cannot wrap: 178956970 vertices give 4294967280 bytes and
  // pass, one more is refused.
  if (count < 1 || static_cast<uint64_t>(count) * kVertexBytes > UINT32_MAX) return false;
  *bytes = static_cast<uint32_t>(count) * kVertexBytes;
  return true;
}

// Culling off, alpha blending by source alpha, white ambient light, lighting
// on; stage 0 alpha = texture alpha x current; depth test on; no local viewer.
const DeviceState kInitialDeviceStates[11] = {
    {false, 22, 1},          {false, 27, 1},  {false, 19, 5}, {false, 20, 6},
    {false, 139, 0xFFFFFFFF}, {false, 137, 1}, {true, 4, 4},   {true, 5, 2},
    {true, 6, 1},            {false, 7, 1},   {false, 142, 0},
};

}  // namespace zelk
