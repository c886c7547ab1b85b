/*
 * Keeps an INI text as raw bytes and answers each request by scanning them, helped by one table,
 * sections_, with the offset just after each '[' that begins a line. A lookup goes from
 * FindSection through FindKey or LineAt to ValueText, which returns a new[] copy the caller must
 * delete[]. WriteString reserves room, edits the bytes in place and then rebuilds the table, since
 * an edit can shift every later offset.
 */
#include "core/ini_text.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "core/fallible_alloc.h"
#include "core/text_format.h"

namespace zelk {

namespace {

// The ']' lets the same scan find the end of a section name. A space is no end, so trailing spaces
// stay in the value.
bool IsValueEnd(unsigned char c) { return c == ';' || c == '\n' || c == '\r' || c == '\t' || c == ']'; }
bool IsKeyEnd(unsigned char c) { return c == '\r' || c == '=' || c == ';'; }
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char* NewText(const char* bytes, size_t n, size_t room) {
  // The buffer is zeroed and longer than n in either case, so the copied text is terminated.
  char* out = new char[room > n ? room : n + 1]();
  if (n) memcpy(out, bytes, n);
  return out;
}

}  // namespace

void IniText::Clear() {
  text_.clear();
  text_.shrink_to_fit();
  sections_.clear();
}

bool IniText::Assign(const uint8_t* bytes, size_t size) {
  try {
    if (size == 0) {
      // An empty input is held as a single NUL byte.
      text_.assign(1, '\0');
    } else {
      text_.assign(reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + size);
    }
    // Inside the try because the table allocates too; failing here drops the text as well.
    RebuildSections();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // A text this process cannot hold: none at all rather than part of one.
  Clear();
  return false;
}

bool IniText::MakeRoom(size_t bytes, size_t headers) {
  const size_t want = text_.size() + bytes;
  if (want > text_.capacity()) {
    // Grows by half again, so that a run of writes does not copy the text
    // each time; failing that, by exactly what this write needs.
    const size_t roomy = text_.capacity() + text_.capacity() / 2;
    // With 900 bytes in a capacity of 1000, adding 200 tries 1500 first, then 1100. Adding 700
    // needs 1600, which 1500 cannot cover, so 1600 is requested directly.
    if ((roomy <= want || !TryReserve(text_, roomy)) && !TryReserve(text_, want)) return false;
  }
  return TryReserve(sections_, sections_.size() + headers);
}

// Only '\n' ends a line. Without one the result is the text's size, which callers take as the end.
size_t IniText::NextLine(size_t pos) const {
  if (pos >= text_.size()) return pos;
  const void* lf = memchr(text_.data() + pos, '\n', text_.size() - pos);
  return lf ? static_cast<const char*>(lf) - text_.data() + 1 : text_.size();
}

size_t IniText::LineStretch(size_t pos) const {
  if (pos >= text_.size()) return 0;
  return NextLine(pos) - pos;
}

size_t IniText::ValueEnd(size_t pos) const {
  while (pos < text_.size() && !IsValueEnd(At(pos))) ++pos;
  return pos;
}

size_t IniText::KeyEnd(size_t pos) const {
  while (pos < text_.size() && !IsKeyEnd(At(pos))) ++pos;
  return pos;
}

// A blank line, an indented one or one starting with '/' ends a section's entries. A '[' does not,
// so WriteString also checks the next header's position.
bool IniText::EndsEntries(size_t pos) const {
  if (pos >= text_.size()) return true;
  unsigned char c = At(pos);
  return c == '\r' || c == '\n' || c == '\t' || c == ' ' || c == '/' || c == 0xFD || c == 0xFF;
}

// For "[a]\r\n[b]" the table holds 1 and 6. Offsets come out ascending, which NextHeader relies
// on.
void IniText::RebuildSections() {
  sections_.clear();
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '[' && (i == 0 || text_[i - 1] == '\n')) sections_.push_back(i + 1);
  }
}

// Names match byte for byte, case included; of duplicate sections the first is found.
size_t IniText::FindSection(const char* name) const {
  if (!name) return kNone;
  size_t want = strlen(name);
  for (size_t s : sections_) {
    if (LineStretch(s) > kMaxLine) continue;  // an over-long header matches no name
    size_t end = ValueEnd(s);
    if (end - s == want && memcmp(text_.data() + s, name, want) == 0) return s;
  }
  return kNone;
}

size_t IniText::NextHeader(size_t pos) const {
  for (size_t s : sections_) {
    if (s > pos) return s - 1;
  }
  return text_.size();
}

bool IniText::FindKey(size_t section, const char* key, size_t bound, KeyHit* hit) const {
  if (!key) return false;
  size_t want = strlen(key);
  size_t pos = section;
  for (;;) {
    pos = NextLine(pos);
    if (pos >= text_.size() || pos >= bound) return false;
    size_t end = KeyEnd(pos);
    size_t after = end < text_.size() ? end + 1 : end;
    if (end - pos == want && memcmp(text_.data() + pos, key, want) == 0) {
      hit->line = pos;
      hit->keyEnd = end;
      hit->value = after;
      hit->hasValue = end < text_.size() && text_[end] != '\r';
      return true;
    }
    // On a blank line this is the '\n' after the '\r', so NextLine moves on by exactly one line.
    pos = after;
  }
}

// Index 0 is the line after the header, and a negative index gives the same. Blank lines count,
// and running out of lines gives the text's size.
size_t IniText::LineAt(size_t section, int32_t index) const {
  size_t pos = NextLine(section);
  for (int32_t i = 0; i < index && pos < text_.size(); ++i) pos = NextLine(pos);
  return pos;
}

// Null means the rest of the line is over-long; an empty value gives an empty string.
char* IniText::ValueText(size_t pos) const {
  if (LineStretch(pos) > kMaxLine) return nullptr;
  size_t end = ValueEnd(pos);
  return NewText(text_.data() + pos, end - pos, 0);
}

size_t IniText::EntryWalk(size_t section, size_t* count) const {
  size_t pos = NextLine(section);
  *count = 0;
  while (!EndsEntries(pos)) {
    ++*count;
    pos = NextLine(pos);
  }
  return pos;
}

int32_t IniText::LineNumber(int32_t pos) const {
  if (pos <= 0) return 1;
  size_t n = static_cast<size_t>(pos) < text_.size() ? static_cast<size_t>(pos) : text_.size();
  int32_t lines = 1;
  for (size_t i = 0; i < n; ++i) lines += text_[i] == '\n';
  return lines;
}

char* IniText::ReadString(const char* section, const char* key) const {
  size_t s = FindSection(section);
  KeyHit hit;
  if (s == kNone || !FindKey(s, key, kNone, &hit)) return nullptr;
  return ValueText(hit.value);
}

char* IniText::ReadStringAt(const char* section, int32_t index) const {
  size_t s = FindSection(section);
  if (s == kNone) return nullptr;
  // The first '=' of the line counts, even after a ';'.
  for (size_t p = LineAt(s, index); p < text_.size() && text_[p] != '\r'; ++p) {
    if (text_[p] == '=') return ValueText(p + 1);
  }
  return nullptr;
}

// Unlike the value readers, this returns an empty string rather than null when there is no such
// section or line, in a buffer of at least kMaxKey + 1 bytes.
char* IniText::ReadKeyAt(const char* section, int32_t index) const {
  size_t s = FindSection(section);
  if (s == kNone) return NewText(nullptr, 0, kMaxKey + 1);
  size_t pos = LineAt(s, index);
  if (pos >= text_.size()) return NewText(nullptr, 0, kMaxKey + 1);
  size_t n = GbkPrefix(text_.data() + pos, KeyEnd(pos) - pos, kMaxKey);
  return NewText(text_.data() + pos, n, kMaxKey + 1);
}

int32_t IniText::ToInt(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (IsSpace(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Capping at each digit keeps v from overflowing, and one above INT32_MAX leaves room for the
    // lowest negative: "-99999999999" gives -2147483648, the same without the sign 2147483647.
    if (v > static_cast<int64_t>(INT32_MAX) + 1) v = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<int32_t>(v);
}

int32_t IniText::ReadInt(const char* section, const char* key) const {
  char* value = ReadString(section, key);
  if (!value) return 0;
  int32_t n = ToInt(value);
  delete[] value;
  return n;
}

int32_t IniText::ReadIntAt(const char* section, int32_t index) const {
  char* value = ReadStringAt(section, index);
  // A missing entry gives -1 here but 0 in ReadInt; either can also be a stored value.
  if (!value) return -1;
  int32_t n = ToInt(value);
  delete[] value;
  return n;
}

int32_t IniText::KeyCount(const char* section) const {
  size_t s = FindSection(section);
  if (s == kNone) return 0;
  size_t count;
  EntryWalk(s, &count);
  return static_cast<int32_t>(count);
}

// Gives the offset of the line that stopped the walk, or the text's size, and -1 without the
// section.
int32_t IniText::FindSectionEnd(const char* section) const {
  size_t s = FindSection(section);
  if (s == kNone) return -1;
  size_t count;
  return static_cast<int32_t>(EntryWalk(s, &count));
}

void IniText::Insert(size_t pos, const char* bytes, size_t n) {
  text_.insert(text_.begin() + pos, bytes, bytes + n);
}

void IniText::Replace(size_t pos, size_t oldLen, const char* bytes, size_t n) {
  text_.erase(text_.begin() + pos, text_.begin() + pos + oldLen);
  Insert(pos, bytes, n);
}

bool IniText::WriteString(const char* section, const char* key, const char* value) {
  // Without a section or key nothing is written, yet the call reports success.
  if (!section || !key) return true;
  if (!value) value = "";
  size_t valueLen = strlen(value);
  const size_t sectionLen = strlen(section), keyLen = strlen(key);
  // Every byte and header this write can add is reserved before the text
  // changes, so the text and its table never grow halfway: a text that
  // cannot grow stays as it was and the write reports failure.
  size_t lineEnds = 0;
  for (const char* t : {section, key, value})
    for (const char* c = t; *c; ++c) lineEnds += *c == '\n';
  // The fixed characters come to 9 at most, for a new section: "\r\n[", "]\r\n", "=" and "\r\n".
  // Each '\n' in the arguments could put a '[' at a line start, hence a possible header.
  if (!MakeRoom(sectionLen + keyLen + valueLen + 16, lineEnds + 2)) return false;
  size_t s = FindSection(section);
  size_t at;
  if (s == kNone) {
    // A new section goes at the end, and its first line after it.
    Insert(text_.size(), "\r\n[", 3);
    Insert(text_.size(), section, sectionLen);
    Insert(text_.size(), "]\r\n", 3);
    at = text_.size();
  } else {
    // The bound keeps a key of the same name in a later section from being overwritten.
    size_t bound = NextHeader(s);
    KeyHit hit;
    if (FindKey(s, key, bound, &hit)) {
      if (hit.hasValue) {
        // Only the value goes, so a remark after it survives: writing 12 over "speed=5;fast" gives
        // "speed=12;fast".
        Replace(hit.value, ValueEnd(hit.value) - hit.value, value, valueLen);
      } else {
        // A key line without a value: give it one before its line end, so
        // the line stays whole and reads back what was written.
        Insert(hit.keyEnd, "=", 1);
        Insert(hit.keyEnd + 1, value, valueLen);
      }
      RebuildSections();
      return true;
    }
    // After the line that ends the entries (a separating blank line), or
    // right before the next header when nothing separates the sections.
    at = NextLine(s);
    while (at < bound && !EndsEntries(at)) at = NextLine(at);
    if (at < bound) at = NextLine(at);
  }
  if (at == text_.size() && !text_.empty() && text_.back() != '\n') {
    // The last line has no line end: the new line must not join it.
    if (text_.back() == '\r') {
      // Completes the pair instead of leaving "\r\r\n".
      Insert(at, "\n", 1);
    } else {
      Insert(at, "\r\n", 2);
    }
    at = text_.size();
  }
  // Each offset builds on the last: with "speed" at 40, '=' goes to 45, the value "12" to 46 and
  // the line end to 48.
  Insert(at, key, keyLen);
  Insert(at + keyLen, "=", 1);
  Insert(at + keyLen + 1, value, valueLen);
  Insert(at + keyLen + 1 + valueLen, "\r\n", 2);
  RebuildSections();
  return true;
}

bool IniText::WriteInt(const char* section, const char* key, int32_t value) {
  // The longest result, "-2147483648", takes 12 bytes with its terminator.
  char text[16];
  snprintf(text, sizeof text, "%d", static_cast<int>(value));
  return WriteString(section, key, text);
}

}  // namespace zelk
