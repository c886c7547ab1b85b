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
  // One byte more than the limit tells whether the text was cut.
  char wide[kMaxMessage + 2];
  int n = vsnprintf(wide, sizeof wide, format ? format : "", args);
  if (n < 0) n = 0;
  size_t len = strnlen(wide, sizeof wide - 1);
  if (static_cast<size_t>(n) > len) len = sizeof wide - 1;  // cut by vsnprintf
  len = GbkPrefix(wide, len, kMaxMessage);
  memcpy(out, wide, len);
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
