// A packet-coder plug-in for the tests: the encoded payload is a tag byte
// 0x7E, then each byte XOR 0x5A. Data starting with 'D' makes the length
// functions answer 0, so the library falls back on the default length.
#include <string.h>

#define CODER_EXPORT extern "C" __declspec(dllexport)

namespace {
const unsigned char kTag = 0x7E;
const unsigned char kKey = 0x5A;
}  // namespace

CODER_EXPORT int __cdecl GetDefaultLength() { return 70000; }

CODER_EXPORT int __cdecl GetEncoderLength(const char* data, int length) {
  if (length > 0 && data[0] == 'D') return 0;
  return length + 1;
}

CODER_EXPORT int __cdecl GetDecoderLength(const char* payload, int length) {
  if (length > 1 && (payload[1] ^ kKey) == 'D') return 0;
  return length - 1;
}

CODER_EXPORT int __cdecl NetPackageEncoder(const char* data, int length, char* out, int* outLength) {
  if (*outLength < length + 1) return 2;
  out[0] = static_cast<char>(kTag);
  for (int i = 0; i < length; ++i) out[1 + i] = static_cast<char>(data[i] ^ kKey);
  *outLength = length + 1;
  return 0;
}

CODER_EXPORT int __cdecl NetPackageDecoder(const char* payload, int length, char* out, int* outLength) {
  if (length < 1 || static_cast<unsigned char>(payload[0]) != kTag) return 3;
  if (!out || !outLength || *outLength < length - 1) return 4;
  for (int i = 1; i < length; ++i) out[i - 1] = static_cast<char>(payload[i] ^ kKey);
  *outLength = length - 1;
  return 0;
}
