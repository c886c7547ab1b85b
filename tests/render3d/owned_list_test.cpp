// What an owner's list deletes: given back by pointer (listed or not), and
// what is left when the owner goes, each object once.
#include <gtest/gtest.h>

#include <vector>

#include "render3d/owned_list.h"

namespace {

// Objects that write their id into a test's vector as they are destroyed, so the tests can read
// which objects a list deleted, how often and in what order. The vector is borrowed and must
// outlive the objects. Comparing it whole catches a missed, doubled or misplaced delete, while
// Items() shows what is still listed.
struct Counted {
  explicit Counted(std::vector<int>* deleted, int id) : deleted(deleted), id(id) {}
  ~Counted() { deleted->push_back(id); }
  std::vector<int>* deleted;
  int id;
};

TEST(OwnedList, ReleaseUnlistsEveryEqualEntryAndDeletesOnce) {
  std::vector<int> deleted;
  zelk::OwnedList<Counted> list;
  Counted* a = new Counted(&deleted, 1);
  Counted* b = new Counted(&deleted, 2);
  list.Add(a);
  list.Add(b);
  list.Add(a);
  // Both entries of a must go, since one left behind would dangle and DeleteAll would delete it
  // again.
  list.Release(a);
  EXPECT_EQ(std::vector<int>{1}, deleted);
  EXPECT_EQ(std::vector<Counted*>{b}, list.Items());
  list.DeleteAll();
  EXPECT_EQ((std::vector<int>{1, 2}), deleted);
  EXPECT_TRUE(list.Items().empty());
}

TEST(OwnedList, ReleasingNullUnlistsNullEntriesAndDeletesNothing) {
  std::vector<int> deleted;
  zelk::OwnedList<Counted> list;
  Counted* a = new Counted(&deleted, 1);
  list.Add(nullptr);
  list.Add(a);
  list.Add(nullptr);
  list.Release(nullptr);
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(std::vector<Counted*>{a}, list.Items());
  list.DeleteAll();
}

TEST(OwnedList, AnObjectNeverListedIsStillDeleted) {
  std::vector<int> deleted;
  zelk::OwnedList<Counted> list;
  Counted* a = new Counted(&deleted, 1);
  list.Add(a);
  // The list takes ownership through Release alone here: 9 is deleted at once, and a stays listed.
  list.Release(new Counted(&deleted, 9));
  EXPECT_EQ(std::vector<int>{9}, deleted);
  EXPECT_EQ(std::vector<Counted*>{a}, list.Items());
  list.DeleteAll();
}

TEST(OwnedList, WhatIsLeftGoesFirstToLastEachObjectOnce) {
  std::vector<int> deleted;
  zelk::OwnedList<Counted> list;
  Counted* a = new Counted(&deleted, 1);
  Counted* b = new Counted(&deleted, 2);
  Counted* c = new Counted(&deleted, 3);
  // First appearances set the order: b, a, c give 2, 1, 3. The null and the repeats add nothing.
  for (Counted* p : std::vector<Counted*>{b, a, nullptr, b, c, a, b}) list.Add(p);
  list.DeleteAll();
  EXPECT_EQ((std::vector<int>{2, 1, 3}), deleted);
  EXPECT_TRUE(list.Items().empty());
}

}  // namespace
