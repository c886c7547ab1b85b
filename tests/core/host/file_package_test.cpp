// The package-or-disk rule and the package natively (minizip of the host),
// with the reports recorded by the host stand-in of the message functions.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelkCore.h"
#include "core/core_texts.h"
#include "core/file_source.h"
#include "core/host/messages.h"
#include "tests/core/zip_maker.h"

using zelk::host::ReportKind;
using zelk::host::TakeReports;
using zelk::test::MakeZip;
using zelk::test::ZipEntry;

namespace {

// Formats with the same message constants the code under test uses, so a changed wording does not
// break the tests. A format with a single %s ignores the second argument; text beyond 511
// characters is cut off.
std::string Format(const char* format, const std::string& a, const std::string& b = "") {
  char out[512];
  snprintf(out, sizeof out, format, a.c_str(), b.c_str());
  return out;
}

// TakeReports also empties the record, so a second call sees only what was reported since the
// first. Reports of other kinds are dropped along the way.
std::vector<std::string> Failures() {
  std::vector<std::string> out;
  for (const auto& r : TakeReports())
    if (r.kind == ReportKind::kFailed) out.push_back(r.text);
  return out;
}

// Gives each test its own directory with a package of two entries and a ten-byte disk file, so a
// test may overwrite either one.
class FileSource : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zelk_files_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    zip_ = dir_ + "/pack.zip";
    ASSERT_TRUE(MakeZip(zip_, {{"Images/Title.TGA", "tga bytes", true}, {"stored.ini", "[a]\nk=1\n", false}}));
    disk_ = dir_ + "/disk.bin";
    FILE* f = fopen(disk_.c_str(), "wb");
    fwrite("disk bytes", 1, 10, f);
    fclose(f);
    // Discards reports left from before the test body, so that the counts taken by Failures belong
    // to this test.
    TakeReports();
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, system(cmd.c_str()));
  }
  std::string dir_, zip_, disk_;
};

TEST_F(FileSource, PackageEntriesMatchWithoutRegardToAsciiCase) {
  // Off Windows minizip's default is case-sensitive; the package must not be.
  std::unique_ptr<iFilePackage> pack(CreateFilePackage(zip_.c_str()));
  std::vector<uint8_t> out;
  for (const char* name : {"images/title.tga", "IMAGES/TITLE.TGA", "Images/Title.TGA"}) {
    ASSERT_TRUE(zelk::ReadWholeFile(name, pack.get(), out)) << name;
    EXPECT_EQ("tga bytes", std::string(out.begin(), out.end()));
  }
  ASSERT_TRUE(zelk::ReadWholeFile("STORED.INI", pack.get(), out));
  EXPECT_EQ("[a]\nk=1\n", std::string(out.begin(), out.end()));
  EXPECT_TRUE(Failures().empty());
}

TEST_F(FileSource, PackageOnlyThenDiskOnlyWithTheirMessages) {
  std::unique_ptr<iFilePackage> pack(CreateFilePackage(zip_.c_str()));
  // Starts non-empty so that the check after the failed read proves the old contents were cleared.
  std::vector<uint8_t> out = {1, 2, 3};
  // A disk file is not looked for in the package, nor an entry on the disk.
  EXPECT_FALSE(zelk::ReadWholeFile(disk_.c_str(), pack.get(), out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(zelk::ReadWholeFile("stored.ini", nullptr, out));
  std::vector<std::string> failures = Failures();
  ASSERT_EQ(2u, failures.size());
  EXPECT_EQ(Format(zelk::kMissingEntry, disk_, zip_), failures[0]);
  EXPECT_EQ(Format(zelk::kMissingFile, "stored.ini"), failures[1]);

  ASSERT_TRUE(zelk::ReadWholeFile(disk_.c_str(), nullptr, out));
  EXPECT_EQ("disk bytes", std::string(out.begin(), out.end()));
  EXPECT_TRUE(Failures().empty());
}

TEST_F(FileSource, EmptyEntryAndEmptyFileReadAsNothingWithNoReport) {
  ASSERT_TRUE(MakeZip(zip_, {{"empty", "", false}}));
  std::unique_ptr<iFilePackage> pack(CreateFilePackage(zip_.c_str()));
  // Opening with "wb" cuts the fixture's ten bytes to none; the file still exists, so the read
  // succeeds.
  FILE* f = fopen(disk_.c_str(), "wb");
  fclose(f);
  std::vector<uint8_t> out = {1};
  EXPECT_TRUE(zelk::ReadWholeFile("EMPTY", pack.get(), out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(zelk::ReadWholeFile(disk_.c_str(), nullptr, out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(0, GetFileLength(const_cast<char*>(disk_.c_str()), nullptr));
  EXPECT_TRUE(Failures().empty());
}

// A package whose entry claims more than it delivers, or more than can be held.
class LyingPackage : public iFilePackage {
 public:
  explicit LyingPackage(long claimed, int delivered) : claimed_(claimed), delivered_(delivered) {}
  void Open(const char*) override {}
  bool LocateFile(const char*) override { return true; }
  long GetCurrentFileSize() override { return claimed_; }
  long ReadCurrentFile(unsigned char* buffer, int* size) override {
    // Keeps the room the caller offered; the initial -1 would remain if no read were ever
    // attempted.
    seenRoom = *size;
    // Delivers the smaller of the two: 40 bytes into a room of 100 gives 40, and 10 into a room of
    // 0 gives none.
    int n = delivered_ < *size ? delivered_ : *size;
    memset(buffer, 'x', static_cast<size_t>(n));
    *size = n;
    return n;
  }
  void Reserved5() override {}
  char* GetPackageName() override { return const_cast<char*>("lying"); }
  int seenRoom = -1;

 private:
  long claimed_;
  int delivered_;
};

TEST_F(FileSource, ShortAndImpossibleReadsLeaveOnlyTheBytesReallyRead) {
  std::vector<uint8_t> out;
  LyingPackage shortRead(100, 40);
  // A short delivery still counts as success; the vector must shrink from the claimed 100 bytes to
  // the 40 received.
  ASSERT_TRUE(zelk::ReadWholeFile("x", &shortRead, out));
  EXPECT_EQ(100, shortRead.seenRoom);
  EXPECT_EQ(std::vector<uint8_t>(40, 'x'), out);

  // A negative size (an entry of 2 GB or more on Windows) gets no buffer.
  LyingPackage negative(-5, 10);
  ASSERT_TRUE(zelk::ReadWholeFile("x", &negative, out));
  // Zero and not -1: the read call is still made, but with no room.
  EXPECT_EQ(0, negative.seenRoom);
  EXPECT_TRUE(out.empty());
}

TEST_F(FileSource, ShortPackageReadIsReportedWithWhatWasRead) {
  std::string data(5000, '\0');
  // The i / 7 term keeps the pattern from repeating every 256 bytes, so a block copied to the
  // wrong place would show up in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + i / 7);
  ASSERT_TRUE(MakeZip(zip_, {{"e", data, true}}));
  std::unique_ptr<iFilePackage> pack(CreateFilePackage(zip_.c_str()));
  ASSERT_TRUE(pack->LocateFile("E"));
  std::vector<unsigned char> buffer(6000, 0xcc);
  // Goes in as the room in the buffer and comes back as the number of bytes written, so it has to
  // be set again before the next read.
  int size = 6000;
  EXPECT_EQ(5000, pack->ReadCurrentFile(buffer.data(), &size));
  EXPECT_EQ(5000, size);
  EXPECT_EQ(data, std::string(buffer.begin(), buffer.begin() + 5000));
  size = 10;
  // No new LocateFile is needed: the entry was already read to its end, yet it yields bytes again.
  EXPECT_EQ(10, pack->ReadCurrentFile(buffer.data(), &size));
  EXPECT_EQ(10, size);
  std::vector<std::string> failures = Failures();
  ASSERT_EQ(2u, failures.size());
  EXPECT_EQ("Ths buffer size is't enough.", failures[0]);
  EXPECT_EQ("", failures[1]);
}

}  // namespace
