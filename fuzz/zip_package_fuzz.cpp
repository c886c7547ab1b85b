// Any bytes as a zip package, through the package class and minizip's
// central-directory and local-header parsing (built here from the same
// source as Zelk.dll's, instrumented): every entry the directory names is
// located, sized and read into a buffer of bounded size.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <unzip.h>

#include "ZelkCore.h"
#include "core/file_package.h"
#include "core/host/messages.h"

namespace {

// The package reads from a path: one scratch file per fuzzing process.
const std::string& ScratchPath() {
  static const std::string path = "/tmp/zelk_zip_fuzz_" + std::to_string(getpid()) + ".zip";
  return path;
}

bool WriteScratch(const uint8_t* data, size_t size) {
  FILE* f = fopen(ScratchPath().c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

// Entries' names in directory order, as minizip walks them (at most 64).
std::vector<std::string> EntryNames() {
  std::vector<std::string> names;
  unzFile zip = unzOpen(ScratchPath().c_str());
  if (!zip) return names;
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK && names.size() < 64; r = unzGoToNextFile(zip)) {
    char name[300];
    if (unzGetCurrentFileInfo(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK) names.push_back(name);
  }
  unzClose(zip);
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteScratch(data, size)) return 0;
  std::vector<std::string> names = EntryNames();
  names.push_back("not/there.bin");
  zelk::CFilePackage package;
  package.Open(ScratchPath().c_str());
  // Entries may claim any size: the buffer is bounded, so the read stops at it.
  std::vector<unsigned char> buffer(1 << 16);
  for (const std::string& name : names) {
    if (!package.LocateFile(name.c_str())) continue;
    const long claimed = package.GetCurrentFileSize();
    if (claimed < 0) abort();  // never a negative size
    int room = claimed < static_cast<long>(buffer.size()) ? static_cast<int>(claimed) : static_cast<int>(buffer.size());
    package.ReadCurrentFile(buffer.data(), &room);
    if (room < 0 || room > static_cast<int>(buffer.size())) abort();
    char* n = const_cast<char*>(name.c_str());
    if (GetFileLength(n, &package) < 0) abort();
  }
  zelk::host::TakeReports();
  return 0;
}
