/*
 * Wraps one C stream behind 64-bit offsets: Tell and SeekTo pick the platform's wide calls, since
 * long has 32 bits on Windows, and Length and Seek go through them. Opening again first closes the
 * stream already held, even if the new open then fails.
 */
#include "core/disk_file.h"

namespace zelk {

namespace {

int64_t Tell(FILE* f) {
#if defined(_WIN32)
  return _ftelli64(f);
#else
  return ftello(f);
#endif
}

bool SeekTo(FILE* f, int64_t position, int whence) {
#if defined(_WIN32)
  return _fseeki64(f, position, whence) == 0;
#else
  return fseeko(f, static_cast<off_t>(position), whence) == 0;
#endif
}

}  // namespace

bool CDiskFile::Open(const char* name, Mode mode) {
  Close();
  if (!name) return false;
  file_ = fopen(name, mode == kRead ? "rb" : "wb");
  return file_ != nullptr;
}

int64_t CDiskFile::Length() {
  if (!file_) return -1;
  int64_t here = Tell(file_);
  if (here < 0 || !SeekTo(file_, 0, SEEK_END)) return -1;
  int64_t end = Tell(file_);
  SeekTo(file_, here, SEEK_SET);
  return end;
}

size_t CDiskFile::Read(void* buffer, size_t count) {
  if (!file_ || count == 0) return 0;
  return fread(buffer, 1, count, file_);
}

size_t CDiskFile::Write(const void* buffer, size_t count) {
  if (!file_ || count == 0) return 0;
  return fwrite(buffer, 1, count, file_);
}

bool CDiskFile::Seek(int64_t position) { return file_ && position >= 0 && SeekTo(file_, position, SEEK_SET); }

bool CDiskFile::Close() {
  if (!file_) return true;
  bool ok = fclose(file_) == 0;
  // fclose ends the stream even when it fails, so the pointer is cleared either way and the
  // destructor cannot close it twice.
  file_ = nullptr;
  return ok;
}

}  // namespace zelk
