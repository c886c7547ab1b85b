// A JPEG library in place of ijl15.dll that knows the properties record
// only as the published layout: it reads and writes the record as raw
// 4-byte values at the published offsets, and its ijlInit writes the last
// byte of a record of the published size (20072 bytes), as the original
// library's does. Every call and every deviation it meets is noted for the
// test (StandInCalls, StandInNotes); a call that meets one does nothing
// more and fails. Pointers are read only once the sizes beside them match.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "tests/graphics2d/bitmap/win/ijl_stand_in.h"

namespace {

namespace si = zelk::test::stand_in;

// The published offsets.
enum : size_t {
  kDibBytes = 4, kDibWidth = 8, kDibHeight = 12, kDibPadBytes = 16, kDibChannels = 20, kDibColor = 24,
  kJpgFile = 32, kJpgBytes = 36, kJpgSizeBytes = 40, kJpgWidth = 44, kJpgHeight = 48, kJpgChannels = 52,
  kJpgColor = 56, kJpgSubsampling = 60, kQuality = 80, kLowLevel = 88, kRecordBytes = 20072,
};
// Colour spaces and subsampling as the library numbers them.
enum { kBgr = 2, kYcbcr = 3, k411 = 1 };

// Written by ijlInit into the library's own block, which the caller only
// zeroes: at its start and in the record's last byte.
const char kBlockMark[] = "stand-in";
const unsigned char kLastByte = 0x5A;

std::string g_calls, g_notes;
const unsigned char* g_record = nullptr;  // the record ijlInit was given

uint32_t U32(const void* record, size_t offset) {
  uint32_t v;
  memcpy(&v, static_cast<const unsigned char*>(record) + offset, 4);
  return v;
}
void Put(void* record, size_t offset, uint32_t v) { memcpy(static_cast<unsigned char*>(record) + offset, &v, 4); }
void* Pointer(const void* record, size_t offset) { return reinterpret_cast<void*>(static_cast<uintptr_t>(U32(record, offset))); }

void Call(const std::string& name) { g_calls += (g_calls.empty() ? "" : " ") + name; }
// Notes `what` when `ok` is false; gives `ok`.
bool Expect(bool ok, const std::string& call, const std::string& what) {
  if (!ok) g_notes += call + ": " + what + "\n";
  return ok;
}
bool Field(const void* record, size_t offset, uint32_t want, const std::string& call, const char* name) {
  const uint32_t got = U32(record, offset);
  return Expect(got == want, call,
                std::string(name) + " at " + std::to_string(offset) + " is " + std::to_string(got) + ", not " +
                    std::to_string(want));
}

// The record is the one ijlInit was given, and its own block as ijlInit left it.
bool Kept(const void* record, const std::string& call) {
  if (!Expect(record && record == g_record, call, "not the record ijlInit was given")) return false;
  const unsigned char* r = static_cast<const unsigned char*>(record);
  return Expect(memcmp(r + kLowLevel, kBlockMark, sizeof kBlockMark) == 0 && r[kRecordBytes - 1] == kLastByte, call,
                "the library's own block was changed");
}

// JPGBytes and JPGSizeBytes hold the one file.
bool TheFile(const void* record, const std::string& call) {
  if (!Field(record, kJpgSizeBytes, si::kFileBytes, call, "JPGSizeBytes")) return false;
  const void* bytes = Pointer(record, kJpgBytes);
  return Expect(bytes && memcmp(bytes, si::kFile, si::kFileBytes) == 0, call, "JPGBytes do not hold the file");
}

}  // namespace

extern "C" __declspec(dllexport) int __stdcall ijlInit(void* record) {
  Call("init");
  if (!Expect(record != nullptr, "init", "no record")) return -1;
  const unsigned char* r = static_cast<const unsigned char*>(record);
  size_t set = 0;
  for (size_t i = 0; i < kRecordBytes; ++i) set += r[i] != 0;
  Expect(set == 0, "init", std::to_string(set) + " of the record's 20072 bytes are not zero");
  g_record = r;
  memcpy(static_cast<unsigned char*>(record) + kLowLevel, kBlockMark, sizeof kBlockMark);
  static_cast<unsigned char*>(record)[kRecordBytes - 1] = kLastByte;
  return 0;
}

extern "C" __declspec(dllexport) int __stdcall ijlRead(void* record, int io) {
  const std::string call = "read" + std::to_string(io);
  Call(call);
  if (!Kept(record, call) || !TheFile(record, call)) return -1;
  if (io == 1) {
    if (!Expect(Pointer(record, kJpgFile) == nullptr, call, "JPGFile is set")) return -1;
    Put(record, kJpgWidth, si::kWidth);
    Put(record, kJpgHeight, si::kHeight);
    Put(record, kJpgChannels, 3);
    return 0;
  }
  if (!Expect(io == 3, call, "not a request the engine makes")) return -1;
  bool ok = Field(record, kDibWidth, si::kWidth, call, "DIBWidth");
  ok = Field(record, kDibHeight, si::kHeight, call, "DIBHeight") && ok;
  ok = Field(record, kDibPadBytes, 1, call, "DIBPadBytes") && ok;
  ok = Field(record, kDibChannels, 3, call, "DIBChannels") && ok;
  ok = Field(record, kDibColor, kBgr, call, "DIBColor") && ok;
  ok = Field(record, kJpgColor, kYcbcr, call, "JPGColor") && ok;
  if (!ok) return -1;
  void* dib = Pointer(record, kDibBytes);
  if (!Expect(dib != nullptr, call, "no DIBBytes")) return -1;
  memcpy(dib, si::kImage, sizeof si::kImage);
  return 0;
}

extern "C" __declspec(dllexport) int __stdcall ijlWrite(void* record, int io) {
  const std::string call = "write" + std::to_string(io);
  Call(call);
  if (!Kept(record, call) || !Expect(io == 8, call, "not a request the engine makes")) return -1;
  bool ok = Field(record, kDibWidth, si::kWidth, call, "DIBWidth");
  ok = Field(record, kDibHeight, si::kHeight, call, "DIBHeight") && ok;
  ok = Field(record, kDibPadBytes, 0, call, "DIBPadBytes") && ok;
  ok = Field(record, kDibChannels, 3, call, "DIBChannels") && ok;
  ok = Field(record, kDibColor, kBgr, call, "DIBColor") && ok;
  ok = Field(record, kJpgWidth, si::kWidth, call, "JPGWidth") && ok;
  ok = Field(record, kJpgHeight, si::kHeight, call, "JPGHeight") && ok;
  ok = Field(record, kJpgChannels, 3, call, "JPGChannels") && ok;
  ok = Field(record, kJpgColor, kYcbcr, call, "JPGColor") && ok;
  ok = Field(record, kJpgSubsampling, k411, call, "JPGSubsampling") && ok;
  if (!ok) return -1;
  const unsigned char* dib = static_cast<const unsigned char*>(Pointer(record, kDibBytes));
  const char* file = static_cast<const char*>(Pointer(record, kJpgFile));
  if (!Expect(dib && file, call, "no DIBBytes or no JPGFile")) return -1;
  FILE* f = fopen(file, "wb");
  if (!Expect(f != nullptr, call, std::string("cannot make ") + file)) return -1;
  const uint32_t quality = U32(record, kQuality);
  fwrite(si::kWrittenTag, 1, sizeof si::kWrittenTag - 1, f);
  fwrite(&quality, 1, 4, f);
  fwrite(dib, 1, si::kWidth * 3 * si::kHeight, f);
  fclose(f);
  return 0;
}

extern "C" __declspec(dllexport) int __stdcall ijlFree(void* record) {
  Call("free");
  if (!Kept(record, "free")) return -1;
  g_record = nullptr;
  return 0;
}

// For the test, which holds the library loaded across the engine's calls.
extern "C" __declspec(dllexport) const char* __stdcall StandInCalls() { return g_calls.c_str(); }
extern "C" __declspec(dllexport) const char* __stdcall StandInNotes() { return g_notes.c_str(); }
extern "C" __declspec(dllexport) void __stdcall StandInReset() {
  g_calls.clear();
  g_notes.clear();
  g_record = nullptr;
}
