// Any bytes as a message: the bounded texts never pass 255 bytes and never
// end inside a GBK character.
#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "core/text_format.h"

namespace {

size_t Format(char* out, const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  size_t n = zelk::FormatBounded(out, fmt, a);
  va_end(a);
  return n;
}

// True when text[0..len) splits no character of the whole text.
bool OnBoundary(const std::string& whole, size_t len) {
  size_t i = 0;
  while (i < len) i += (static_cast<unsigned char>(whole[i]) > 0x80 && i + 1 < whole.size()) ? 2 : 1;
  return i == len;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  char out[zelk::kMaxMessage + 1];
  size_t n = Format(out, "%s", text.c_str());
  if (n > zelk::kMaxMessage || strlen(out) != n || text.compare(0, n, out) != 0) abort();
  if (n < text.size() && !OnBoundary(text, n)) abort();

  size_t half = text.size() / 2;
  std::string prefix = text.substr(0, half % 64), message = text.substr(half);
  n = zelk::JoinBounded(out, prefix.c_str(), message.c_str(), "<br>");
  if (n > zelk::kMaxMessage || strlen(out) != n) abort();
  if (prefix.size() + 4 <= zelk::kMaxMessage) {
    std::string s(out);
    if (s.compare(0, prefix.size(), prefix) != 0 || s.substr(s.size() - 4) != "<br>") abort();
  }
  return 0;
}
