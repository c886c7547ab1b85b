// Helpers of the ABI tests: the vtable slot of a virtual operation, read
// from its member pointer, with a compile-time check of its exact type.
#ifndef ZELK_TESTS_ABI_ABI_PROBE_H
#define ZELK_TESTS_ABI_ABI_PROBE_H

#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>

#include <vector>

namespace zelk::abi {

// MinGW g++ follows the Itanium C++ ABI: a pointer to a virtual member holds
// 1 + the byte offset of its vtable entry (a non-virtual one holds an even
// address). The virtual destructor takes the first two entries (complete and
// deleting), so the interface's slot s (s >= 1) is entry s + 1. Gives -1 for
// a member that is not virtual.
template <typename MemberPointer>
int SlotOf(MemberPointer member) {
  static_assert(sizeof(MemberPointer) == 2 * sizeof(ptrdiff_t), "Itanium member pointer");
  ptrdiff_t raw[2];
  memcpy(raw, &member, sizeof raw);
  if ((raw[0] & 1) == 0) return -1;
  return static_cast<int>((raw[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*))) - 1;
}

struct SlotRow {
  int expected;
  const char* name;
  int actual;
};

// The rows hold consecutive slots from first on, each where its row says.
inline void ExpectSlots(const std::vector<SlotRow>& rows, int first) {
  int next = first;
  for (const SlotRow& row : rows) {
    EXPECT_EQ(next, row.expected) << "the table skips or repeats a slot before " << row.name;
    EXPECT_EQ(row.expected, row.actual) << row.name;
    next = row.expected + 1;
  }
}

}  // namespace zelk::abi

// One row of a slot table: slot n holds `result name args` of class cls. The
// cast compiles only when cls declares name with exactly that type (result,
// argument types and order, const-ness), and picks that one overload.
#define ZELK_SLOT(cls, n, result, name, args) \
  { n, #name, ::zelk::abi::SlotOf(static_cast<result(cls::*) args>(&cls::name)) }

#endif
