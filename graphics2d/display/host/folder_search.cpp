// Host stand-in of the directory search: the same patterns with '/' for the
// backslash, matched with fnmatch (case-insensitive, as on Windows).
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "graphics2d/display/folder_search.h"

namespace zelk {

std::vector<std::string> FindFiles(const std::string& pattern) {
  std::vector<std::string> names;
  std::string path = pattern;
  for (char& c : path)
    if (c == '\\') c = '/';
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string wildcard = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    if (fnmatch(wildcard.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
    struct stat info;
    if (stat((folder + "/" + entry->d_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

}  // namespace zelk
