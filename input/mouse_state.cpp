/*
 * Merges two sources of mouse input, DirectInput and forwarded window messages, into one queue of
 * events. Each update takes the cursor position, moves waiting message events to the main queue,
 * then reads the device. In message mode the device supplies only its raw state, motion included,
 * while button events come from OnMessage. The first forwarded message turns that mode on, and it
 * stays on until SetMessageMode clears it.
 */
#include "input/mouse_state.h"

namespace zelk::input {

namespace {
const char kInvalidParam[] = "failed in dinput(MOUSE): DIERR_INVALIDPARAM";
const char kNotInitialized[] = "failed in dinput(MOUSE): DIERR_NOTINITIALIZED";
const char kNotAcquired[] = "failed in dinput(MOUSE): DIERR_NOTACQUIRED";
const char kBufferOverflow[] = "failed in dinput(MOUSE): DI_BUFFEROVERFLOW";
}  // namespace

int32_t MouseRecordCode(const DeviceRecord& record) {
  // Bit 7 of the data tells press from release: 0x80 is down, 0x00 is up.
  bool down = (record.data & 0x80) != 0;
  switch (record.offset) {
    case kMouseButton0Offset: return down ? MOUSEKEY_LBUTTONDOWN : MOUSEKEY_LBUTTONUP;
    case kMouseButton1Offset: return down ? MOUSEKEY_RBUTTONDOWN : MOUSEKEY_RBUTTONUP;
    case kMouseButton2Offset: return down ? MOUSEKEY_MBUTTONDOWN : MOUSEKEY_MBUTTONUP;
    default: return MOUSEKEY_NONE;
  }
}

void MouseState::Update(MousePort& port) {
  int32_t x, y;
  if (port.CursorPos(&x, &y)) {
    cursor_x_ = x;
    cursor_y_ = y;
  }
  if (message_mode_) {
    // Forwarded events enter the main queue only here, in arrival order and behind any events not
    // yet taken.
    for (const tagMouseKey& event : pending_) main_.push_back(event);
    pending_.clear();
  }
  if (port.HasDevice()) ReadDevice(port);
}

void MouseState::ReadDevice(MousePort& port) {
  MouseDeviceState state;
  int32_t result = port.ReadState(&state);
  if (result == kDiOk) {
    // Stored only on success: after a failed read the last motion and button bytes stay in place.
    state_ = state;
  } else {
    int tries = 0;
    // Acquire is tried at least once and at most eight times, and only a lost input repeats it.
    do {
      result = port.Acquire();
    } while (result == kDiErrInputLost && ++tries < kMaxInputLostRetries);
    if (result == kDiErrInvalidParam) {
      port.LogError(kInvalidParam);
      return;
    }
    if (result == kDiErrNotInitialized) {
      port.LogError(kNotInitialized);
      return;
    }
    if (result == kDiErrNotAcquired) {
      port.LogError(kNotAcquired);
      return;
    }
    if (IsFailure(result)) return;
    // Re-acquired: the state is read again at the next update.
  }
  // Messages already deliver the buttons in this mode; reading the records too would queue the
  // same click twice.
  if (message_mode_) return;

  left_ = (state_.buttons[0] & 0x80) ? 1 : 0;
  right_ = (state_.buttons[1] & 0x80) ? 1 : 0;
  middle_ = (state_.buttons[2] & 0x80) ? 1 : 0;

  // The count goes in as the room available and comes out as the number read, so it is set again
  // for each read.
  record_count_ = kMouseBufferSize;
  result = port.ReadRecords(records_, &record_count_);
  // A failed read returned nothing, whatever it left in the count.
  if (IsFailure(result)) record_count_ = 0;
  if (record_count_ > kMouseBufferSize) record_count_ = kMouseBufferSize;
  for (uint32_t i = 0; i < record_count_; ++i) {
    int32_t code = MouseRecordCode(records_[i]);
    // A buffered record carries no cursor position, so these events are queued at (0, 0).
    if (code != MOUSEKEY_NONE) AddEvent(0, 0, code);
  }
  if (result != kDiOk) {
    port.Acquire();
    port.LogError(kBufferOverflow);
  }
}

bool MouseState::OnMessage(uint32_t message, int32_t x, int32_t y) {
  // Set before the message is examined, so even a plain mouse move, which returns false below,
  // switches the mode on.
  message_mode_ = true;
  int32_t code;
  switch (message) {
    case kWmLButtonDown: code = MOUSEKEY_LBUTTONDOWN; left_ = 1; break;
    case kWmLButtonUp: code = MOUSEKEY_LBUTTONUP; left_ = 0; break;
    // A double click stands for the second press, so it sets the flag just as a button-down does.
    case kWmLButtonDblClk: code = MOUSEKEY_LBUTTONDBLCLK; left_ = 1; break;
    case kWmRButtonDown: code = MOUSEKEY_RBUTTONDOWN; right_ = 1; break;
    case kWmRButtonUp: code = MOUSEKEY_RBUTTONUP; right_ = 0; break;
    case kWmRButtonDblClk: code = MOUSEKEY_RBUTTONDBLCLK; right_ = 1; break;
    // The middle flag follows DirectInput only.
    case kWmMButtonDown: code = MOUSEKEY_MBUTTONDOWN; break;
    case kWmMButtonUp: code = MOUSEKEY_MBUTTONUP; break;
    case kWmMButtonDblClk: code = MOUSEKEY_MBUTTONDBLCLK; break;
    default: return false;
  }
  pending_.push_back(tagMouseKey{x, y, code});
  return true;
}

void MouseState::SetOldestCode(int32_t key) {
  // Rewrites the code of the event that will be taken next and keeps its position; with an empty
  // queue nothing happens.
  if (!main_.empty()) main_.front().key = key;
}

bool MouseState::TakeOldest(tagMouseKey* out) {
  if (main_.empty()) return false;
  *out = main_.front();
  main_.pop_front();
  return true;
}

int32_t MouseState::TakeOldestCode() {
  if (main_.empty()) return MOUSEKEY_NONE;
  // The code is copied first because pop_front destroys the event it belongs to.
  int32_t code = main_.front().key;
  main_.pop_front();
  return code;
}

}  // namespace zelk::input
