// Any bytes as an INI text, with names and a value taken from the input:
// every read and write stays inside the text, and a plain write reads back.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "core/ini_text.h"

namespace {

// No byte that ends or splits a name, a key or a value.
bool Plain(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s) {
    if (c == 0 || c == '[' || c == ']' || c == ';' || c == '=' || c == '\r' || c == '\n' || c == '\t') return false;
  }
  return true;
}

// Every LF ends a CR LF pair, so no key runs on over a line end.
bool CrLfOnly(const zelk::IniText& ini, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return ini.HasText();
}

void Release(char* text) { delete[] text; }

void ReadAll(const zelk::IniText& ini, const std::string& section, const std::string& key, int32_t index) {
  Release(ini.ReadString(section.c_str(), key.c_str()));
  Release(ini.ReadStringAt(section.c_str(), index));
  char* k = ini.ReadKeyAt(section.c_str(), index);
  if (strlen(k) > zelk::IniText::kMaxKey) abort();
  Release(k);
  ini.ReadInt(section.c_str(), key.c_str());
  ini.ReadIntAt(section.c_str(), index);
  ini.KeyCount(section.c_str());
  int32_t end = ini.FindSectionEnd(section.c_str());
  if (end < -1 || end > ini.Length()) abort();
  ini.LineNumber(index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::string section = in.ConsumeRandomLengthString(32);
  std::string key = in.ConsumeRandomLengthString(32);
  std::string value = in.ConsumeRandomLengthString(64);
  int32_t index = in.ConsumeIntegralInRange<int32_t>(-2, 40);
  std::string text = in.ConsumeRemainingBytesAsString();

  zelk::IniText ini;
  ini.Assign(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ReadAll(ini, section, key, index);

  bool plain = Plain(section) && Plain(key) && Plain(value) && CrLfOnly(ini, text);
  ini.WriteString(section.c_str(), key.c_str(), value.c_str());
  ReadAll(ini, section, key, index);
  if (plain) {
    char* back = ini.ReadString(section.c_str(), key.c_str());
    if (!back || value != back) abort();
    Release(back);
  }
  ini.WriteInt(section.c_str(), "n", index);
  ReadAll(ini, section, key, index);
  return 0;
}
