// Allocations whose size comes from a file, a package entry, a peer or a
// caller. A 32-bit process cannot always get such a block; these give null
// or false then, so the operation takes its own failure path instead of
// ending the process with an uncaught exception (pure).
#ifndef ZELK_CORE_FALLIBLE_ALLOC_H
#define ZELK_CORE_FALLIBLE_ALLOC_H

#include <stddef.h>
#include <stdint.h>

#include <new>
#include <stdexcept>

namespace zelk {

// A new T[count] (released with delete[]), or null when it cannot be had.
template <typename T>
T* TryNewArray(size_t count) {
  if (count > SIZE_MAX / sizeof(T)) return nullptr;
  return new (std::nothrow) T[count];
}

// Resizes a standard container; false (and the container as it was) when
// the memory cannot be had.
template <typename Container>
bool TryResize(Container& c, size_t n) {
  try {
    c.resize(n);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

// Makes room for n elements in all; false when it cannot be had.
template <typename Container>
bool TryReserve(Container& c, size_t n) {
  try {
    c.reserve(n);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

}  // namespace zelk

#endif
