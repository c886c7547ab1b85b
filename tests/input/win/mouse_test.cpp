// The mouse through Zelk.dll under Wine, driven by injected moves, wheel
// turns and clicks, and in message mode by the window's own button messages.
#include <gtest/gtest.h>

// The version has to be set before dinput.h is read, because the header chooses its interfaces and
// constants from it.
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <string>
#include <vector>

#include "ZelkCore.h"
#include "ZelkInput.h"
#include "tests/input/win/player.h"
#include "tests/support/win/test_support.h"

using zelk::test::CancelFatalBoxes;
using zelk::test::ClosedDebugLog;
using zelk::test::ErrorLine;
using zelk::test::FatalText;
using zelk::test::PlayerWindow;
using zelk::test::ScopedTempDir;

namespace {

// Button numbers for the injected input only. The MOUSEKEY_ codes that come back number each
// action instead: a left press gives 2, its release 3.
enum { kLeft = 0, kRight = 1, kMiddle = 2 };

// A copy of tagMouseKey that can be compared, so that a test can check a whole queue, positions
// and order included, in one expectation.
struct Event {
  int x, y, key;
  bool operator==(const Event& o) const { return x == o.x && y == o.y && key == o.key; }
};
// Standing in the namespace of Event lets gtest find it by argument-dependent lookup and print the
// events of a failed comparison instead of their raw bytes.
std::ostream& operator<<(std::ostream& out, const Event& e) {
  return out << "{" << e.x << ", " << e.y << ", " << e.key << "}";
}

class MouseTest : public testing::Test {
 protected:
  // A failed ASSERT here skips the test body but not TearDown, which may then delete a mouse that
  // is still null; that delete does nothing.
  void SetUp() override {
    ASSERT_TRUE(player.TakeFocus());
    mouse = CreateMouse(player.Instance(), player.Window());
    ASSERT_NE(nullptr, mouse->GetDevice());
  }
  // Update once every injected event has reached the device.
  void Update() {
    zelk::test::SettleBuffer(mouse->GetDevice());
    mouse->Update();
  }
  void TearDown() override {
    // The callback holds this and calls through mouse, so it goes before the mouse does. A window
    // message that came later would otherwise reach a deleted object.
    player.onMouseMessage = nullptr;
    delete mouse;
    ReleaseDebugMessageOutput();
  }
  // Takes every waiting event.
  std::vector<Event> TakeAll() {
    std::vector<Event> out;
    // GetMouseKey leaves the struct as it was when the queue is empty, so a key still at -7 means
    // the end. After one click the first two turns take the press and the release, and the third
    // breaks. The bound of 100 ends the loop even if the queue never runs dry.
    for (int i = 0; i < 100; ++i) {
      tagMouseKey k = {-7, -7, -7};
      mouse->GetMouseKey(&k);
      if (k.key == -7) break;
      out.push_back({k.x, k.y, k.key});
    }
    return out;
  }
  // The game's window procedure forwards its mouse messages.
  void ForwardMessages(bool buttonsToo) {
    // Moves are forwarded in both cases, and buttonsToo adds every other message that arrives
    // here. Each forwarded call leaves one entry in handled, in order of arrival.
    player.onMouseMessage = [this, buttonsToo](UINT message, int x, int y) {
      if (message == WM_MOUSEMOVE || buttonsToo) handled.push_back(mouse->OnMouseMessage(message, x, y));
    };
  }

  ScopedTempDir dir;
  PlayerWindow player;
  iMouse* mouse = nullptr;
  std::vector<bool> handled;  // what OnMouseMessage returned
};

using Events = std::vector<Event>;

TEST_F(MouseTest, BeforeTheFirstUpdate) {
  EXPECT_EQ(0, mouse->GetX());
  EXPECT_EQ(0, mouse->GetY());
  // The OR is zero only if all three values are zero; a negative delta would leave bits set as
  // well.
  EXPECT_EQ(0, mouse->GetDeltaX() | mouse->GetDeltaY() | mouse->GetDeltaZ());
  EXPECT_EQ(0, mouse->IsLeftButtonDown() | mouse->IsRightButtonDown() | mouse->IsMiddleButtonDown());
  EXPECT_FALSE(mouse->IsMessageMode());
  EXPECT_EQ(MOUSEKEY_NONE, mouse->GetMouseKeyCode());
  tagMouseKey k = {1, 2, 3};
  mouse->GetMouseKey(&k);
  // With nothing queued the caller's values stay, which is what TakeAll relies on to find the end.
  EXPECT_EQ(Event({1, 2, 3}), Event({k.x, k.y, k.key}));
}

TEST_F(MouseTest, ClickBetweenUpdatesGivesDownThenUp) {
  Update();
  ASSERT_TRUE(player.Click(kLeft));
  Update();
  // The flag comes from the button's state at the update, when it is already up. The press
  // survives only as a buffered record, so short clicks have to be read from the events.
  EXPECT_EQ(0, mouse->IsLeftButtonDown());
  tagMouseKey k = {9, 9, 9};
  mouse->GetMouseKey(&k);
  EXPECT_EQ(Event({0, 0, MOUSEKEY_LBUTTONDOWN}), Event({k.x, k.y, k.key}));
  // GetMouseKeyCode takes the event off the queue just as GetMouseKey does, so the second call
  // finds nothing.
  EXPECT_EQ(MOUSEKEY_LBUTTONUP, mouse->GetMouseKeyCode());
  EXPECT_EQ(MOUSEKEY_NONE, mouse->GetMouseKeyCode());
}

TEST_F(MouseTest, HeldButtonsSetTheFlags) {
  Update();
  ASSERT_TRUE(player.Button(kRight, true));
  ASSERT_TRUE(player.Button(kMiddle, true));
  Update();
  EXPECT_EQ(0, mouse->IsLeftButtonDown());
  EXPECT_EQ(1, mouse->IsRightButtonDown());
  EXPECT_EQ(1, mouse->IsMiddleButtonDown());
  EXPECT_EQ((Events{{0, 0, MOUSEKEY_RBUTTONDOWN}, {0, 0, MOUSEKEY_MBUTTONDOWN}}), TakeAll());
  ASSERT_TRUE(player.Button(kLeft, true));
  ASSERT_TRUE(player.Button(kRight, false));
  // The events of this update are left waiting on purpose. The next TakeAll must give them first,
  // followed by the two releases of the later update.
  Update();
  EXPECT_EQ(1, mouse->IsLeftButtonDown());
  EXPECT_EQ(0, mouse->IsRightButtonDown());
  EXPECT_EQ(1, mouse->IsMiddleButtonDown());
  ASSERT_TRUE(player.Button(kLeft, false));
  ASSERT_TRUE(player.Button(kMiddle, false));
  Update();
  EXPECT_EQ(0, mouse->IsLeftButtonDown() | mouse->IsRightButtonDown() | mouse->IsMiddleButtonDown());
  EXPECT_EQ((Events{{0, 0, MOUSEKEY_LBUTTONDOWN},
                    {0, 0, MOUSEKEY_RBUTTONUP},
                    {0, 0, MOUSEKEY_LBUTTONUP},
                    {0, 0, MOUSEKEY_MBUTTONUP}}),
            TakeAll());
}

TEST_F(MouseTest, MotionWheelAndCursor) {
  ASSERT_TRUE(player.PlaceCursor(100, 100));  // the window's client area starts at the screen's origin
  // This update also uses up any motion counted so far, so the deltas checked next come from Move
  // alone.
  Update();
  EXPECT_EQ(100, mouse->GetX());
  EXPECT_EQ(100, mouse->GetY());
  ASSERT_TRUE(player.Move(3, 2));
  Update();
  EXPECT_EQ(3, mouse->GetDeltaX());
  EXPECT_EQ(2, mouse->GetDeltaY());
  EXPECT_EQ(0, mouse->GetDeltaZ());
  EXPECT_EQ(103, mouse->GetX());
  EXPECT_EQ(102, mouse->GetY());
  EXPECT_EQ(103, mouse->GetCursorX());
  EXPECT_EQ(102, mouse->GetCursorY());
  // Motion since the last update adds up.
  ASSERT_TRUE(player.Move(-2, 4));
  ASSERT_TRUE(player.Move(-3, 1));
  ASSERT_TRUE(player.Wheel(120));
  ASSERT_TRUE(player.Wheel(-360));
  Update();
  // The sums are -2 - 3 = -5, 4 + 1 = 5 and 120 - 360 = -240. The cursor goes from (103, 102) to
  // (98, 107) by the same amounts.
  EXPECT_EQ(-5, mouse->GetDeltaX());
  EXPECT_EQ(5, mouse->GetDeltaY());
  EXPECT_EQ(-240, mouse->GetDeltaZ());
  EXPECT_EQ(98, mouse->GetX());
  EXPECT_EQ(107, mouse->GetY());
  // The axes give no events.
  EXPECT_EQ(MOUSEKEY_NONE, mouse->GetMouseKeyCode());
  Update();
  EXPECT_EQ(0, mouse->GetDeltaX() | mouse->GetDeltaY() | mouse->GetDeltaZ());
}

TEST_F(MouseTest, InTheBackgroundTheMouseStillReads) {
  Update();
  ASSERT_TRUE(player.GiveFocusAway());
  ASSERT_TRUE(player.Move(2, 0));
  ASSERT_TRUE(player.Click(kRight));
  // Unlike the keyboard, which reads as up without the focus, the mouse keeps both its sources
  // here: the motion and the buffered clicks.
  Update();
  EXPECT_EQ(2, mouse->GetDeltaX());
  EXPECT_EQ((Events{{0, 0, MOUSEKEY_RBUTTONDOWN}, {0, 0, MOUSEKEY_RBUTTONUP}}), TakeAll());
}

TEST_F(MouseTest, AnUnacquiredDeviceIsAcquiredAgain) {
  Update();
  mouse->GetDevice()->Unacquire();
  // This update acquires the device again and has to come before the click, since DirectInput
  // buffers nothing for a device that is not acquired.
  Update();
  ASSERT_TRUE(player.Click(kLeft));
  Update();
  EXPECT_EQ((Events{{0, 0, MOUSEKEY_LBUTTONDOWN}, {0, 0, MOUSEKEY_LBUTTONUP}}), TakeAll());
}

TEST_F(MouseTest, GameEventsQueueInOrderWithTheOthers) {
  Update();
  mouse->SetMouseKey(5);  // nothing to mark
  EXPECT_EQ(MOUSEKEY_NONE, mouse->GetMouseKeyCode());
  // Queued before the update reads the click, so it stays ahead of the click's two events; the one
  // added after the update comes last.
  mouse->AddMouseKey(5, 6, 99);
  ASSERT_TRUE(player.Click(kLeft));
  Update();
  mouse->AddMouseKey(-1, -2, MOUSEKEY_RBUTTONDBLCLK);
  // SetMouseKey marks the oldest without taking it.
  mouse->SetMouseKey(0);
  // The mark replaces the key of {5, 6, 99} and keeps its position and its place in the queue. The
  // 7 is MOUSEKEY_RBUTTONDBLCLK.
  EXPECT_EQ((Events{{5, 6, 0}, {0, 0, MOUSEKEY_LBUTTONDOWN}, {0, 0, MOUSEKEY_LBUTTONUP}, {-1, -2, 7}}),
            TakeAll());
}

TEST_F(MouseTest, OverflowKeepsWhatTheBufferHeldAndIsLogged) {
  CreateDebugMessageOutput();
  Update();
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(player.Click(i % 2 ? kRight : kLeft));  // 24 records for 16 places
  Update();
  Events events = TakeAll();
  // Either 15 or 16 records may survive a full buffer of 16, so the test accepts both and checks
  // only that the oldest were kept.
  EXPECT_GE(events.size(), 15u);
  EXPECT_LE(events.size(), 16u);
  // Oldest first: left down, left up, right down, right up, ...
  const int cycle[] = {MOUSEKEY_LBUTTONDOWN, MOUSEKEY_LBUTTONUP, MOUSEKEY_RBUTTONDOWN, MOUSEKEY_RBUTTONUP};
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(cycle[i % 4], events[i].key) << i;
  EXPECT_NE(std::string::npos,
            ClosedDebugLog().find(ErrorLine("failed in dinput(MOUSE): DI_BUFFEROVERFLOW")));
}

// Without a buffer the buffered read fails with DIERR_NOTBUFFERED and returns
// nothing, though its record count still holds the 16 asked for.
TEST_F(MouseTest, FailedBufferedReadQueuesNoEvents) {
  CreateDebugMessageOutput();
  Update();
  ASSERT_TRUE(player.Click(kRight));
  Update();  // the record buffer now holds two old records
  // The queue must be empty from here on: an event found at the end could then only be one of the
  // two old records read again.
  EXPECT_EQ(2u, TakeAll().size());
  IDirectInputDevice8A* device = mouse->GetDevice();
  // DirectInput refuses to change the buffer size of an acquired device, so the device is released
  // around SetProperty. A size of 0 turns buffering off.
  device->Unacquire();
  DIPROPDWORD none = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 0};
  ASSERT_EQ(DI_OK, device->SetProperty(DIPROP_BUFFERSIZE, &none.diph));
  ASSERT_EQ(DI_OK, device->Acquire());
  ASSERT_TRUE(player.Button(kLeft, true));
  Update();
  EXPECT_EQ(1, mouse->IsLeftButtonDown());  // the state read still works
  EXPECT_EQ(Events{}, TakeAll());
  EXPECT_NE(std::string::npos,
            ClosedDebugLog().find(ErrorLine("failed in dinput(MOUSE): DI_BUFFEROVERFLOW")));
}

TEST(MouseInterface, OperationsSitInTheirSlots) {
  using zelk::test::VirtualSlot;
  // The order of this list is the expected order in the virtual table, starting at slot 1. Callers
  // built against the interface call by slot, so moving or inserting an operation would make them
  // call the wrong one. OnMouseMessage is overloaded and needs the casts to name one version.
  const int slots[] = {
      VirtualSlot(&iMouse::Create),
      VirtualSlot(&iMouse::Update),
      VirtualSlot(&iMouse::GetX),
      VirtualSlot(&iMouse::GetY),
      VirtualSlot(&iMouse::GetCursorX),
      VirtualSlot(&iMouse::GetCursorY),
      VirtualSlot(&iMouse::GetDeltaX),
      VirtualSlot(&iMouse::GetDeltaY),
      VirtualSlot(&iMouse::GetDeltaZ),
      VirtualSlot(&iMouse::IsLeftButtonDown),
      VirtualSlot(&iMouse::IsRightButtonDown),
      VirtualSlot(&iMouse::IsMiddleButtonDown),
      VirtualSlot(&iMouse::SetMouseKey),
      VirtualSlot(&iMouse::GetMouseKey),
      VirtualSlot(&iMouse::GetMouseKeyCode),
      VirtualSlot(&iMouse::IsMessageMode),
      VirtualSlot(&iMouse::SetMessageMode),
      VirtualSlot(&iMouse::GetDevice),
      VirtualSlot(static_cast<bool (iMouse::*)(UINT)>(&iMouse::OnMouseMessage)),
      VirtualSlot(static_cast<bool (iMouse::*)(UINT, int, int)>(&iMouse::OnMouseMessage)),
      VirtualSlot(&iMouse::AddMouseKey),
  };
  // The bound is the length of the list above and has to change with it.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(i + 1, slots[i]) << "operation " << i + 1;
}

TEST_F(MouseTest, TheGlobalIsTheGames) {
  // Creating a mouse does not set the global; the game assigns it.
  EXPECT_EQ(nullptr, GetMouse());
  g_pMouse = mouse;
  EXPECT_EQ(mouse, GetMouse());
  // Cleared before TearDown deletes the mouse, so that no later test finds a dangling pointer.
  g_pMouse = nullptr;
}

// ---- message mode ----

TEST_F(MouseTest, ForwardedButtonMessagesGiveTheEventsAndFlags) {
  // Forwarding has to be in place before the cursor is placed, because the move message from that
  // is what turns message mode on.
  ForwardMessages(true);
  ASSERT_TRUE(player.PlaceCursor(10, 20));  // its move message turns message mode on
  EXPECT_TRUE(mouse->IsMessageMode());
  Update();
  TakeAll();
  ASSERT_TRUE(player.Button(kLeft, true));
  EXPECT_EQ(1, mouse->IsLeftButtonDown());  // at once
  EXPECT_EQ(MOUSEKEY_NONE, mouse->GetMouseKeyCode()) << "waits for the update";
  Update();
  EXPECT_EQ(1, mouse->IsLeftButtonDown());
  EXPECT_EQ((Events{{10, 20, MOUSEKEY_LBUTTONDOWN}}), TakeAll()) << "and no DirectInput event";
  ASSERT_TRUE(player.Move(5, 5));
  ASSERT_TRUE(player.Button(kLeft, false));
  EXPECT_EQ(0, mouse->IsLeftButtonDown());
  Update();
  EXPECT_EQ(5, mouse->GetDeltaX()) << "the motion still comes from DirectInput";
  EXPECT_EQ(15, mouse->GetX());
  // The event carries the position given with the message, 10 + 5 and 20 + 5, where DirectInput
  // events carry 0, 0.
  EXPECT_EQ((Events{{15, 25, MOUSEKEY_LBUTTONUP}}), TakeAll());
  // Only button messages are handled.
  EXPECT_FALSE(handled.empty());
  EXPECT_FALSE(handled.front()) << "WM_MOUSEMOVE";
  EXPECT_TRUE(handled.back()) << "WM_LBUTTONUP";
}

TEST_F(MouseTest, ForwardedDoubleClicks) {
  ForwardMessages(true);
  ASSERT_TRUE(player.PlaceCursor(30, 40));
  Update();
  TakeAll();
  for (int button : {kLeft, kRight, kMiddle}) {
    // Windows sends the second press of a quick pair as a double-click message in place of a
    // button-down, so two clicks give down, up, double click, up.
    ASSERT_TRUE(player.Click(button));
    ASSERT_TRUE(player.Click(button));
  }
  // A third press starts a new sequence and arrives as a plain down, code 8. It also leaves the
  // button held while the flag is checked.
  ASSERT_TRUE(player.Button(kMiddle, true));
  Update();
  EXPECT_EQ(0, mouse->IsLeftButtonDown());
  EXPECT_EQ(0, mouse->IsRightButtonDown());
  EXPECT_EQ(0, mouse->IsMiddleButtonDown()) << "messages leave the middle flag alone";
  // Per button: down, up, double click, up; then the middle button held.
  EXPECT_EQ((Events{{30, 40, 2}, {30, 40, 3}, {30, 40, 6}, {30, 40, 3},  //
                    {30, 40, 4}, {30, 40, 5}, {30, 40, 7}, {30, 40, 5},  //
                    {30, 40, 8}, {30, 40, 9}, {30, 40, 10}, {30, 40, 9}, {30, 40, 8}}),
            TakeAll());
}

TEST_F(MouseTest, AForwardedMoveAloneStopsDirectInputButtons) {
  ForwardMessages(false);
  ASSERT_TRUE(player.Move(1, 1));
  ASSERT_FALSE(handled.empty());
  for (bool h : handled) EXPECT_FALSE(h) << "WM_MOUSEMOVE";
  EXPECT_TRUE(mouse->IsMessageMode());
  Update();
  // In message mode this press is neither forwarded nor taken from DirectInput, so no flag or
  // event shows it. Its record stays in the device's buffer until message mode ends.
  ASSERT_TRUE(player.Button(kLeft, true));
  ASSERT_TRUE(player.Move(-3, 0));
  Update();
  EXPECT_EQ(0, mouse->IsLeftButtonDown());
  EXPECT_EQ(-3, mouse->GetDeltaX());
  EXPECT_EQ(Events{}, TakeAll());
  // A message forwarded without a position.
  EXPECT_TRUE(mouse->OnMouseMessage(WM_RBUTTONDOWN));
  EXPECT_FALSE(mouse->OnMouseMessage(WM_KEYDOWN));
  Update();
  EXPECT_EQ((Events{{0, 0, MOUSEKEY_RBUTTONDOWN}}), TakeAll());
  // Back to DirectInput: the records kept in its buffer meanwhile come first.
  ASSERT_TRUE(player.Button(kLeft, false));
  mouse->SetMessageMode(false);
  EXPECT_FALSE(mouse->IsMessageMode());
  Update();
  EXPECT_EQ(0, mouse->IsLeftButtonDown());
  EXPECT_EQ((Events{{0, 0, MOUSEKEY_LBUTTONDOWN}, {0, 0, MOUSEKEY_LBUTTONUP}}), TakeAll());
}

// ---- set-up ----

class MouseSetUpTest : public testing::Test {
 protected:
  void Update() {
    zelk::test::SettleBuffer(mouse->GetDevice());
    mouse->Update();
  }
  // Creates a mouse, answering its boxes; their texts.
  std::vector<std::string> Create(HINSTANCE instance, HWND window) {
    // A message box blocks its caller until it is answered, so the creation has to run inside
    // CancelFatalBoxes.
    return CancelFatalBoxes([&] { mouse = CreateMouse(instance, window); }, 2);
  }
  void TearDown() override { delete mouse; }

  ScopedTempDir dir;
  PlayerWindow player;
  iMouse* mouse = nullptr;
};

TEST_F(MouseSetUpTest, NoInstanceIsReportedAndTheRestStillWorks) {
  // Comparing the whole list also shows that no later step put up a box of its own.
  EXPECT_EQ(std::vector<std::string>{FatalText("DirectInput Mouse Initialize Error!")},
            Create(nullptr, player.Window()));
  EXPECT_EQ(nullptr, mouse->GetDevice());
  ASSERT_TRUE(player.TakeFocus());
  ASSERT_TRUE(player.PlaceCursor(50, 60));
  Update();
  // The position does not need the device and still follows the cursor, while the deltas stay 0.
  EXPECT_EQ(50, mouse->GetX());
  EXPECT_EQ(60, mouse->GetY());
  EXPECT_EQ(0, mouse->GetDeltaX());
  EXPECT_TRUE(mouse->OnMouseMessage(WM_LBUTTONDOWN, 1, 2));
  Update();
  // The flag set by the message outlives the update, as there is no device state to replace it.
  EXPECT_EQ(1, mouse->IsLeftButtonDown());
  EXPECT_EQ(MOUSEKEY_LBUTTONDOWN, mouse->GetMouseKeyCode());
}

TEST_F(MouseSetUpTest, AWindowHandleThatIsNoWindowIsNotReported) {
  HWND notAWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  // The number must not happen to be a live window, or the set-up would not meet the case under
  // test.
  ASSERT_FALSE(IsWindow(notAWindow));
  // The keyboard puts up a box for the same bad handle; the mouse puts up none.
  EXPECT_EQ(std::vector<std::string>{}, Create(player.Instance(), notAWindow));
  ASSERT_NE(nullptr, mouse->GetDevice());
  DIPROPDWORD size = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 0};
  ASSERT_EQ(DI_OK, mouse->GetDevice()->GetProperty(DIPROP_BUFFERSIZE, &size.diph));
  // The property is asked for with 0 in dwData, so 16 can only come from the device and shows that
  // the buffer was set up despite the bad handle.
  EXPECT_EQ(16u, size.dwData);
  Update();
  ASSERT_TRUE(player.Click(kMiddle));
  Update();
  EXPECT_EQ(MOUSEKEY_MBUTTONDOWN, mouse->GetMouseKeyCode());
  EXPECT_EQ(MOUSEKEY_MBUTTONUP, mouse->GetMouseKeyCode());
}

}  // namespace
