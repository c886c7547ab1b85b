// A small disk-file layer for the library's readers and writers: open,
// length, read, write, close. Names are passed to the C runtime as they are
// (the system's ANSI code page on Windows).
#ifndef ZELK_CORE_DISK_FILE_H
#define ZELK_CORE_DISK_FILE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

namespace zelk {

class CDiskFile {
 public:
  enum Mode { kRead, kWrite };  // kWrite creates the file or truncates it

  CDiskFile() = default;
  ~CDiskFile() { Close(); }
  CDiskFile(const CDiskFile&) = delete;
  CDiskFile& operator=(const CDiskFile&) = delete;

  // Binary mode; false when the file cannot be opened.
  bool Open(const char* name, Mode mode);
  bool IsOpen() const { return file_ != nullptr; }
  // Length in bytes, found by moving to the end (the position is put back);
  // -1 when the move or the position fails.
  int64_t Length();
  // Bytes read or written (fewer at the end of the file or on an error).
  size_t Read(void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count);
  bool Seek(int64_t position);
  // False when buffered data could not be written.
  bool Close();

 private:
  FILE* file_ = nullptr;
};

}  // namespace zelk

#endif
