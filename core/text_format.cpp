#include "core/text_format.h"

#include <stdio.h>
#include <string.h>

namespace zelk {

size_t GbkPrefix(const char* text, size_t len, size_t limit) {
  if (len <= limit) return len;
  size_t i = 0;
  while (i < limit) {
    size_t step = (static_cast<unsigned char>(text[i]) > 0x80 && i + 1 < len) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

size_t FormatBounded(char* out, const char* format, va_list args) {
  return FormatGbk(out, kMaxMessage + 1, format, args);
}

size_t FormatGbk(char* out, size_t size, const char* format, va_list args) {
  if (size == 0) return 0;
  int n = vsnprintf(out, size, format ? format : "", args);
  // A runtime that cuts without a terminator, or reports a cut as -1, still
  // leaves at most size - 1 bytes that count.
  size_t len = strnlen(out, size - 1);
  size_t full = n < 0 ? (len == size - 1 ? size : len) : static_cast<size_t>(n);
  if (full < len) full = len;
  // The full length tells GbkPrefix whether the last byte kept lost its trail.
  len = GbkPrefix(out, full, size - 1);
  out[len] = '\0';
  return len;
}

size_t JoinBounded(char* out, const char* prefix, const char* message, const char* suffix) {
  size_t p = strlen(prefix), s = strlen(suffix), m = strlen(message);
  if (p + s > kMaxMessage) s = 0;
  size_t room = kMaxMessage - p - s;
  m = GbkPrefix(message, m, room);
  memcpy(out, prefix, p);
  memcpy(out + p, message, m);
  memcpy(out + p + m, suffix, s);
  out[p + m + s] = '\0';
  return p + m + s;
}

}  // namespace zelk
