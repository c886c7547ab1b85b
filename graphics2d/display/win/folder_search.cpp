/*
 * Lists the files matching a pattern by bare name, without their folder; no match gives an empty
 * list.
 */
#include <windows.h>

#include "graphics2d/display/folder_search.h"

namespace zelk {

std::vector<std::string> FindFiles(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    // continue still reaches FindNextFileA in the loop condition.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

}  // namespace zelk
