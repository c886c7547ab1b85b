// INI files through Zelk.dll under Wine: loads from real disk files and zip
// packages, the reports of missing ones, and the bytes that Save writes.
#include <gtest/gtest.h>

#include <string>

#include "ZelkCore.h"
#include "tests/support/expected_reports.h"
#include "tests/core/zip_maker.h"
#include "tests/support/win/test_support.h"

using zelk::test::BoxAnswerer;
using zelk::test::FatalBox;
using zelk::test::kFatalTitle;
using zelk::test::MissingEntryText;
using zelk::test::MissingFileText;
using zelk::test::ReadFileBytes;
using zelk::test::ScopedTempDir;
using zelk::test::WriteFileBytes;

namespace {


// The five-line text: [A], k=1, an empty line, [B], x=2.
const std::string kT = "[A]\r\nk=1\r\n\r\n[B]\r\nx=2\r\n";

char* F(const char* s) { return const_cast<char*>(s); }

// A read's text, released by the game's own delete[].
std::string Take(char* text) {
  // A missing value reads as "<null>", which keeps it apart from an empty one; a string cannot be
  // built from a null pointer.
  if (!text) return "<null>";
  std::string s(text);
  delete[] text;
  return s;
}

// Owns the file object and deletes it when the test leaves, also after a failed ASSERT, so one
// iIniFile goes into one Ini only.
struct Ini {
  iIniFile* ini;
  explicit Ini(iIniFile* p) : ini(p) {}
  ~Ini() { delete ini; }
  iIniFile* operator->() { return ini; }
  // What Save writes, read back from the disk.
  std::string Saved() {
    // Saving under another name does not change the loaded one, so a later Save(nullptr) still
    // goes to the original file.
    EXPECT_TRUE(ini->Save(F("saved.ini")));
    return ReadFileBytes("saved.ini");
  }
};

TEST(IniFileDisk, LoadsTheFileBytesAndReadsThem) {
  ScopedTempDir dir;
  ASSERT_TRUE(WriteFileBytes("t.ini", kT));
  Ini ini(CreateIniFile(F("t.ini"), nullptr));
  ASSERT_NE(ini->GetData(), nullptr);
  EXPECT_EQ(std::string(ini->GetData(), kT.size()), kT);
  EXPECT_EQ(Take(ini->ReadString(F("A"), F("x"))), "2");  // runs on into B
  EXPECT_EQ(ini->ReadInt(F("A"), F("k")), 1);
  EXPECT_EQ(ini->GetKeyCount(F("A")), 1);
  // [A] and k=1 take five bytes each with their line ends, so the section's own lines end at
  // offset 10, where the empty line starts. That is the third line, counting from 1.
  EXPECT_EQ(ini->FindSectionEnd(F("A")), 10);
  EXPECT_EQ(ini->ReadIntAt(F("A"), 0), 1);
  // Reads by index stop at the section's last key, unlike the read of x above, which goes on into
  // B.
  EXPECT_EQ(Take(ini->ReadStringAt(F("A"), 1)), "<null>");
  EXPECT_EQ(Take(ini->ReadKeyAt(F("B"), 0)), "x");
  EXPECT_EQ(ini->GetLineNumber(10), 3);
  EXPECT_TRUE(ini->Load(F("t.ini"), nullptr));
  ini->Close();
  EXPECT_EQ(ini->GetData(), nullptr);
  EXPECT_EQ(Take(ini->ReadString(F("A"), F("k"))), "<null>");
}

TEST(IniFileDisk, MissingFileIsReportedAndHoldsOneZeroByte) {
  ScopedTempDir dir;
  iIniFile* made;
  {
    BoxAnswerer answer(kFatalTitle, IDCANCEL);
    made = CreateIniFile(F("none.ini"), nullptr);
    auto& boxes = answer.Wait();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, FatalBox(MissingFileText("none.ini")));
  }
  Ini ini(made);
  ASSERT_NE(ini->GetData(), nullptr);
  EXPECT_EQ(ini.Saved(), std::string(1, '\0'));
  // Save with no name writes back to the name that was loaded.
  ini->WriteString(F("S"), F("k"), F("v"));
  EXPECT_TRUE(ini->Save(nullptr));
  // The zero byte stays in front of the added section. It is joined on as a string of its own,
  // because a literal starting with a zero would be taken as empty.
  EXPECT_EQ(ReadFileBytes("none.ini"), std::string(1, '\0') + "\r\n[S]\r\nk=v\r\n");
}

TEST(IniFileDisk, EmptyFileLoadsFalseWithoutReport) {
  ScopedTempDir dir;
  ASSERT_TRUE(WriteFileBytes("empty.ini", ""));
  Ini ini(CreateIniFile());
  EXPECT_EQ(ini->GetData(), nullptr);
  EXPECT_FALSE(ini->Load(F("empty.ini"), nullptr));  // a report would block here
  // One zero byte is saved, as for a missing file, and not the empty file that an object which
  // never loaded anything writes.
  EXPECT_EQ(ini.Saved(), std::string(1, '\0'));
}

TEST(IniFileSave, EditsReachTheDiskByteForByte) {
  ScopedTempDir dir;
  ASSERT_TRUE(WriteFileBytes("t.ini", kT));
  Ini ini(CreateIniFile(F("t.ini"), nullptr));
  // Section A ends at its empty line, and each new key goes in just after that line and ahead of
  // earlier additions: n, m, x come out as x, m, n. In C, which ends the text, d simply follows c.
  ini->WriteString(F("A"), F("n"), F("5"));
  ini->WriteString(F("A"), F("m"), F("6"));
  ini->WriteString(F("A"), F("x"), F("3"));  // A's own x; B keeps x=2
  ini->WriteInt(F("B"), F("x"), -7);
  ini->WriteString(F("C"), F("c"), F("7"));
  ini->WriteString(F("C"), F("d"), F("8"));
  ini->WriteString(F("A"), F("k"), F("100"));
  EXPECT_TRUE(ini->Save(nullptr));
  EXPECT_EQ(ReadFileBytes("t.ini"),
            "[A]\r\nk=100\r\n\r\nx=3\r\nm=6\r\nn=5\r\n[B]\r\nx=-7\r\n"
            "\r\n[C]\r\nc=7\r\nd=8\r\n");
  // Saving elsewhere leaves the loaded name as it was.
  EXPECT_TRUE(ini->Save(F("copy.ini")));
  EXPECT_EQ(ReadFileBytes("copy.ini"), ReadFileBytes("t.ini"));
  ini->WriteString(F("B"), F("y"), F("1"));
  EXPECT_TRUE(ini->Save(nullptr));
  // Only t.ini gets y=1, which proves that copy.ini did not become the current name.
  EXPECT_NE(ReadFileBytes("t.ini"), ReadFileBytes("copy.ini"));
}

TEST(IniFileSave, LastLineWithoutLineEnd) {
  ScopedTempDir dir;
  ASSERT_TRUE(WriteFileBytes("t.ini", "[A]\r\nk=1;note"));
  Ini ini(CreateIniFile(F("t.ini"), nullptr));
  // The last line has no line end, so one has to be put in before n=5. The later change of k stops
  // at the semicolon and keeps the note.
  ini->WriteString(F("A"), F("n"), F("5"));
  ini->WriteString(F("A"), F("k"), F("2"));
  EXPECT_EQ(ini.Saved(), "[A]\r\nk=2;note\r\nn=5\r\n");
}

TEST(IniFileSave, FailsWhenTheFileCannotBeCreated) {
  ScopedTempDir dir;
  ASSERT_TRUE(CreateDirectoryA("sub", nullptr));
  Ini ini(CreateIniFile());
  ini->WriteString(F("S"), F("k"), F("v"));
  EXPECT_FALSE(ini->Save(F("no such folder\\x.ini")));
  EXPECT_FALSE(ini->Save(F("sub")));     // a folder
  EXPECT_FALSE(ini->Save(nullptr));      // nothing was loaded: no name
  // The three failed saves have left the text intact, and the same object can still be written.
  EXPECT_TRUE(ini->Save(F("sub\\x.ini")));
  EXPECT_EQ(ReadFileBytes("sub\\x.ini"), "\r\n[S]\r\nk=v\r\n");
}

TEST(IniFileSave, NoTextWritesAnEmptyFile) {
  ScopedTempDir dir;
  Ini ini(CreateIniFile());
  EXPECT_TRUE(ini->Save(F("e.ini")));
  EXPECT_TRUE(zelk::test::FileExists("e.ini"));
  EXPECT_EQ(ReadFileBytes("e.ini"), "");
}

TEST(IniFilePackage, LoadsEntriesStoredOrDeflatedInAnyCase) {
  ScopedTempDir dir;
  std::string big = kT;
  // The added keys follow x=2 and so belong to B; key199 holds 199 * 3 = 597.
  for (int i = 0; i < 200; ++i) big += "key" + std::to_string(i) + "=" + std::to_string(i * 3) + "\r\n";
  ASSERT_TRUE(zelk::test::MakeZip("p.zip", {{"conf/stored.ini", kT, false}, {"conf/Big.INI", big, true}}));
  iFilePackage* package = CreateFilePackage(F("p.zip"));
  {
    Ini ini(CreateIniFile(F("CONF/STORED.ini"), package));
    ASSERT_NE(ini->GetData(), nullptr);
    EXPECT_EQ(std::string(ini->GetData(), kT.size()), kT);
    EXPECT_EQ(Take(ini->ReadString(F("B"), F("x"))), "2");
  }
  {
    Ini ini(CreateIniFile());
    EXPECT_TRUE(ini->Load(F("conf/big.ini"), package));
    EXPECT_EQ(ini->ReadInt(F("B"), F("key199")), 597);
    EXPECT_EQ(ini.Saved(), big);
  }
  delete package;
}

TEST(IniFilePackage, MissingEntryIsReportedAndHoldsNoText) {
  ScopedTempDir dir;
  ASSERT_TRUE(zelk::test::MakeZip("p.zip", {{"a.ini", kT, false}, {"empty.ini", "", false}}));
  // Also on the disk: a package never falls back to it.
  ASSERT_TRUE(WriteFileBytes("b.ini", kT));
  iFilePackage* package = CreateFilePackage(F("p.zip"));
  {
    BoxAnswerer answer(kFatalTitle, IDCANCEL);
    Ini ini(CreateIniFile(F("b.ini"), package));
    auto& boxes = answer.Wait();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, FatalBox(MissingEntryText("b.ini", "p.zip")));
    // No text at all, where a file missing from the disk leaves one zero byte.
    EXPECT_EQ(ini->GetData(), nullptr);
    EXPECT_EQ(Take(ini->ReadString(F("A"), F("k"))), "<null>");
  }
  {
    Ini ini(CreateIniFile());
    // An empty entry is found, so it acts like an empty disk file: Load gives false, but one zero
    // byte is held.
    EXPECT_FALSE(ini->Load(F("empty.ini"), package));  // no report
    ASSERT_NE(ini->GetData(), nullptr);
    EXPECT_EQ(ini.Saved(), std::string(1, '\0'));
  }
  delete package;
}

}  // namespace
