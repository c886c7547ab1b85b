// The mouse's update logic and forwarded messages, natively, over scripted
// device results.
#include <gtest/gtest.h>

#include "input/mouse_state.h"
#include "tests/input/scripted_port.h"

namespace zelk::input::test {
namespace {

// Drives MouseState over a scripted port and through forwarded window messages. An update takes
// the cursor position first, which needs no device, then motion and button flags from the state
// read, then button events from the buffered records. OnMessage is the second source: it turns
// message mode on, and a button message also adds an event to a pending queue. While that mode is
// on, an update moves the pending events behind those already queued and takes no buttons from the
// device, though motion still comes from it. Events stay queued until they are taken.
const char kInvalid[] = "failed in dinput(MOUSE): DIERR_INVALIDPARAM";
const char kNotInit[] = "failed in dinput(MOUSE): DIERR_NOTINITIALIZED";
const char kNotAcquired[] = "failed in dinput(MOUSE): DIERR_NOTACQUIRED";
const char kOverflow[] = "failed in dinput(MOUSE): DI_BUFFEROVERFLOW";

// Reduces a queue to its codes, oldest first, so that one comparison checks both the order and the
// number of events. Positions are left out and need their own checks.
std::vector<int32_t> Codes(const std::deque<tagMouseKey>& q) {
  std::vector<int32_t> out;
  for (const tagMouseKey& k : q) out.push_back(k.key);
  return out;
}

TEST(MouseState, NewMouse) {
  MouseState m;
  EXPECT_FALSE(m.MessageMode());
  EXPECT_EQ(0, m.Left() + m.Right() + m.Middle());
  EXPECT_EQ(0, m.CursorX());
  EXPECT_EQ(0, m.CursorY());
  EXPECT_EQ(0, m.DeviceState().lX);
  // Taking from an empty queue gives this code rather than failing.
  EXPECT_EQ(MOUSEKEY_NONE, m.TakeOldestCode());
}

TEST(MouseState, RecordCodes) {
  struct Case {
    uint32_t offset, data;
    int32_t code;
  };
  // The offset decides before the data does: 0xFFFFFFFD, a motion of -3, has bit 7 set like a
  // press, yet gives no code because offset 4 is an axis. For offsets 12 to 14, bit 7 tells down
  // from up, so 0x7F is an up.
  const Case cases[] = {
      {12, 0x80, MOUSEKEY_LBUTTONDOWN}, {12, 0x00, MOUSEKEY_LBUTTONUP},
      {13, 0x80, MOUSEKEY_RBUTTONDOWN}, {13, 0x00, MOUSEKEY_RBUTTONUP},
      {14, 0x80, MOUSEKEY_MBUTTONDOWN}, {14, 0x7F, MOUSEKEY_MBUTTONUP},
      {0, 5, MOUSEKEY_NONE},            {4, 0xFFFFFFFD, MOUSEKEY_NONE},  // the axes
      {8, 120, MOUSEKEY_NONE},          {15, 0x80, MOUSEKEY_NONE},       // wheel, button 3
      {19, 0x80, MOUSEKEY_NONE},                                         // button 7
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, MouseRecordCode({c.offset, c.data})) << c.offset;
}

TEST(MouseState, UpdateTakesCursorMotionFlagsAndButtonEvents) {
  ScriptedMouse port;
  port.cursorX = 205;
  port.cursorY = -3;
  port.next = {5, -3, 120, {0x80, 0x00, 0x80, 0x80}};
  // Of these seven records four become events: left down (2), left up (3), right down (4) and
  // middle down (8). The motion, the wheel and the fourth button add nothing.
  port.reads.push_back({kDiOk, {{0, 5}, {12, 0x80}, {8, 120}, {12, 0}, {13, 0x80}, {14, 0x80}, {15, 0x80}}});
  MouseState m;
  m.Update(port);
  EXPECT_EQ(205, m.CursorX());
  EXPECT_EQ(-3, m.CursorY());
  EXPECT_EQ(5, m.DeviceState().lX);
  EXPECT_EQ(-3, m.DeviceState().lY);
  EXPECT_EQ(120, m.DeviceState().lZ);
  EXPECT_EQ(1, m.Left());
  // The flags come from the state read, not from the records: the right button's state byte is
  // 0x00, so its flag is 0 although a right press was queued.
  EXPECT_EQ(0, m.Right());
  EXPECT_EQ(1, m.Middle());
  EXPECT_EQ((std::vector<int32_t>{2, 3, 4, 8}), Codes(m.Events()));
  // Events made from device records carry no position.
  for (const tagMouseKey& k : m.Events()) EXPECT_EQ(0, k.x + k.y);
  EXPECT_TRUE(port.logs.empty());
}

TEST(MouseState, CursorKeptWhenItCannotBeRead) {
  ScriptedMouse port;
  port.cursorX = 7;
  port.cursorY = 9;
  MouseState m;
  m.Update(port);
  port.cursorOk = false;
  // A new value is set along with the failure, so an update that ignored the failure would show
  // 100 instead of 7.
  port.cursorX = 100;
  m.Update(port);
  EXPECT_EQ(7, m.CursorX());
  EXPECT_EQ(9, m.CursorY());
}

// The keyboard tests define a different struct of this name in the same outer namespace. The
// unnamed namespace keeps the two types apart when both files are linked into one program.
struct StateCase {
  const char* name;
  std::deque<int32_t> acquire;
  int acquires;  // re-acquisitions the update makes
  bool goesOn;   // flags and button events read
  std::vector<std::string> logs;
};

// Lost input is the one result that is tried again: lost, lost, OK makes three re-acquisitions,
// and a device lost for ever stops at kMaxInputLostRetries. Those losses log nothing. Any other
// refusal ends the attempts at once, and the update reads no button events.
const StateCase kStateCases[] = {
    {"re-acquired", {kDiOk}, 1, true, {}},
    {"already acquired", {kAlreadyAcquired}, 1, true, {}},
    {"lost twice then acquired", {kDiErrInputLost, kDiErrInputLost, kDiOk}, 3, true, {}},
    {"lost for ever is given up", {kDiErrInputLost}, kMaxInputLostRetries, false, {}},
    {"invalid parameter", {kDiErrInvalidParam}, 1, false, {kInvalid}},
    {"lost then invalid", {kDiErrInputLost, kDiErrInvalidParam}, 2, false, {kInvalid}},
    {"not initialised", {kDiErrNotInitialized}, 1, false, {kNotInit}},
    {"not acquired", {kDiErrNotAcquired}, 1, false, {kNotAcquired}},
    {"other application", {kAccessDenied}, 1, false, {}},
};

TEST(MouseState, FailedStateReads) {
  for (const StateCase& c : kStateCases) {
    SCOPED_TRACE(c.name);
    ScriptedMouse port;
    MouseState m;
    // A first good update: left held, moved 4 right, one event queued.
    port.next = {4, 0, 0, {0x80}};
    port.reads.push_back({kDiOk, {{12, 0x80}}});
    m.Update(port);
    // Values that must not show up: they would appear only if the state were read again after the
    // re-acquisition.
    port.next = {9, 9, 9, {0, 0x80, 0x80}};
    port.state.results = {kDiErrNotAcquired};
    port.acquire.results = c.acquire;
    port.reads.push_back({kDiOk, {{13, 0x80}}});

    m.Update(port);

    EXPECT_EQ(c.acquires, port.acquire.calls);
    EXPECT_EQ(c.logs, port.logs);
    // The state is not read again after a re-acquisition: motion and flags
    // come from the last good read.
    EXPECT_EQ(4, m.DeviceState().lX);
    EXPECT_EQ(1, m.Left());
    EXPECT_EQ(0, m.Right());
    std::vector<int32_t> expect = {2};
    // Code 4 is the right press scripted for the second update. It is queued only when the update
    // gets as far as the buffered read.
    if (c.goesOn) expect.push_back(4);
    EXPECT_EQ(expect, Codes(m.Events()));
  }
}

TEST(MouseState, FailedBufferedReadQueuesNothing) {
  ScriptedMouse port;
  MouseState m;
  port.reads.push_back({kDiOk, {{12, 0x80}, {12, 0}}});
  m.Update(port);
  // The failed read leaves the count at 16 and the buffer as it was.
  port.reads.push_back({kNotBuffered, {}, false});
  m.Update(port);
  // Only the two events of the first update remain. Trusting the untouched count of 16 would have
  // queued records that were never delivered.
  EXPECT_EQ((std::vector<int32_t>{2, 3}), Codes(m.Events()));
  EXPECT_EQ(1, port.acquire.calls);
  EXPECT_EQ(std::vector<std::string>{kOverflow}, port.logs);
}

TEST(MouseState, OverflowKeepsWhatWasRead) {
  ScriptedMouse port;
  MouseState m;
  std::vector<DeviceRecord> many;
  for (int i = 0; i < 15; ++i) many.push_back({13, i % 2 ? 0u : 0x80u});
  port.reads.push_back({kDiBufferOverflow, many});
  m.Update(port);
  // An update takes nothing off the mouse queue, unlike the keyboard's, so all 15 events are still
  // there.
  EXPECT_EQ(15u, m.Events().size());
  EXPECT_EQ(MOUSEKEY_RBUTTONDOWN, m.Events().front().key);
  EXPECT_EQ(1, port.acquire.calls);
  EXPECT_EQ(std::vector<std::string>{kOverflow}, port.logs);
}

TEST(MouseState, AtMostSixteenRecordsAreAsked) {
  ScriptedMouse port;
  MouseState m;
  port.reads.push_back({kDiOk, std::vector<DeviceRecord>(40, {14, 0x80})});
  m.Update(port);
  EXPECT_EQ(16u, m.Events().size());
}

TEST(MouseState, NoDeviceStillTakesCursorAndForwardedEvents) {
  ScriptedMouse port;
  port.device = false;
  port.cursorX = 33;
  MouseState m;
  // The message also turns message mode on, which is what lets the update below move this event to
  // the main queue without a device.
  m.OnMessage(kWmRButtonDown, 1, 2);
  m.Update(port);
  EXPECT_EQ(33, m.CursorX());
  EXPECT_EQ(0, port.state.calls);
  EXPECT_EQ(0, port.acquire.calls);
  EXPECT_EQ(0, port.readCalls);
  EXPECT_EQ(std::vector<int32_t>{MOUSEKEY_RBUTTONDOWN}, Codes(m.Events()));
}

TEST(MouseState, ForwardedMessages) {
  struct Case {
    uint32_t message;
    bool handled;
    int32_t code;
    int left, right;  // -1: unchanged
  };
  // A double click sets its flag just as a press does. The middle button's messages queue events
  // but change no flag, hence -1 in both columns.
  const Case cases[] = {
      {kWmLButtonDown, true, MOUSEKEY_LBUTTONDOWN, 1, -1},
      {kWmLButtonUp, true, MOUSEKEY_LBUTTONUP, 0, -1},
      {kWmLButtonDblClk, true, MOUSEKEY_LBUTTONDBLCLK, 1, -1},
      {kWmRButtonDown, true, MOUSEKEY_RBUTTONDOWN, -1, 1},
      {kWmRButtonUp, true, MOUSEKEY_RBUTTONUP, -1, 0},
      {kWmRButtonDblClk, true, MOUSEKEY_RBUTTONDBLCLK, -1, 1},
      {kWmMButtonDown, true, MOUSEKEY_MBUTTONDOWN, -1, -1},
      {kWmMButtonUp, true, MOUSEKEY_MBUTTONUP, -1, -1},
      {kWmMButtonDblClk, true, MOUSEKEY_MBUTTONDBLCLK, -1, -1},
      {kWmMouseMove, false, 0, -1, -1},
      {0x020A, false, 0, -1, -1},  // WM_MOUSEWHEEL
      {0x0100, false, 0, -1, -1},  // WM_KEYDOWN
  };
  for (const Case& c : cases) {
    // Each message runs with the left and right flags both clear and both set, so an unchanged
    // flag can be told from one that was set or cleared.
    for (uint8_t before : {0, 1}) {
      SCOPED_TRACE(testing::Message() << std::hex << c.message << " flags before " << int(before));
      ScriptedMouse port;
      port.device = false;
      MouseState m;
      // Set every flag to `before` through messages, then start over.
      if (before) {
        m.OnMessage(kWmLButtonDown, 0, 0);
        m.OnMessage(kWmRButtonDown, 0, 0);
      }
      // The setup may already have left two pending events, so the check below counts from here
      // and not from zero.
      size_t pendingBefore = m.Pending().size();
      // Switched off so that the check after the message proves something: even a message that is
      // not handled, such as a mouse move, turns the mode on again.
      m.SetMessageMode(false);
      EXPECT_EQ(c.handled, m.OnMessage(c.message, 10, 20));
      EXPECT_TRUE(m.MessageMode());
      EXPECT_EQ(c.left < 0 ? before : c.left, m.Left());
      EXPECT_EQ(c.right < 0 ? before : c.right, m.Right());
      EXPECT_EQ(0, m.Middle());
      EXPECT_EQ(pendingBefore + (c.handled ? 1 : 0), m.Pending().size());
      if (c.handled) {
        const tagMouseKey& k = m.Pending().back();
        EXPECT_EQ(10, k.x);
        EXPECT_EQ(20, k.y);
        EXPECT_EQ(c.code, k.key);
      }
      EXPECT_TRUE(m.Events().empty());  // only an update moves them
    }
  }
}

TEST(MouseState, PendingEventsFollowTheQueuedOnesAtTheNextUpdate) {
  ScriptedMouse port;
  MouseState m;
  m.AddEvent(1, 1, 99);
  m.OnMessage(kWmLButtonDown, 10, 20);
  m.OnMessage(kWmLButtonUp, 11, 21);
  m.AddEvent(2, 2, 98);  // the game's own events go straight to the main queue
  EXPECT_EQ((std::vector<int32_t>{99, 98}), Codes(m.Events()));
  // Device records are not queued in message mode, nor do they set the flags.
  port.next = {3, 4, 0, {0, 0x80, 0x80}};
  port.reads.push_back({kDiOk, {{13, 0x80}}});
  m.Update(port);
  EXPECT_EQ((std::vector<int32_t>{99, 98, 2, 3}), Codes(m.Events()));
  EXPECT_TRUE(m.Pending().empty());
  // The buffered read is not made at all in message mode, so the scripted right press never
  // reaches the queue.
  EXPECT_EQ(0, port.readCalls);
  EXPECT_EQ(0, m.Right());
  EXPECT_EQ(0, m.Middle());
  EXPECT_EQ(3, m.DeviceState().lX);  // the motion still comes from the device
  tagMouseKey k{-1, -1, -1};
  // The first two takes remove 99 and 98. The third must give the forwarded press with the
  // position its message carried.
  m.TakeOldest(&k);
  m.TakeOldest(&k);
  ASSERT_TRUE(m.TakeOldest(&k));
  EXPECT_EQ(10, k.x);
  EXPECT_EQ(20, k.y);
  EXPECT_EQ(MOUSEKEY_LBUTTONDOWN, k.key);
}

TEST(MouseState, PendingEventsWaitWhileMessageModeIsOff) {
  ScriptedMouse port;
  port.device = false;
  MouseState m;
  m.OnMessage(kWmRButtonDown, 5, 6);
  // Turning the mode off keeps the pending events: the update leaves them where they are, and they
  // move at the first update after the mode is on again.
  m.SetMessageMode(false);
  m.Update(port);
  EXPECT_TRUE(m.Events().empty());
  EXPECT_EQ(1u, m.Pending().size());
  m.SetMessageMode(true);
  m.Update(port);
  EXPECT_EQ(std::vector<int32_t>{MOUSEKEY_RBUTTONDOWN}, Codes(m.Events()));
}

TEST(MouseState, TakingAndMarkingEvents) {
  MouseState m;
  tagMouseKey k{7, 8, 9};
  // A failed take must leave the caller's event as it was, so the fields start with distinct
  // values that are checked afterwards.
  EXPECT_FALSE(m.TakeOldest(&k));
  EXPECT_EQ(7, k.x);
  EXPECT_EQ(8, k.y);
  EXPECT_EQ(9, k.key);
  m.SetOldestCode(5);  // nothing to mark
  EXPECT_TRUE(m.Events().empty());

  m.AddEvent(1, 2, MOUSEKEY_LBUTTONDOWN);
  m.AddEvent(3, 4, MOUSEKEY_LBUTTONUP);
  // Marking replaces the oldest event's code and nothing else. The event keeps its place and
  // position, so the next take returns 0 and the one after it the button release.
  m.SetOldestCode(0);
  ASSERT_EQ(2u, m.Events().size());
  EXPECT_EQ(0, m.Events()[0].key);
  EXPECT_EQ(1, m.Events()[0].x);
  EXPECT_EQ(0, m.TakeOldestCode());
  EXPECT_EQ(MOUSEKEY_LBUTTONUP, m.TakeOldestCode());
  EXPECT_EQ(MOUSEKEY_NONE, m.TakeOldestCode());
}

TEST(MouseKey, AssignmentCopiesTheThreeFields) {
  // b starts at zero and the three values in a are not zero, so a field that was not copied would
  // show.
  tagMouseKey a{1, -2, 3}, b{0, 0, 0};
  b = a;
  EXPECT_EQ(1, b.x);
  EXPECT_EQ(-2, b.y);
  EXPECT_EQ(3, b.key);
}

}  // namespace
}  // namespace zelk::input::test
