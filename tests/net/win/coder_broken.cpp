// A broken packet-coder plug-in for the failure paths: it lacks
// GetDefaultLength, and its coders fail on purpose by the first data byte:
//   'E' returns nonzero, 'T' throws, 'V' faults, 'B' (encoder) claims more
//   bytes than its room; anything else is copied unchanged.
// A coder built with another compiler throws through the platform's
// structured exceptions; 0xE06D7363 is the code such a C++ throw raises.
#include <windows.h>
#include <string.h>

#define CODER_EXPORT extern "C" __declspec(dllexport)

namespace {
const DWORD kForeignThrow = 0xE06D7363;

int Misbehave(char first) {
  switch (first) {
    case 'E':
      return 1;
    case 'T':
      RaiseException(kForeignThrow, EXCEPTION_NONCONTINUABLE, 0, nullptr);
      return 0;
    case 'V':
      *static_cast<volatile int*>(nullptr) = 1;
      return 0;
  }
  return 0;
}
}  // namespace

CODER_EXPORT int __cdecl GetEncoderLength(const char*, int length) { return length; }
CODER_EXPORT int __cdecl GetDecoderLength(const char*, int length) { return length; }

CODER_EXPORT int __cdecl NetPackageEncoder(const char* data, int length, char* out, int* outLength) {
  memcpy(out, data, length);
  if (data[0] == 'B') {
    *outLength += 100;
    return 0;
  }
  int r = Misbehave(data[0]);
  *outLength = length;
  return r;
}

CODER_EXPORT int __cdecl NetPackageDecoder(const char* payload, int length, char* out, int* outLength) {
  int r = Misbehave(payload[0]);
  if (out && outLength && *outLength >= length) {
    memcpy(out, payload, length);
    *outLength = length;
  }
  return r;
}
