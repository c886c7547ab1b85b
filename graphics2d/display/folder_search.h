// The directory search behind iDisplay::LoadAnimationFolder: the files (not
// folders) that a wildcard pattern matches, in the order the platform's
// search gives them.
#ifndef ZELK_GRAPHICS2D_DISPLAY_FOLDER_SEARCH_H
#define ZELK_GRAPHICS2D_DISPLAY_FOLDER_SEARCH_H

#include <string>
#include <vector>

namespace zelk {

// pattern is "folder\*.ext"; the names come without their folder.
std::vector<std::string> FindFiles(const std::string& pattern);

}  // namespace zelk

#endif
