#include "core/file_source.h"

#include "core/core_texts.h"
#include "core/disk_file.h"
#include "core/fallible_alloc.h"
#include "core/library_text.h"

using zelk::Text;

namespace zelk {

namespace {

bool ReadFromPackage(const char* name, iFilePackage* package, std::vector<uint8_t>& out) {
  if (!package->LocateFile(name)) {
    Failed(Text(kMissingEntry), name, package->GetPackageName());
    return false;
  }
  long size = package->GetCurrentFileSize();
  // An entry that claims more than this process can hold gets an empty
  // buffer: the package then reports the buffer as too small.
  if (!TryResize(out, size > 0 ? static_cast<size_t>(size) : 0)) out.clear();
  int room = static_cast<int>(out.size());
  long got = package->ReadCurrentFile(out.data(), &room);
  if (got < 0) got = 0;
  if (static_cast<size_t>(got) < out.size()) out.resize(static_cast<size_t>(got));
  return true;
}

bool ReadFromDisk(const char* name, std::vector<uint8_t>& out) {
  CDiskFile file;
  int64_t length = file.Open(name, CDiskFile::kRead) ? file.Length() : -1;
  bool held = length >= 0 && static_cast<uint64_t>(length) <= SIZE_MAX / 2;
  if (held) held = TryResize(out, static_cast<size_t>(length));
  if (!held) {
    // Not there, or too large to be read whole: it cannot be opened.
    out.clear();
    Failed(Text(kMissingFile), name);
    return false;
  }
  out.resize(file.Read(out.data(), out.size()));
  return true;
}

}  // namespace

bool ReadWholeFile(const char* name, iFilePackage* package, std::vector<uint8_t>& out) {
  out.clear();
  if (!name) name = "";
  return package ? ReadFromPackage(name, package, out) : ReadFromDisk(name, out);
}

bool FileIsThere(const char* name, iFilePackage* package) {
  if (!name) return false;
  if (package) return package->LocateFile(name);
  CDiskFile file;
  return file.Open(name, CDiskFile::kRead);
}

}  // namespace zelk

namespace {
// The largest size GetFileLength gives: a file of 2^31 - 1 bytes or more
// cannot be read whole by a 32-bit game, so it counts as one that cannot be
// opened rather than as a size that wraps or saturates.
constexpr int64_t kLargestLength = 0x7FFFFFFE;
}  // namespace

long GetFileLength(char* name, iFilePackage* package) {
  const char* n = name ? name : "";
  if (package) {
    long size = package->LocateFile(n) ? package->GetCurrentFileSize() : -1;
    if (size >= 0 && size <= kLargestLength) return size;
    Failed(Text(zelk::kMissingEntry), n, package->GetPackageName());
    return 0;
  }
  zelk::CDiskFile file;
  int64_t length = file.Open(n, zelk::CDiskFile::kRead) ? file.Length() : -1;
  if (file.IsOpen() && length < 0) length = 0;  // a length that cannot be taken
  if (length < 0 || length > kLargestLength) {
    Failed(Text(zelk::kMissingFile), n);
    return 0;
  }
  return static_cast<long>(length);
}
