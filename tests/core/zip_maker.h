// Builds real zip archives for the package tests with minizip's writer.
#ifndef ZELK_TESTS_ZIP_MAKER_H
#define ZELK_TESTS_ZIP_MAKER_H

#include <stddef.h>
#include <stdint.h>

#include <functional>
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

// Writes an archive of one deflated entry of `size` bytes that `fill` makes a
// piece at a time (offset in the entry, the piece, its length), so that an
// entry larger than the test could hold is never in memory whole.
bool MakeZipStreamed(const std::string& path, const std::string& name, uint64_t size,
                     const std::function<void(uint64_t, char*, size_t)>& fill);

// Rewrites the uncompressed size that the first entry's local header and its
// central-directory record claim; false when the archive is not as expected.
bool ClaimEntrySize(const std::string& path, uint32_t size);

// Offset of the first entry's data: after its 30-byte local header and name
// (the writer adds no extra field).
inline size_t FirstDataOffset(const std::vector<ZipEntry>& entries) { return 30 + entries[0].name.size(); }

}  // namespace zelk::test

#endif
