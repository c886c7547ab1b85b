// The INI text engine (pure): one settings text held as the file's exact
// bytes, read and edited in place by section and key in the engine's dialect.
//
// The dialect, on bytes (no case folding, no trimming):
//  - LF moves from one line to the next; lines are written as CR LF.
//  - A header is a line starting with '['; its name runs up to ';', LF, CR,
//    TAB or ']'.
//  - An entry's key runs from the line start up to CR, '=' or ';'; its value
//    from just after that byte up to ';', LF, CR, TAB or ']'.
//  - A section's entries end at the first line starting with CR, LF, TAB,
//    space, '/', 0xFD or 0xFF (a '[' line does not end them). Key reads do
//    not stop there and run on through later sections.
// Writes keep to their own section: their key search and their insertion
// point stop at the next header, so a write into one section never touches
// another.
#ifndef ZELK_CORE_INI_TEXT_H
#define ZELK_CORE_INI_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace zelk {

class IniText {
 public:
  // Bytes of a value or header line (from the value or name start to the
  // line end, LF included) beyond which the line gives no text.
  static constexpr size_t kMaxLine = 1023;
  // Bytes of a key returned by ReadKeyAt (its buffer holds one more).
  static constexpr size_t kMaxKey = 63;

  bool HasText() const { return !text_.empty(); }
  // The text (not NUL-terminated), or null when none is held.
  char* Data() { return text_.empty() ? nullptr : text_.data(); }
  int32_t Length() const { return static_cast<int32_t>(text_.size()); }

  // Holds no text.
  void Clear();
  // Holds exactly these bytes (an empty span holds one byte 0, the text of
  // an empty or missing file). False, holding no text, when the memory for
  // them cannot be had.
  bool Assign(const uint8_t* bytes, size_t size);

  // 1 + the LF bytes among the first pos bytes.
  int32_t LineNumber(int32_t pos) const;

  // New NUL-terminated texts (delete[] by the caller); null when missing.
  char* ReadString(const char* section, const char* key) const;
  char* ReadStringAt(const char* section, int32_t index) const;
  // Always a new 64-byte text; empty when missing.
  char* ReadKeyAt(const char* section, int32_t index) const;
  // 0 when missing.
  int32_t ReadInt(const char* section, const char* key) const;
  // -1 when missing.
  int32_t ReadIntAt(const char* section, int32_t index) const;

  int32_t KeyCount(const char* section) const;
  // Start of the line that ends the section's entries (or the text's end);
  // -1 when the section is missing.
  int32_t FindSectionEnd(const char* section) const;

  // False, with the text unchanged, when it cannot grow.
  bool WriteString(const char* section, const char* key, const char* value);
  bool WriteInt(const char* section, const char* key, int32_t value);

  // Decimal conversion of reads: optional white space and sign, then digits
  // up to the first other byte (saturating at the 32-bit range); none give 0.
  static int32_t ToInt(const char* text);

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  struct KeyHit {
    size_t line;    // start of the entry line
    size_t keyEnd;  // the byte that ended the key (or the text's end)
    size_t value;   // just after that byte
    bool hasValue;  // the key was ended by '=' or ';'
  };

  unsigned char At(size_t pos) const { return static_cast<unsigned char>(text_[pos]); }
  size_t NextLine(size_t pos) const;
  // Bytes from pos to the end of its line, LF included.
  size_t LineStretch(size_t pos) const;
  size_t ValueEnd(size_t pos) const;
  size_t KeyEnd(size_t pos) const;
  bool EndsEntries(size_t pos) const;
  // Position just after the '[' of the first header named `name`.
  size_t FindSection(const char* name) const;
  // Start of the first header line after pos, or the text's end.
  size_t NextHeader(size_t pos) const;
  // Key lookup from a section; only entries whose line starts before `bound`.
  bool FindKey(size_t section, const char* key, size_t bound, KeyHit* hit) const;
  // Position of the index-th line after the section's header.
  size_t LineAt(size_t section, int32_t index) const;
  char* ValueText(size_t pos) const;
  size_t EntryWalk(size_t section, size_t* count) const;

  // Room for a write of up to `bytes` bytes that adds up to `headers`
  // section headers, so that its inserts and the table's rebuild never
  // allocate; false when it cannot be had.
  bool MakeRoom(size_t bytes, size_t headers);
  void Insert(size_t pos, const char* bytes, size_t n);
  void Replace(size_t pos, size_t oldLen, const char* bytes, size_t n);
  void RebuildSections();

  std::vector<char> text_;
  std::vector<size_t> sections_;  // position after each header's '['
};

}  // namespace zelk

#endif
