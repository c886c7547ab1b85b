/*
 * Turns the device reads of one update into a table of held keys and a stream of key events. Read
 * refreshes the table first and goes no further if that fails; otherwise it moves the device's
 * buffered records into the queue and takes one event as the current key. Because one event leaves
 * per update, a burst of key strokes is spread over the updates that follow.
 */
#include "input/keyboard_state.h"

#include <string.h>

namespace zelk::input {

namespace {
const char kInputLost[] = "failed in dinput(KEYBOARD): DIERR_INPUTLOST";
const char kInvalidParam[] = "failed in dinput(KEYBOARD): DIERR_INVALIDPARAM";
const char kNotInitialized[] = "failed in dinput(KEYBOARD): DIERR_NOTINITIALIZED";
const char kBufferOverflow[] = "failed in dinput(KEYBOARD): DI_BUFFEROVERFLOW";
}  // namespace

int32_t KeyEventCode(const DeviceRecord& record) {
  int32_t scan = static_cast<int32_t>(record.offset & 0xFF);
  // Scan code 30 gives 30 when pressed and 30 + 128 = 158 when released.
  return (record.data & 0x80) ? scan : scan + 128;
}

uint8_t KeyboardState::KeyValue(int code) const {
  if (code < 0 || code > 255) return 0;
  return key_table_[code];
}

void KeyboardState::ClearKeyTable() { memset(key_table_, 0, sizeof key_table_); }

bool KeyboardState::ReadKeyTable(KeyboardPort& port) {
  for (int attempt = 0;; ++attempt) {
    // Read into a local table, so that a failed read cannot leave key_table_ half written.
    uint8_t table[256];
    int32_t result = port.ReadState(table);
    if (result == kDiOk) {
      memcpy(key_table_, table, sizeof key_table_);
      return true;
    }
    // The checks follow one another on the running result: a re-acquisition
    // that reports the input lost reads again.
    if (result == kDiErrInputLost) {
      // The result of Acquire replaces that of the read, and the checks below then judge it.
      result = port.Acquire();
      port.LogError(kInputLost);
    }
    if (result == kDiErrInvalidParam) {
      port.LogError(kInvalidParam);
      ClearKeyTable();
      return false;
    }
    if (result == kDiErrNotAcquired) result = port.Acquire();
    if (result == kDiErrNotInitialized) {
      port.LogError(kNotInitialized);
      ClearKeyTable();
      return false;
    }
    // attempt runs from 0 to 7, so the eighth lost read falls through to the failure below.
    if (result == kDiErrInputLost && attempt + 1 < kMaxInputLostRetries) continue;
    if (IsFailure(result)) {
      // Clearing the table keeps a key from looking held while the device cannot be read.
      ClearKeyTable();
      return false;
    }
    // Re-acquired: the table is read again at the next update.
    return true;
  }
}

void KeyboardState::Read(KeyboardPort& port) {
  if (!port.HasDevice()) return;
  if (!ReadKeyTable(port)) return;

  uint32_t count = kKeyboardBufferSize;
  int32_t result = port.ReadRecords(records_, &count);
  // A failed read returned nothing, whatever it left in the count.
  if (IsFailure(result)) count = 0;
  if (count > kKeyboardBufferSize) count = kKeyboardBufferSize;
  event_count_ = static_cast<int32_t>(count);
  for (uint32_t i = 0; i < count; ++i) queue_.push_back(KeyEventCode(records_[i]));

  if (queue_.empty()) {
    // With no event waiting the current key falls back to 0, so a key taken earlier does not
    // repeat.
    current_key_ = 0;
  } else {
    current_key_ = static_cast<uint8_t>(queue_.front() & 0xFF);
    queue_.pop_front();
  }

  if (result != kDiOk) {
    // An overflow is a success code, so the records that did arrive are already queued by now.
    port.Acquire();
    port.LogError(kBufferOverflow);
  }
}

}  // namespace zelk::input
