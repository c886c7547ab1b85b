/*
 * Loads the JPEG library by full path, trying the folder of the module that holds this code before
 * the program's folder, and fills in the entry pointers. The object owns the module handle until
 * its destructor, so the pointers may be used only after a successful Load and while the object
 * lives.
 */
#include "core/win/ijl_library.h"

#include <string>

namespace zelk {

namespace {

// Full path of "ijl15.dll" in the folder of `module` (null: the program).
std::wstring BesideModule(HMODULE module) {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
  // A result equal to the buffer size means the path was cut; the empty string makes Load skip
  // this place.
  if (n == 0 || n >= path.size()) return std::wstring();
  path.resize(n);
  size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::wstring();
  return path.substr(0, slash + 1) + L"ijl15.dll";
}

HMODULE ThisModule() {
  HMODULE self = nullptr;
  // An address inside this module identifies it. The reference count is left alone, so this handle
  // must not be freed.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&BesideModule), &self);
  return self;
}

template <typename Fn>
Fn Entry(HMODULE m, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

}  // namespace

CIjlLibrary::~CIjlLibrary() {
  if (module_) FreeLibrary(module_);
}

bool CIjlLibrary::Load() {
  if (module_) return true;
  HMODULE self = ThisModule();
  for (HMODULE place : {self, static_cast<HMODULE>(nullptr)}) {
    if (place == nullptr && self == nullptr) continue;
    std::wstring path = BesideModule(place);
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    // Its own dependencies are looked for beside it first.
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module_) break;
  }
  if (!module_) return false;
  init = Entry<IjlInitFn>(module_, "ijlInit");
  read = Entry<IjlReadFn>(module_, "ijlRead");
  write = Entry<IjlWriteFn>(module_, "ijlWrite");
  free = Entry<IjlFreeFn>(module_, "ijlFree");
  return true;
}

}  // namespace zelk
