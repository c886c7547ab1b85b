// The exported message and log functions take char* (their published
// signatures); the library's own texts are constants. This one cast lets a
// constant through: those functions only read the text.
#ifndef ZELK_LIBRARY_TEXT_H
#define ZELK_LIBRARY_TEXT_H

namespace zelk {

inline char* Text(const char* text) { return const_cast<char*>(text); }

}  // namespace zelk

#endif
