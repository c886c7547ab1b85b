// Builds real zip archives for the package tests with minizip's writer.
#ifndef ZELK_TESTS_ZIP_MAKER_H
#define ZELK_TESTS_ZIP_MAKER_H

#include <string>
#include <vector>

namespace zelk::test {

struct ZipEntry {
  std::string name;
  std::string data;
  bool deflate = false;  // stored otherwise
};

// Writes the archive to path; false on any writer error.
bool MakeZip(const std::string& path, const std::vector<ZipEntry>& entries);

// Offset of the first entry's data: after its 30-byte local header and name
// (the writer adds no extra field).
inline size_t FirstDataOffset(const std::vector<ZipEntry>& entries) { return 30 + entries[0].name.size(); }

}  // namespace zelk::test

#endif
