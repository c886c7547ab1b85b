#include "core/file_package.h"

#include <string.h>

#include <unzip.h>

#include "core/library_text.h"
#include "core/text_format.h"

namespace {

const char kNotCreated[] = "This package not created. You must create first.";

}  // namespace

iFilePackage::iFilePackage() = default;
iFilePackage::iFilePackage(const iFilePackage&) = default;
iFilePackage::~iFilePackage() = default;
iFilePackage& iFilePackage::operator=(const iFilePackage&) { return *this; }

iFilePackage* CreateFilePackage() { return new zelk::CFilePackage(); }

iFilePackage* CreateFilePackage(const char* path) {
  iFilePackage* package = new zelk::CFilePackage();
  package->Open(path);
  return package;
}

namespace zelk {

CFilePackage::CFilePackage() = default;

CFilePackage::~CFilePackage() {
  if (archive_) unzClose(archive_);
}

bool CFilePackage::CheckOpen() {
  if (archive_) return true;
  Failed(Text(kNotCreated));
  return false;
}

void CFilePackage::Open(const char* path) {
  if (archive_) {
    Failed(Text("This package is open already!"));
    // Going on replaces the archive: the old one is closed, not leaked.
    unzClose(archive_);
    archive_ = nullptr;
  }
  archive_ = path ? unzOpen(path) : nullptr;
  if (!archive_) Failed(Text("Can't open this package."));
  // The name holds at most 255 bytes, cut where no GBK character is split.
  size_t len = path ? strlen(path) : 0;
  len = GbkPrefix(path ? path : "", len, sizeof name_ - 1);
  if (len) memcpy(name_, path, len);
  name_[len] = '\0';
}

bool CFilePackage::LocateFile(const char* name) {
  if (!CheckOpen() || !name) return false;
  // 2 compares ASCII letters without regard to case on every platform (0
  // would mean "the platform's default", which is case-sensitive off Windows).
  return unzLocateFile(archive_, name, 2) == UNZ_OK;
}

long CFilePackage::GetCurrentFileSize() {
  if (!CheckOpen()) return 0;
  unz_file_info info;
  if (unzGetCurrentFileInfo(archive_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return 0;
  // A 32-bit size above the long range must not read as negative.
  return info.uncompressed_size > 0x7FFFFFFFul ? 0x7FFFFFFFL : static_cast<long>(info.uncompressed_size);
}

long CFilePackage::ReadCurrentFile(unsigned char* buffer, int* size) {
  if (!CheckOpen()) {
    if (size) *size = 0;
    return 0;
  }
  long entrySize = GetCurrentFileSize();
  int room = (size && *size > 0 && buffer) ? *size : 0;
  if (room < entrySize) Failed(Text("Ths buffer size is't enough."));

  long got = 0;
  if (unzOpenCurrentFile(archive_) == UNZ_OK) {
    int n = room > 0 ? unzReadCurrentFile(archive_, buffer, static_cast<unsigned>(room)) : 0;
    got = n > 0 ? n : 0;  // a data error counts as nothing read
    unzCloseCurrentFile(archive_);  // a checksum mismatch found here is not reported
  }
  if (got != entrySize) Failed(Text(""));
  // The caller learns what was really read, not the size the entry claims.
  if (size) *size = static_cast<int>(got);
  return got;
}

void CFilePackage::Reserved5() {}

char* CFilePackage::GetPackageName() { return name_; }

}  // namespace zelk
