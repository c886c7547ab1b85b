// Bounded text formatting shared by the message functions (pure).
#ifndef ZELK_CORE_TEXT_FORMAT_H
#define ZELK_CORE_TEXT_FORMAT_H

#include <stdarg.h>
#include <stddef.h>

namespace zelk {

// Every formatted message, log line and box text holds at most this many bytes.
constexpr size_t kMaxMessage = 255;

// Length of the longest prefix of text[0..len) that is at most limit bytes and
// does not end inside a GBK double-byte character (a byte above 0x80 leads
// one, and takes the byte after it with it).
size_t GbkPrefix(const char* text, size_t len, size_t limit);

// printf into out (kMaxMessage + 1 bytes), cut at a character boundary.
// Returns the length written.
size_t FormatBounded(char* out, const char* format, va_list args);

// printf into out (size bytes, at least 1): at most size - 1 bytes and the
// terminating zero, cut at a character boundary. A null format gives "".
// Returns the length written.
size_t FormatGbk(char* out, size_t size, const char* format, va_list args);

// prefix + message + suffix into out (kMaxMessage + 1 bytes); the message is
// cut so that the whole text fits and the suffix stays whole.
size_t JoinBounded(char* out, const char* prefix, const char* message, const char* suffix);

}  // namespace zelk

#endif
