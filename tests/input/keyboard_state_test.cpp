// The keyboard's update logic, natively, over scripted device results.
#include <gtest/gtest.h>

#include <limits.h>

#include "input/keyboard_state.h"
#include "tests/input/scripted_port.h"

namespace zelk::input::test {
namespace {

// Drives KeyboardState over a scripted port and checks what each update leaves behind. A test
// loads the port with device results and records, calls Read, then looks at the key table, the
// event count, the waiting queue and the current key. Read takes the key table first, re-acquiring
// the device if that fails, then the buffered records, and last moves the oldest queued event into
// the current key. A state read that cannot be recovered ends the update before the later steps,
// so the older count, queue and current key stay in place.
DeviceRecord Press(uint32_t scan) { return {scan, 0x80}; }
DeviceRecord Release(uint32_t scan) { return {scan, 0x00}; }

// The tests compare whole log lines, so a change to the logged wording must be made here too.
const char kLost[] = "failed in dinput(KEYBOARD): DIERR_INPUTLOST";
const char kInvalid[] = "failed in dinput(KEYBOARD): DIERR_INVALIDPARAM";
const char kNotInit[] = "failed in dinput(KEYBOARD): DIERR_NOTINITIALIZED";
const char kOverflow[] = "failed in dinput(KEYBOARD): DI_BUFFEROVERFLOW";

// The count starts at 64, the number of records a read asks for, although nothing has been read
// yet.
TEST(KeyboardState, NewKeyboardHasNoKeyAndCountsSixtyFour) {
  KeyboardState k;
  EXPECT_EQ(0, k.CurrentKey());
  EXPECT_EQ(64, k.EventCount());
  for (int code = 0; code < 256; ++code) EXPECT_FALSE(k.IsKeyDown(code));
}

TEST(KeyboardState, EventCodes) {
  // Press: the scan code; release: scan code + 128 (0xC8 + 0x80 = 0x148).
  EXPECT_EQ(0x1E, KeyEventCode(Press(0x1E)));
  EXPECT_EQ(0x9E, KeyEventCode(Release(0x1E)));
  EXPECT_EQ(0xC8, KeyEventCode(Press(0xC8)));
  EXPECT_EQ(0x148, KeyEventCode(Release(0xC8)));
  EXPECT_EQ(0x00, KeyEventCode({0x00, 0xFF}));  // only bit 7 counts
  // 0x7F sets the seven bits below bit 7 and leaves bit 7 clear, so this is a release: 0x10 + 0x80
  // = 0x90.
  EXPECT_EQ(0x80 + 0x10, KeyEventCode({0x10, 0x7F}));
}

TEST(KeyboardState, OneEventPerUpdateOldestFirst) {
  ScriptedKeyboard port;
  // Three events come in with one read, but an update hands out one: 0x1E now, then 0x9E and 0x148
  // on the next two updates, which read no new records.
  port.reads.push_back({kDiOk, {Press(0x1E), Release(0x1E), Release(0xC8)}});
  KeyboardState k;
  k.Read(port);
  EXPECT_EQ(3, k.EventCount());
  EXPECT_EQ(0x1E, k.CurrentKey());
  ASSERT_EQ(2u, k.Queue().size());
  EXPECT_EQ(0x9E, k.Queue()[0]);
  EXPECT_EQ(0x148, k.Queue()[1]);  // the queue keeps the whole sum
  k.Read(port);
  // The count covers the records of this update alone, not the events still waiting: it is 0 here
  // while 0x148 is still queued.
  EXPECT_EQ(0, k.EventCount());
  EXPECT_EQ(0x9E, k.CurrentKey());
  k.Read(port);
  EXPECT_EQ(0x48, k.CurrentKey());  // the release of 0xC8 reads as the press of 0x48
  k.Read(port);
  EXPECT_EQ(0, k.CurrentKey());
  EXPECT_TRUE(port.logs.empty());
}

TEST(KeyboardState, SetKeyOverwritesUntilTheNextUpdate) {
  ScriptedKeyboard port;
  port.reads.push_back({kDiOk, {Press(0x10), Press(0x11)}});
  KeyboardState k;
  k.Read(port);
  // Overwriting touches the current key alone. 0x11 still waits in the queue and arrives with the
  // next update.
  k.SetCurrentKey(0);
  EXPECT_EQ(0, k.CurrentKey());
  k.Read(port);
  EXPECT_EQ(0x11, k.CurrentKey());
}

TEST(KeyboardState, KeyTableFollowsTheStateRead) {
  ScriptedKeyboard port;
  port.table[0x1E] = 0x80;
  port.table[0x30] = 0x7F;  // only bit 7 means down
  KeyboardState k;
  k.Read(port);
  EXPECT_TRUE(k.IsKeyDown(0x1E));
  EXPECT_EQ(0x80, k.KeyValue(0x1E));
  EXPECT_FALSE(k.IsKeyDown(0x30));
  EXPECT_EQ(0x7F, k.KeyValue(0x30));
  EXPECT_FALSE(k.IsKeyDown(0x1F));
}

TEST(KeyboardState, CodesOutsideTheTableAreRefused) {
  ScriptedKeyboard port;
  // With the whole table down, a code that wrapped into range would show: 256 cut to eight bits is
  // 0, which reads as held.
  memset(port.table, 0xFF, sizeof port.table);
  KeyboardState k;
  k.Read(port);
  EXPECT_TRUE(k.IsKeyDown(0));
  EXPECT_TRUE(k.IsKeyDown(255));
  for (int code : {-1, 256, 257, 1000, INT_MIN, INT_MAX}) {
    EXPECT_EQ(0, k.KeyValue(code)) << code;
    EXPECT_FALSE(k.IsKeyDown(code)) << code;
  }
}

// A failed state read: each line is the state read's results, the
// re-acquisitions' results, and what the update does.
struct StateCase {
  const char* name;
  // Results are handed out in turn and the last one repeats, so a single entry can stand for a
  // device that fails for ever.
  std::deque<int32_t> state, acquire;
  int stateReads;                 // state reads the update makes
  bool cleared;                   // the key table reads all up afterwards
  bool readsRecords;              // the update goes on to the buffered read
  std::vector<std::string> logs;  // before any buffered-read line
};

// A successful re-acquisition does not read the state again: the old table stays and the update
// goes on to the records. Only a re-acquisition that reports lost input leads to another state
// read. In "lost twice then read" the reads give lost, lost, OK: three reads and two log lines,
// since the lost re-acquisitions between them log nothing. The other refusals clear the table and
// stop the update.
const StateCase kStateCases[] = {
    {"lost then re-acquired", {kDiErrInputLost}, {kDiOk}, 1, false, true, {kLost}},
    {"lost, re-acquired as already acquired", {kDiErrInputLost}, {kAlreadyAcquired}, 1, false, true, {kLost}},
    {"lost twice then read", {kDiErrInputLost, kDiErrInputLost, kDiOk}, {kDiErrInputLost}, 3, false, true,
     {kLost, kLost}},
    {"lost for ever is given up", {kDiErrInputLost}, {kDiErrInputLost}, kMaxInputLostRetries, true, false,
     std::vector<std::string>(kMaxInputLostRetries, kLost)},
    {"lost, re-acquisition refused", {kDiErrInputLost}, {kAccessDenied}, 1, true, false, {kLost}},
    {"lost, re-acquisition invalid", {kDiErrInputLost}, {kDiErrInvalidParam}, 1, true, false, {kLost, kInvalid}},
    {"lost, re-acquisition not acquired", {kDiErrInputLost}, {kDiErrNotAcquired, kDiOk}, 1, false, true, {kLost}},
    {"invalid parameter", {kDiErrInvalidParam}, {kDiOk}, 1, true, false, {kInvalid}},
    {"not acquired, re-acquired", {kDiErrNotAcquired}, {kDiOk}, 1, false, true, {}},
    {"not acquired, other application", {kDiErrNotAcquired}, {kAccessDenied}, 1, true, false, {}},
    {"not acquired, not initialised", {kDiErrNotAcquired}, {kDiErrNotInitialized}, 1, true, false, {kNotInit}},
    {"not acquired, then lost", {kDiErrNotAcquired, kDiOk}, {kDiErrInputLost}, 2, false, true, {}},
    {"not initialised", {kDiErrNotInitialized}, {kDiOk}, 1, true, false, {kNotInit}},
    {"other failure", {kGeneric}, {kDiOk}, 1, true, false, {}},
};

TEST(KeyboardState, FailedStateReads) {
  for (const StateCase& c : kStateCases) {
    SCOPED_TRACE(c.name);
    ScriptedKeyboard port;
    KeyboardState k;
    // A first good update: key 0x1E held, two events read, one left waiting.
    port.table[0x1E] = 0x80;
    port.reads.push_back({kDiOk, {Press(0x1E), Press(0x2E)}});
    k.Read(port);
    ASSERT_EQ(0x1E, k.CurrentKey());
    memset(port.table, 0, sizeof port.table);
    port.table[0x30] = 0x80;  // what a later successful read gives
    port.state.results = c.state;
    // The first update has already read the state, so the counter restarts to count the second
    // update alone.
    port.state.calls = 0;
    port.acquire.results = c.acquire;
    port.reads.push_back({kDiOk, {Press(0x3E)}});
    int readsBefore = port.readCalls;

    k.Read(port);

    EXPECT_EQ(c.stateReads, port.state.calls);
    EXPECT_EQ(c.logs, port.logs);
    EXPECT_EQ(c.readsRecords, port.readCalls > readsBefore);
    if (c.cleared) {
      for (int code = 0; code < 256; ++code) ASSERT_FALSE(k.IsKeyDown(code)) << code;
    } else {
      // A re-acquisition keeps the last table; a later successful read replaces it.
      bool reread = c.stateReads > 1;
      // After one state read 0x1E is still held from the first update. After two or three, the
      // table comes from the last read, which holds 0x30 alone.
      EXPECT_EQ(!reread, k.IsKeyDown(0x1E));
      EXPECT_EQ(reread, k.IsKeyDown(0x30));
    }
    if (c.readsRecords) {
      // The count stands for 0x3E, just read, while the current key is 0x2E, which had waited
      // since the first update.
      EXPECT_EQ(1, k.EventCount());
      EXPECT_EQ(0x2E, k.CurrentKey());
    } else {
      // The update stopped: count, queue and current key as they were.
      EXPECT_EQ(2, k.EventCount());
      EXPECT_EQ(0x1E, k.CurrentKey());
      ASSERT_EQ(1u, k.Queue().size());
      EXPECT_EQ(0x2E, k.Queue()[0]);
    }
  }
}

TEST(KeyboardState, FailedBufferedReadQueuesNothing) {
  ScriptedKeyboard port;
  KeyboardState k;
  port.reads.push_back({kDiOk, std::vector<DeviceRecord>(5, Press(0x1E))});
  k.Read(port);
  // The failed read leaves the count at 64 and the buffer as it was.
  port.reads.push_back({kNotBuffered, {}, false});
  int acquires = port.acquire.calls;
  k.Read(port);
  // The count must be set to 0 on failure. Left at 64, it would queue records that this read never
  // delivered.
  EXPECT_EQ(0, k.EventCount());
  EXPECT_EQ(3u, k.Queue().size());  // four were waiting, one is taken
  EXPECT_EQ(0x1E, k.CurrentKey());
  EXPECT_EQ(acquires + 1, port.acquire.calls);
  EXPECT_EQ(std::vector<std::string>{kOverflow}, port.logs);
}

TEST(KeyboardState, FailedBufferedReadOnAnEmptyQueueLeavesNoKey) {
  ScriptedKeyboard port;
  KeyboardState k;
  port.reads.push_back({kDiErrNotAcquired, {}, false});
  k.Read(port);
  EXPECT_EQ(0, k.EventCount());
  EXPECT_TRUE(k.Queue().empty());
  EXPECT_EQ(0, k.CurrentKey());
}

TEST(KeyboardState, OverflowKeepsWhatWasReadAndReacquires) {
  ScriptedKeyboard port;
  KeyboardState k;
  std::vector<DeviceRecord> many;
  for (uint32_t i = 0; i < 63; ++i) many.push_back(i % 2 ? Release(0x1F) : Press(0x1F));
  port.reads.push_back({kDiBufferOverflow, many});
  k.Read(port);
  // The 63 records are used even though the result reports an overflow: the first becomes the
  // current key and 62 wait.
  EXPECT_EQ(63, k.EventCount());
  EXPECT_EQ(0x1F, k.CurrentKey());
  EXPECT_EQ(62u, k.Queue().size());
  EXPECT_EQ(0x9F, k.Queue().front());
  EXPECT_EQ(1, port.acquire.calls);
  EXPECT_EQ(std::vector<std::string>{kOverflow}, port.logs);
}

TEST(KeyboardState, AtMostSixtyFourRecordsAreAsked) {
  ScriptedKeyboard port;
  KeyboardState k;
  port.reads.push_back({kDiOk, std::vector<DeviceRecord>(100, Press(0x02))});
  k.Read(port);
  EXPECT_EQ(64, k.EventCount());
  // Of the 100 scripted records 64 are taken, and one of those is already the current key.
  EXPECT_EQ(63u, k.Queue().size());
}

TEST(KeyboardState, NoDeviceReadsNothing) {
  ScriptedKeyboard port;
  port.device = false;
  KeyboardState k;
  k.Read(port);
  EXPECT_EQ(0, port.state.calls);
  EXPECT_EQ(0, port.readCalls);
  EXPECT_EQ(0, port.acquire.calls);
  // Without a device the update stops before it touches anything, so the count is still the
  // starting 64.
  EXPECT_EQ(64, k.EventCount());
  EXPECT_EQ(0, k.CurrentKey());
}

}  // namespace
}  // namespace zelk::input::test
