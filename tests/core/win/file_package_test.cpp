// Zip packages and GetFileLength through Zelk.dll, on real archives, under Wine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelkCore.h"
#include "tests/support/expected_reports.h"
#include "tests/support/win/test_support.h"
#include "tests/core/zip_maker.h"

using zelk::test::BoxAnswerer;
using zelk::test::MakeZip;
using zelk::test::ScopedTempDir;
using zelk::test::ZipEntry;

namespace {

// Binding a reference reads nothing from the string, so this does not depend on the order in which
// globals are initialised.
const std::string& kFatalTitle = zelk::test::kFatalTitle;
std::string Box(const std::string& message) { return zelk::test::FatalBox(message); }
std::string MissingEntry(const std::string& name, const std::string& package) {
  return zelk::test::MissingEntryText(name, package);
}
std::string MissingFile(const std::string& name) { return zelk::test::MissingFileText(name); }

// The pointer belongs to the argument. For a temporary such as C(dir.File("disk.bin")) it lasts
// until the end of the full expression, so use it inside the call and do not store it.
char* C(const std::string& s) { return const_cast<char*>(s.c_str()); }

// 3000 bytes that deflate well, and a short text.
std::string Pattern() {
  std::string s;
  // As 7 and 26 share no factor, the text goes through all 26 letters (a, h, o, v, c and so on)
  // and then repeats, which gives deflate long matches.
  for (int i = 0; i < 3000; ++i) s += static_cast<char>('a' + (i * 7) % 26);
  return s;
}

// The tests index this list and rely on its order, as the first entry is current after opening.
// The sizes 11, 3000 and 4 all differ, so a size tells which entry is current. The last entry
// starts with a zero byte and so needs its length given.
const std::vector<ZipEntry> kEntries = {
    {"readme.txt", "first entry", false},
    {"data/a.bmp", Pattern(), true},
    {"Data/Stored.bin", std::string("\x00\x01\x02\xff", 4), false},
};

// This owns the package and closes it at the end of the scope. The constructor already opens the
// archive, so a test that expects a report on opening must create its BoxAnswerer first.
struct Package {
  std::unique_ptr<iFilePackage> p;
  explicit Package(const std::string& path) : p(CreateFilePackage(path.c_str())) {}
  iFilePackage* operator->() { return p.get(); }
  // The whole current entry, read with a buffer of exactly its size.
  std::string Read() {
    long n = p->GetCurrentFileSize();
    // The filler makes bytes that the read left untouched show up in the comparison.
    std::string out(static_cast<size_t>(n), '?');
    // The size goes in as the room in the buffer and comes back as the number of bytes read.
    int size = static_cast<int>(n);
    long got = p->ReadCurrentFile(reinterpret_cast<unsigned char*>(&out[0]), &size);
    // These are EXPECT checks because an ASSERT returns without a value and would not compile in a
    // function that returns a string.
    EXPECT_EQ(n, got);
    EXPECT_EQ(n, size);
    return out;
  }
};

class FilePackage : public ::testing::Test {
 protected:
  // A new archive is built for each test. If that fails, the ASSERT keeps the test body from
  // running.
  void SetUp() override { ASSERT_TRUE(MakeZip(dir.File("pack.zip"), kEntries)); }
  // The packages are locals of the test bodies, so they are destroyed before this directory is.
  ScopedTempDir dir;
};

TEST_F(FilePackage, ReadsStoredAndDeflatedEntriesWholeByAnyLetterCase) {
  Package pack(dir.File("pack.zip"));
  EXPECT_EQ(dir.File("pack.zip"), pack->GetPackageName());
  // Right after opening, the first entry is current.
  EXPECT_EQ(11, pack->GetCurrentFileSize());
  EXPECT_EQ("first entry", pack.Read());

  // The second member is the index in kEntries of the entry that the name must find.
  struct { const char* name; size_t entry; } cases[] = {
      {"data/a.bmp", 1}, {"DATA/A.BMP", 1}, {"dAtA/a.BmP", 1}, {"data/stored.bin", 2}, {"README.TXT", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pack->LocateFile(c.name));
    EXPECT_EQ(static_cast<long>(kEntries[c.entry].data.size()), pack->GetCurrentFileSize());
    EXPECT_EQ(kEntries[c.entry].data, pack.Read());
    // The same entry reads again without locating it again.
    EXPECT_EQ(kEntries[c.entry].data, pack.Read());
  }
}

TEST_F(FilePackage, FailedLocateKeepsTheCurrentEntry) {
  Package pack(dir.File("pack.zip"));
  // Starting from the second entry shows that a failed search neither returns to the first entry
  // (11 bytes) nor stays at the last one it passed (4 bytes).
  ASSERT_TRUE(pack->LocateFile("data/a.bmp"));
  // No separator conversion; no folding beyond ASCII letters; no prefix match.
  for (const char* name : {"data\\a.bmp", "data/a.bm", "data/a.bmpx", "a.bmp", "", "data/\xc1.bmp"}) {
    EXPECT_FALSE(pack->LocateFile(name)) << name;
    EXPECT_EQ(3000, pack->GetCurrentFileSize());
  }
  // A name of 256 bytes or more is never found.
  EXPECT_FALSE(pack->LocateFile(std::string(300, 'a').c_str()));
  EXPECT_EQ(3000, pack->GetCurrentFileSize());
}

TEST_F(FilePackage, LargerBufferReadsTheEntryWithNoReport) {
  Package pack(dir.File("pack.zip"));
  ASSERT_TRUE(pack->LocateFile("data/stored.bin"));
  unsigned char buffer[64];
  // The fill value makes a write past the four bytes of the entry visible at buffer[4].
  memset(buffer, 0xcc, sizeof buffer);
  int size = sizeof buffer;
  EXPECT_EQ(4, pack->ReadCurrentFile(buffer, &size));
  // The size drops from the 64 bytes offered to the 4 that were read.
  EXPECT_EQ(4, size);
  EXPECT_EQ(0, memcmp(buffer, "\x00\x01\x02\xff", 4));
  EXPECT_EQ(0xcc, buffer[4]);
}

TEST_F(FilePackage, SmallBufferIsReportedAndNeverOverrun) {
  Package pack(dir.File("pack.zip"));
  ASSERT_TRUE(pack->LocateFile("data/a.bmp"));
  // The 16 bytes after the 1000 offered are a guard that must keep their fill value.
  std::vector<unsigned char> buffer(1000 + 16, 0xcc);
  int size = 1000;
  // One read raises two boxes, first for the small buffer and then for the short read, so the
  // answerer is told to expect both.
  BoxAnswerer answer(kFatalTitle, IDCANCEL, 2);
  long got = pack->ReadCurrentFile(buffer.data(), &size);
  const auto& boxes = answer.Wait();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(Box("Ths buffer size is't enough."), boxes[0].text);
  EXPECT_EQ(Box(""), boxes[1].text);  // the read fell short of the entry
  // What was really read: the 1000 bytes that fit, not the 3000 of the entry.
  EXPECT_EQ(1000, got);
  EXPECT_EQ(1000, size);
  EXPECT_EQ(Pattern().substr(0, 1000), std::string(buffer.begin(), buffer.begin() + 1000));
  EXPECT_EQ(std::vector<unsigned char>(16, 0xcc), std::vector<unsigned char>(buffer.begin() + 1000, buffer.end()));
}

TEST_F(FilePackage, DamagedDeflateDataReportsAShortRead) {
  // Deflated data of one entry overwritten: the inflater stops with an error.
  std::vector<ZipEntry> one = {{"big.txt", Pattern(), true}};
  ASSERT_TRUE(MakeZip(dir.File("bad.zip"), one));
  std::string bytes = zelk::test::ReadFileBytes(dir.File("bad.zip"));
  // Just the start of the compressed data changes. The zip headers stay intact, so opening and
  // locating still succeed and the fault appears while reading. The first byte 0xff has its three
  // low bits set: last block, type 3, which deflate reserves and an inflater rejects.
  for (size_t i = zelk::test::FirstDataOffset(one); i < zelk::test::FirstDataOffset(one) + 20; ++i) bytes[i] = '\xff';
  ASSERT_TRUE(zelk::test::WriteFileBytes(dir.File("bad.zip"), bytes));

  Package pack(dir.File("bad.zip"));
  ASSERT_TRUE(pack->LocateFile("big.txt"));
  std::vector<unsigned char> buffer(3000);
  int size = 3000;
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  long got = pack->ReadCurrentFile(buffer.data(), &size);
  ASSERT_EQ(1u, answer.Wait().size());
  EXPECT_EQ(Box(""), answer.Wait()[0].text);
  // How much comes out before the error is left open. It must be less than the entry, and the
  // return value and size must agree.
  EXPECT_LT(got, 3000);
  EXPECT_EQ(got, size);
}

TEST_F(FilePackage, NotAZipIsReportedAndThePackageHasNoArchive) {
  // The empty file is tried as well, since it has no bytes at all to recognise.
  for (std::string content : {std::string("not a zip at all"), std::string()}) {
    zelk::test::WriteFileBytes(dir.File("plain.txt"), content);
    BoxAnswerer answer(kFatalTitle, IDCANCEL, 2);
    Package pack(dir.File("plain.txt"));
    // The name is kept although opening failed.
    EXPECT_EQ(dir.File("plain.txt"), pack->GetPackageName());
    EXPECT_FALSE(pack->LocateFile("readme.txt"));
    const auto& boxes = answer.Wait();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(Box("Can't open this package."), boxes[0].text);
    EXPECT_EQ(Box("This package not created. You must create first."), boxes[1].text);
  }
}

TEST_F(FilePackage, TruncatedArchiveCannotBeOpened) {
  std::string bytes = zelk::test::ReadFileBytes(dir.File("pack.zip"));
  // A zip without an archive comment ends in a 22-byte end record, so cutting 30 bytes removes it
  // whole and leaves no way to the directory.
  ASSERT_TRUE(zelk::test::WriteFileBytes(dir.File("cut.zip"), bytes.substr(0, bytes.size() - 30)));
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  Package pack(dir.File("cut.zip"));
  ASSERT_EQ(1u, answer.Wait().size());
  EXPECT_EQ(Box("Can't open this package."), answer.Wait()[0].text);
}

TEST_F(FilePackage, PackageWithoutArchiveReportsEveryOperation) {
  std::unique_ptr<iFilePackage> pack(CreateFilePackage());
  // The name is an empty string and not null, so callers can read it without a check.
  EXPECT_STREQ("", pack->GetPackageName());
  // Locating, asking for the size and reading raise one box each.
  BoxAnswerer answer(kFatalTitle, IDCANCEL, 3);
  EXPECT_FALSE(pack->LocateFile("readme.txt"));
  EXPECT_EQ(0, pack->GetCurrentFileSize());
  unsigned char b[4];
  int size = 4;
  EXPECT_EQ(0, pack->ReadCurrentFile(b, &size));
  // A failed read also sets the size to 0, so the 4 passed in cannot be mistaken for bytes read.
  EXPECT_EQ(0, size);
  const auto& boxes = answer.Wait();
  ASSERT_EQ(3u, boxes.size());
  for (const auto& box : boxes) EXPECT_EQ(Box("This package not created. You must create first."), box.text);
}

TEST_F(FilePackage, OpenOnAnOpenPackageReportsThenReadsTheNewArchive) {
  ASSERT_TRUE(MakeZip(dir.File("second.zip"), {{"other.txt", "second archive", true}}));
  Package pack(dir.File("pack.zip"));
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  // The report does not stop the call: once the box is answered, the new archive replaces the old
  // one, whose entries can no longer be found.
  pack->Open(dir.File("second.zip").c_str());
  ASSERT_EQ(1u, answer.Wait().size());
  EXPECT_EQ(Box("This package is open already!"), answer.Wait()[0].text);
  EXPECT_EQ(dir.File("second.zip"), pack->GetPackageName());
  ASSERT_TRUE(pack->LocateFile("OTHER.TXT"));
  EXPECT_EQ("second archive", pack.Read());
  EXPECT_FALSE(pack->LocateFile("readme.txt"));
}

TEST_F(FilePackage, GetFileLengthFromThePackageOrTheDisk) {
  Package pack(dir.File("pack.zip"));
  EXPECT_EQ(3000, GetFileLength(C("DATA/A.BMP"), pack.p.get()));
  // Asking for a length has a side effect: it moves the current entry from readme.txt (11 bytes)
  // to data/a.bmp. A caller in the middle of using another entry must locate that one again.
  EXPECT_EQ(3000, pack->GetCurrentFileSize());  // the entry stays current
  zelk::test::WriteFileBytes(dir.File("disk.bin"), std::string(1234, 'x'));
  zelk::test::WriteFileBytes(dir.File("empty.bin"), "");
  EXPECT_EQ(1234, GetFileLength(C(dir.File("disk.bin")), nullptr));
  // An empty file and a missing one both give 0; the box is what tells them apart. No answerer is
  // waiting here, so an unexpected box would hold up the test.
  EXPECT_EQ(0, GetFileLength(C(dir.File("empty.bin")), nullptr));  // no report
  // The disk is not searched for a package entry, nor the package for a disk file.
  EXPECT_EQ(zelk::test::ReadFileBytes(dir.File("pack.zip")).size(),
            static_cast<size_t>(GetFileLength(C(dir.File("pack.zip")), nullptr)));

  BoxAnswerer answer(kFatalTitle, IDCANCEL, 2);
  // Both names exist, but each in the other place, so a search of the wrong one would return 1234
  // or 3000 and not 0.
  EXPECT_EQ(0, GetFileLength(C("disk.bin"), pack.p.get()));
  EXPECT_EQ(0, GetFileLength(C("data/a.bmp"), nullptr));
  const auto& boxes = answer.Wait();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(Box(MissingEntry("disk.bin", dir.File("pack.zip"))), boxes[0].text);
  EXPECT_EQ(Box(MissingFile("data/a.bmp")), boxes[1].text);
}

}  // namespace
