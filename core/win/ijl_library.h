// ijl15.dll loaded at run time (Windows build). It is looked for only in the
// folder of Zelk.dll and then in the folder of the program, by full path:
// never by a bare name, which would search the current directory and let a
// planted DLL run.
#ifndef ZELK_CORE_IJL_LIBRARY_H
#define ZELK_CORE_IJL_LIBRARY_H

#include <windows.h>

#include "core/core_texts.h"  // kIjlLoadFailed
#include "core/ijl15/ijl15.h"

namespace zelk {

class CIjlLibrary {
 public:
  CIjlLibrary() = default;
  ~CIjlLibrary();  // unloads the library
  CIjlLibrary(const CIjlLibrary&) = delete;
  CIjlLibrary& operator=(const CIjlLibrary&) = delete;

  // Loads the library and takes its entry points by name; false when it is
  // not there (nothing is reported here).
  bool Load();
  // True when the entry points a reader (ijlInit, ijlRead, ijlFree) or a
  // writer (ijlInit, ijlWrite, ijlFree) needs were all found.
  bool CanRead() const { return init && read && free; }
  bool CanWrite() const { return init && write && free; }

  IjlInitFn init = nullptr;
  IjlReadFn read = nullptr;
  IjlWriteFn write = nullptr;
  IjlFreeFn free = nullptr;

 private:
  HMODULE module_ = nullptr;
};

}  // namespace zelk

#endif
