// The INI text engine, natively: reads, the entry walk, and every edit
// checked byte for byte against the text worked out by hand.
#include "core/ini_text.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <optional>
#include <string>

namespace {

using zelk::IniText;

// The five-line text of the examples: [A], k=1, an empty line, [B], x=2.
// Offsets: "[A]" 0, "k=1" 5, empty line 10, "[B]" 12, "x=2" 17, length 22.
const std::string kT = "[A]\r\nk=1\r\n\r\n[B]\r\nx=2\r\n";

IniText Make(const std::string& s) {
  IniText ini;
  ini.Assign(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  return ini;
}

std::string Text(IniText& ini) {
  return ini.HasText() ? std::string(ini.Data(), ini.Length()) : std::string();
}

// A read's new text as a value (nullopt for null), released here.
std::optional<std::string> Take(char* text) {
  if (!text) return std::nullopt;
  std::string s(text);
  delete[] text;
  return s;
}

std::optional<std::string> Str(const IniText& ini, const char* section, const char* key) {
  return Take(ini.ReadString(section, key));
}

TEST(IniTextRead, KeyLookupRunsOnIntoLaterSections) {
  IniText ini = Make(kT);
  EXPECT_EQ(Str(ini, "A", "k"), "1");
  EXPECT_EQ(Str(ini, "A", "x"), "2");  // past the empty line and [B]
  EXPECT_EQ(Str(ini, "B", "x"), "2");
  EXPECT_EQ(Str(ini, "B", "k"), std::nullopt);  // lookups only go forward
  EXPECT_EQ(Str(ini, "C", "k"), std::nullopt);
  EXPECT_EQ(ini.ReadInt("A", "x"), 2);
  EXPECT_EQ(ini.ReadInt("A", "nothing"), 0);
  EXPECT_EQ(ini.ReadInt("C", "k"), 0);
}

TEST(IniTextRead, KeysAndValuesAreBytesUpToTheirEnds) {
  IniText ini = Make(
      "[S;comment]\r\n"
      "a = 1\r\n"
      "b=x;note\r\n"
      "c=v\tw\r\n"
      "d=v]w\r\n"
      "e;f=g\r\n"
      "h\r\n"
      "[T]junk\r\n"
      "t=-42z\r\n");
  EXPECT_EQ(Str(ini, "S", "a "), " 1");  // no trimming
  EXPECT_EQ(Str(ini, "S", "a"), std::nullopt);
  EXPECT_EQ(ini.ReadInt("S", "a "), 1);  // leading white space is skipped
  EXPECT_EQ(Str(ini, "S", "b"), "x");
  EXPECT_EQ(Str(ini, "S", "c"), "v");
  EXPECT_EQ(Str(ini, "S", "d"), "v");
  EXPECT_EQ(Str(ini, "S", "e"), "f=g");  // ';' ends the key, the value follows it
  EXPECT_EQ(Str(ini, "S", "h"), "");     // key up to CR, value from the LF: empty
  EXPECT_EQ(Str(ini, "T", "t"), "-42z");
  EXPECT_EQ(ini.ReadInt("T", "t"), -42);
  EXPECT_EQ(Str(ini, "S;comment", "a "), std::nullopt);
}

TEST(IniTextRead, SectionsCompareExactlyAndTheFirstWins) {
  IniText ini = Make("[a]\r\nk=1\r\n\r\n[A]\r\nk=2\r\n\r\n[A]\r\nk=3\r\n x[Z]\r\n");
  EXPECT_EQ(Str(ini, "A", "k"), "2");
  EXPECT_EQ(Str(ini, "a", "k"), "1");
  EXPECT_EQ(Str(ini, "Z", "k"), std::nullopt);  // '[' not at a line start
}

TEST(IniTextRead, OverLongLinesGiveNoText) {
  // Value start to line end, LF included: 1021 'v' + CR LF = 1023 bytes.
  std::string fits = "[A]\r\nk=" + std::string(1021, 'v') + "\r\n";
  std::string over = "[A]\r\nk=" + std::string(1022, '7') + "\r\n";
  EXPECT_EQ(Str(Make(fits), "A", "k"), std::string(1021, 'v'));
  EXPECT_EQ(Str(Make(over), "A", "k"), std::nullopt);
  EXPECT_EQ(Make(over).ReadInt("A", "k"), 0);
  EXPECT_EQ(Make(over).ReadIntAt("A", 0), -1);
  // Name start to line end: name + "]\r\n" = 1023 bytes fits, 1024 does not.
  std::string name(1020, 'n');
  EXPECT_EQ(Str(Make("[" + name + "]\r\nk=1\r\n"), name.c_str(), "k"), "1");
  std::string longer(1021, 'n');
  EXPECT_EQ(Str(Make("[" + longer + "]\r\nk=1\r\n"), longer.c_str(), "k"), std::nullopt);
}

TEST(IniTextRead, LinesByIndexCountEveryLine) {
  IniText ini = Make(kT);
  EXPECT_EQ(Take(ini.ReadStringAt("A", 0)), "1");
  EXPECT_EQ(Take(ini.ReadStringAt("A", 1)), std::nullopt);  // the empty line
  EXPECT_EQ(Take(ini.ReadStringAt("A", 2)), std::nullopt);  // [B]
  EXPECT_EQ(Take(ini.ReadStringAt("A", 3)), "2");           // x=2, in B
  EXPECT_EQ(Take(ini.ReadStringAt("A", 4)), std::nullopt);  // past the end
  EXPECT_EQ(Take(ini.ReadStringAt("A", INT_MAX)), std::nullopt);
  EXPECT_EQ(Take(ini.ReadStringAt("C", 0)), std::nullopt);
  EXPECT_EQ(ini.ReadIntAt("A", 0), 1);
  EXPECT_EQ(ini.ReadIntAt("A", 1), -1);
  EXPECT_EQ(ini.ReadIntAt("A", 3), 2);
  EXPECT_EQ(ini.ReadIntAt("C", 0), -1);

  // The first '=' of the line counts, even after a ';'.
  IniText semi = Make("[S]\r\na;b=c\r\n");
  EXPECT_EQ(Take(semi.ReadStringAt("S", 0)), "c");
}

TEST(IniTextRead, KeysByIndex) {
  IniText ini = Make("[S]\r\nname=v\r\n\r\nplain\r\nsemi;x\r\n");
  EXPECT_EQ(Take(ini.ReadKeyAt("S", 0)), "name");
  EXPECT_EQ(Take(ini.ReadKeyAt("S", 1)), "");
  EXPECT_EQ(Take(ini.ReadKeyAt("S", 2)), "plain");
  EXPECT_EQ(Take(ini.ReadKeyAt("S", 3)), "semi");
  EXPECT_EQ(Take(ini.ReadKeyAt("S", 4)), "");  // past the end
  EXPECT_EQ(Take(ini.ReadKeyAt("Q", 0)), "");

  // At most 63 bytes, never half a double-byte character.
  std::string key(70, 'a');
  EXPECT_EQ(Take(Make("[S]\r\n" + key + "=1\r\n").ReadKeyAt("S", 0)), std::string(63, 'a'));
  std::string gbk = std::string(62, 'a') + "\xb0\xa1" + "=1\r\n";
  EXPECT_EQ(Take(Make("[S]\r\n" + gbk).ReadKeyAt("S", 0)), std::string(62, 'a'));
  // The full key still matches in lookups.
  EXPECT_EQ(Str(Make("[S]\r\n" + key + "=1\r\n"), "S", key.c_str()), "1");
}

TEST(IniTextRead, EntryWalkAndSectionEnd) {
  IniText ini = Make(kT);
  EXPECT_EQ(ini.KeyCount("A"), 1);
  EXPECT_EQ(ini.FindSectionEnd("A"), 10);  // the empty line
  EXPECT_EQ(ini.KeyCount("B"), 1);
  EXPECT_EQ(ini.FindSectionEnd("B"), 22);  // the end of the text
  EXPECT_EQ(ini.KeyCount("C"), 0);
  EXPECT_EQ(ini.FindSectionEnd("C"), -1);

  // Each byte that ends the entries; a '[' line does not.
  struct Case {
    const char* text;
    int32_t count, end;
  } cases[] = {
      {"[S]\r\na\r\nb\r\n[T]\r\nc\r\n", 4, 19},
      {"[S]\r\na\r\n\tb\r\n", 1, 8},
      {"[S]\r\na\r\n b\r\n", 1, 8},
      {"[S]\r\na\r\n//b\r\n", 1, 8},
      {"[S]\r\na\r\n\xfd\r\n", 1, 8},
      {"[S]\r\na\r\n\xff\r\n", 1, 8},
      {"[S]\n\nb\n", 0, 4},
      {"[S]", 0, 3},
  };
  for (const Case& c : cases) {
    IniText t = Make(c.text);
    EXPECT_EQ(t.KeyCount("S"), c.count) << c.text;
    EXPECT_EQ(t.FindSectionEnd("S"), c.end) << c.text;
  }
}

TEST(IniTextRead, LineNumbers) {
  IniText ini = Make(kT);
  EXPECT_EQ(ini.LineNumber(0), 1);
  EXPECT_EQ(ini.LineNumber(-5), 1);
  EXPECT_EQ(ini.LineNumber(4), 1);   // the LF of the first line is at 4
  EXPECT_EQ(ini.LineNumber(5), 2);
  EXPECT_EQ(ini.LineNumber(10), 3);  // the empty line
  EXPECT_EQ(ini.LineNumber(1000), 6);
}

TEST(IniTextRead, DecimalConversion) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"42", 42},
      {"  -7x", -7},
      {"+3", 3},
      {"x1", 0},
      {"", 0},
      {"-", 0},
      {"2147483647", INT32_MAX},
      {"99999999999", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-99999999999", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(IniText::ToInt(c.text), c.value) << c.text;
}

TEST(IniTextState, EmptyAndNoText) {
  IniText empty;
  empty.Assign(nullptr, 0);  // an empty or missing file
  ASSERT_EQ(empty.Length(), 1);
  EXPECT_EQ(empty.Data()[0], '\0');
  EXPECT_EQ(Str(empty, "A", "k"), std::nullopt);

  IniText none;
  EXPECT_FALSE(none.HasText());
  EXPECT_EQ(none.Data(), nullptr);
  EXPECT_EQ(none.Length(), 0);
  EXPECT_EQ(Str(none, "A", "k"), std::nullopt);
  EXPECT_EQ(Take(none.ReadStringAt("A", 0)), std::nullopt);
  EXPECT_EQ(Take(none.ReadKeyAt("A", 0)), "");
  EXPECT_EQ(none.ReadIntAt("A", 0), -1);
  EXPECT_EQ(none.KeyCount("A"), 0);
  EXPECT_EQ(none.FindSectionEnd("A"), -1);
  EXPECT_EQ(none.LineNumber(3), 1);
  EXPECT_EQ(Str(none, nullptr, nullptr), std::nullopt);

  IniText loaded = Make(kT);
  loaded.Clear();
  EXPECT_FALSE(loaded.HasText());
  EXPECT_EQ(Str(loaded, "A", "k"), std::nullopt);
}

// A write into a text and the whole text it gives.
struct WriteCase {
  const char* name;
  std::string before;
  const char *section, *key, *value;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class IniTextWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniTextWrite, GivesTheTextByteForByte) {
  const WriteCase& c = GetParam();
  IniText ini = Make(c.before);
  ini.WriteString(c.section, c.key, c.value);
  EXPECT_EQ(Text(ini), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniTextWrite,
    testing::Values(
        // A new key goes after the line that ends the entries, before [B].
        WriteCase{"NewKeyAfterBlankLine", kT, "A", "n", "5", "[A]\r\nk=1\r\n\r\nn=5\r\n[B]\r\nx=2\r\n"},
        // A key of a later section is not this section's: B keeps x=2.
        WriteCase{"KeyOfNextSectionStaysThere", kT, "A", "x", "3", "[A]\r\nk=1\r\n\r\nx=3\r\n[B]\r\nx=2\r\n"},
        WriteCase{"ReplaceInOwnSection", kT, "B", "x", "3", "[A]\r\nk=1\r\n\r\n[B]\r\nx=3\r\n"},
        WriteCase{"ReplaceLonger", kT, "A", "k", "1000", "[A]\r\nk=1000\r\n\r\n[B]\r\nx=2\r\n"},
        WriteCase{"ReplaceWithEmpty", kT, "A", "k", "", "[A]\r\nk=\r\n\r\n[B]\r\nx=2\r\n"},
        WriteCase{"NullValueIsEmpty", kT, "A", "k", nullptr, "[A]\r\nk=\r\n\r\n[B]\r\nx=2\r\n"},
        WriteCase{"NewSectionAtTheEnd", kT, "C", "c", "7", kT + "\r\n[C]\r\nc=7\r\n"},
        WriteCase{"CommentAfterValueStays", "[A]\r\nk=1;note\r\n", "A", "k", "100", "[A]\r\nk=100;note\r\n"},
        WriteCase{"ValueUpToItsEnd", "[A]\r\nk=12345 ;c\r\n", "A", "k", "9", "[A]\r\nk=9;c\r\n"},
        // Sections with nothing between them: the new line goes before [B].
        WriteCase{"AdjacentSections", "[A]\r\nk=1\r\n[B]\r\nx=2\r\n", "A", "n", "5",
                  "[A]\r\nk=1\r\nn=5\r\n[B]\r\nx=2\r\n"},
        WriteCase{"AdjacentSectionsKeyOfNext", "[A]\r\nk=1\r\n[B]\r\nx=2\r\n", "A", "x", "3",
                  "[A]\r\nk=1\r\nx=3\r\n[B]\r\nx=2\r\n"},
        // A last line without its line end is ended before the new line.
        WriteCase{"LastLineWithoutLineEnd", "[A]\r\nk=1", "A", "n", "5", "[A]\r\nk=1\r\nn=5\r\n"},
        WriteCase{"LastLineEndsInCr", "[A]\r\nk=1\r", "A", "n", "5", "[A]\r\nk=1\r\nn=5\r\n"},
        WriteCase{"HeaderWithoutLineEnd", "[A]", "A", "n", "5", "[A]\r\nn=5\r\n"},
        WriteCase{"AfterTrailingSpaceLine", "[A]\r\nk=1\r\n ", "A", "n", "5", "[A]\r\nk=1\r\n \r\nn=5\r\n"},
        WriteCase{"NewSectionAfterNoLineEnd", "[A]\r\nk=1", "C", "c", "7", "[A]\r\nk=1\r\n[C]\r\nc=7\r\n"},
        // A key line without a value gets one before its line end.
        WriteCase{"KeyWithoutValue", "[A]\r\nk\r\nj=2\r\n", "A", "k", "5", "[A]\r\nk=5\r\nj=2\r\n"},
        WriteCase{"KeyWithoutValueAtEnd", "[A]\r\nk", "A", "k", "5", "[A]\r\nk=5"},
        WriteCase{"FirstOfTwoEqualSections", "[A]\r\nk=1\r\n\r\n[A]\r\nk=2\r\n", "A", "k", "3",
                  "[A]\r\nk=3\r\n\r\n[A]\r\nk=2\r\n"},
        WriteCase{"EmptyFileText", std::string(1, '\0'), "S", "k", "v", std::string(1, '\0') + "\r\n[S]\r\nk=v\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(IniTextEdit, SecondNewKeyGoesBeforeTheFirst) {
  IniText ini = Make(kT);
  ini.WriteString("A", "n", "5");
  ini.WriteString("A", "m", "6");
  EXPECT_EQ(Text(ini), "[A]\r\nk=1\r\n\r\nm=6\r\nn=5\r\n[B]\r\nx=2\r\n");
  // The section table follows the text: B and its key are found.
  EXPECT_EQ(Str(ini, "B", "x"), "2");
  EXPECT_EQ(Str(ini, "A", "n"), "5");
  EXPECT_EQ(ini.FindSectionEnd("B"), 32);
}

TEST(IniTextEdit, NewSectionKeysFollowEachOther) {
  IniText ini = Make(kT);
  ini.WriteString("C", "c", "7");
  ini.WriteInt("C", "d", -12);
  EXPECT_EQ(Text(ini), kT + "\r\n[C]\r\nc=7\r\nd=-12\r\n");
  EXPECT_EQ(ini.ReadInt("C", "d"), -12);
  EXPECT_EQ(ini.KeyCount("C"), 2);
  ini.WriteInt("C", "c", 2147483647);
  EXPECT_EQ(ini.ReadInt("C", "c"), 2147483647);
}

TEST(IniTextEdit, WriteToNoTextStartsFromTheHeader) {
  IniText ini;
  ini.WriteString("S", "k", "v");
  EXPECT_EQ(Text(ini), "\r\n[S]\r\nk=v\r\n");
  EXPECT_EQ(Str(ini, "S", "k"), "v");
  ini.WriteString(nullptr, "k", "v");
  ini.WriteString("S", nullptr, "v");
  EXPECT_EQ(Text(ini), "\r\n[S]\r\nk=v\r\n");
}

TEST(IniTextEdit, RepeatedWritesOfAKeyOfTheNextSectionAddOneLine) {
  IniText ini = Make(kT);
  ini.WriteString("A", "x", "3");
  ini.WriteString("A", "x", "4");  // now found in A, before [B]
  EXPECT_EQ(Text(ini), "[A]\r\nk=1\r\n\r\nx=4\r\n[B]\r\nx=2\r\n");
  EXPECT_EQ(Str(ini, "A", "x"), "4");
  EXPECT_EQ(Str(ini, "B", "x"), "2");
}

}  // namespace
