/*
 * Writes archives with minizip and can then falsify the size that a finished one claims. Both
 * writers chain their steps through one ok flag: after a failure the remaining entry calls are
 * skipped, but the archive is still closed. The size rewrite opens the file by itself, so it has
 * to run after a writer has returned.
 */
#include "tests/core/zip_maker.h"

#include <stdio.h>
#include <string.h>

#include <zip.h>
#include <zlib.h>

namespace zelk::test {

bool MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   e.deflate ? Z_DEFLATED : 0, e.deflate ? 9 : 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands first so that it runs, and ends the handle, even when ok is already false.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool MakeZipStreamed(const std::string& path, const std::string& name, uint64_t size,
                     const std::function<void(uint64_t, char*, size_t)>& fill) {
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  zip_fileinfo info{};
  // Level 1: the large entries here are mostly one repeated byte.
  bool ok = zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1) == ZIP_OK;
  std::vector<char> piece(1 << 20);
  // The last piece may be short: 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB. A size of 0 leaves
  // an empty entry.
  for (uint64_t at = 0; ok && at < size; at += piece.size()) {
    size_t n = size - at < piece.size() ? static_cast<size_t>(size - at) : piece.size();
    fill(at, piece.data(), n);
    ok = zipWriteInFileInZip(zip, piece.data(), static_cast<unsigned>(n)) == ZIP_OK;
  }
  ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

namespace {
// Stores v low byte first, as zip headers do: 0x01020304 becomes 04 03 02 01. The fseek is also
// what lets the stream turn from reading to writing.
bool Patch32(FILE* f, long at, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  return fseek(f, at, SEEK_SET) == 0 && fwrite(b, 1, 4, f) == 4;
}
}  // namespace

bool ClaimEntrySize(const std::string& path, uint32_t size) {
  FILE* f = fopen(path.c_str(), "r+b");
  if (!f) return false;
  std::string bytes;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  const size_t central = bytes.find(std::string("PK\x01\x02", 4));
  // The size sits at byte 22 of a local header and byte 24 of a central record. Both signatures
  // are checked before the first write, so an unexpected file stays unchanged.
  bool ok = bytes.compare(0, 4, std::string("PK\x03\x04", 4)) == 0 && central != std::string::npos &&
            Patch32(f, 22, size) && Patch32(f, static_cast<long>(central + 24), size);
  return fclose(f) == 0 && ok;
}

}  // namespace zelk::test
