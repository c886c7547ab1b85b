// The registry of text-entry controls, natively and under Wine: which
// control is active, what Tab walks to, what ShowCustomEdit draws and what
// the removals destroy, with stand-in controls that record what is done to
// them; and a control whose edit window cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZelkGraphics.h"
#include "graphics2d/edit/custom_edit.h"

namespace {

std::vector<std::string> g_events;

// A control without a window: it records its draws and its end.
class StandIn : public iCustomEdit {
 public:
  explicit StandIn(std::string name, bool visible = true, HWND window = nullptr)
      : name_(std::move(name)), visible_(visible), window_(window) {}
  ~StandIn() override { g_events.push_back("~" + name_); }
  long Create(HWND, iDisplay*, long, long, long, long, bool, bool, bool, bool) override { return 0; }
  long Draw() override {
    g_events.push_back("draw " + name_);
    return 0;
  }
  long Show() override {
    visible_ = true;
    return 0;
  }
  long Hide() override {
    visible_ = false;
    return 0;
  }
  bool IsVisible() override { return visible_; }
  const char* GetText() override { return ""; }
  long SetText(const char*) override { return 0; }
  void SetMaxLength(long) override {}
  long SetFont(HFONT) override { return 0; }
  HWND GetHWnd() override { return window_; }
  HWND GetParentHWnd() override { return nullptr; }
  WNDPROC GetOldWndProc() override { return nullptr; }

 private:
  std::string name_;
  bool visible_;
  HWND window_;
};

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_CustomEditList.empty());
    g_events.clear();
  }
  void TearDown() override {
    ReleaseCustomEdit();
    g_pActiveCustomEdit = nullptr;
  }
  // Listed as CreateCustomEdit lists a control: appended and made active.
  StandIn* Add(const std::string& name, bool visible = true, HWND window = nullptr) {
    auto* c = new StandIn(name, visible, window);
    g_CustomEditList.push_back(c);
    g_pActiveCustomEdit = c;
    return c;
  }
};

TEST_F(Registry, AControlWithoutAWindowIsNeitherListedNorReturned) {
  StandIn* a = Add("a");
  // A child window needs a parent: no edit window can be made.
  EXPECT_EQ(nullptr, CreateCustomEdit(nullptr, nullptr, 0, 0, 100, 20, false, false, false, false));
  EXPECT_EQ(1u, g_CustomEditList.size());
  EXPECT_EQ(a, GetActiveCustomEdit());
}

TEST_F(Registry, ShowCustomEditDrawsTheVisibleControlsInCreationOrder) {
  ShowCustomEdit();
  EXPECT_TRUE(g_events.empty());
  Add("a");
  Add("b", false);
  Add("c");
  ShowCustomEdit();
  EXPECT_EQ((std::vector<std::string>{"draw a", "draw c"}), g_events);
}

TEST_F(Registry, SetActiveTakesOnlyAListedControlAndNullKeepsTheActiveOne) {
  StandIn* a = Add("a");
  StandIn* b = Add("b", false);
  EXPECT_EQ(b, GetActiveCustomEdit());
  SetActiveCustomEdit(a);
  EXPECT_EQ(a, g_pActiveCustomEdit);
  // A hidden control can still be made active.
  SetActiveCustomEdit(b);
  EXPECT_EQ(b, GetActiveCustomEdit());
  SetActiveCustomEdit(nullptr);
  EXPECT_EQ(b, GetActiveCustomEdit());
  StandIn outside("outside");
  SetActiveCustomEdit(&outside);
  EXPECT_EQ(b, GetActiveCustomEdit());
}

TEST_F(Registry, RemoveDestroysOnlyAListedControlAndLeavesNoActivePointerToIt) {
  // Empty registry: nothing, even for a control given to it.
  auto* loose = new StandIn("loose");
  RemoveCustomEdit(loose);
  EXPECT_TRUE(g_events.empty());
  StandIn* a = Add("a");
  StandIn* b = Add("b");
  // Not listed: not destroyed either.
  RemoveCustomEdit(loose);
  RemoveCustomEdit(nullptr);
  EXPECT_TRUE(g_events.empty());
  delete loose;
  g_events.clear();

  SetActiveCustomEdit(a);
  RemoveCustomEdit(b);
  EXPECT_EQ((std::vector<std::string>{"~b"}), g_events);
  EXPECT_EQ((std::list<iCustomEdit*>{a}), g_CustomEditList);
  EXPECT_EQ(a, GetActiveCustomEdit());
  RemoveCustomEdit(a);
  EXPECT_TRUE(g_CustomEditList.empty());
  EXPECT_EQ(nullptr, GetActiveCustomEdit());
}

TEST_F(Registry, ReleaseDestroysEveryControlInCreationOrder) {
  ReleaseCustomEdit();
  EXPECT_TRUE(g_events.empty());
  Add("a");
  Add("b", false);
  Add("c");
  ReleaseCustomEdit();
  EXPECT_EQ((std::vector<std::string>{"~a", "~b", "~c"}), g_events);
  EXPECT_TRUE(g_CustomEditList.empty());
  EXPECT_EQ(nullptr, GetActiveCustomEdit());
}

TEST_F(Registry, TabWalksToTheNextVisibleControlAndWrapsRound) {
  EXPECT_EQ(nullptr, zelk::TabTarget());
  StandIn* a = Add("a");
  // One control: Tab keeps it.
  EXPECT_EQ(a, zelk::TabTarget());
  a->Hide();
  EXPECT_EQ(nullptr, zelk::TabTarget());
  a->Show();
  StandIn* b = Add("b");
  StandIn* c = Add("c");
  // From the last to the first.
  EXPECT_EQ(a, zelk::TabTarget());
  SetActiveCustomEdit(a);
  EXPECT_EQ(b, zelk::TabTarget());
  // A hidden control is passed over.
  b->Hide();
  EXPECT_EQ(c, zelk::TabTarget());
  // Every other one hidden: the active one itself; it hidden too: none.
  c->Hide();
  EXPECT_EQ(a, zelk::TabTarget());
  a->Hide();
  EXPECT_EQ(nullptr, zelk::TabTarget());
  // From a hidden active control to the next visible one.
  c->Show();
  EXPECT_EQ(c, zelk::TabTarget());
}

TEST_F(Registry, TheControlOfAWindowIsTheFirstListedOneWithIt) {
  HWND one = reinterpret_cast<HWND>(0x1000), two = reinterpret_cast<HWND>(0x2000);
  StandIn* a = Add("a", true, one);
  Add("b", true, two);
  EXPECT_EQ(a, zelk::ListedEditOfWindow(one));
  EXPECT_EQ(g_CustomEditList.back(), zelk::ListedEditOfWindow(two));
  EXPECT_EQ(nullptr, zelk::ListedEditOfWindow(reinterpret_cast<HWND>(0x3000)));
}

}  // namespace
