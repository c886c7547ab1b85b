// LoadFromJPG: ijl15.dll loaded for each call, the file read by the
// package-or-disk rule, then the steps of jpeg_reader.
#include <vector>

#include "ZelkCore.h"
#include "core/file_source.h"
#include "core/library_text.h"
#include "core/win/ijl_library.h"
#include "core/image_readers.h"
#include "core/jpeg_reader.h"

using zelk::Text;

void LoadFromJPG(char* name, GRAPHICS_FILE* file, iFilePackage* package) {
  file->pixels = nullptr;
  file->hasAlpha = 0;
  zelk::CIjlLibrary ijl;
  // A missing library or entry point is one failure: nothing is called.
  if (!ijl.Load() || !ijl.CanRead()) {
    Failed(Text(zelk::kIjlLoadFailed));
    return;
  }
  std::vector<uint8_t> bytes;
  if (!zelk::ReadWholeFile(name, package, bytes)) return;
  if (zelk::DecodeJPG({ijl.init, ijl.read, ijl.free}, name, bytes, file))
    InfoMessage(Text(zelk::kImageOpened), name);
}
