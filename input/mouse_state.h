// The mouse's position, motion, button flags and event queues, the update
// and the forwarded window messages, over a MousePort. Pure: the host build
// tests it.
#ifndef ZELK_INPUT_MOUSE_STATE_H
#define ZELK_INPUT_MOUSE_STATE_H

#include <stdint.h>

#include <deque>

#include "ZelkInput.h"
#include "input/input_port.h"

namespace zelk::input {

// Window messages the mouse understands (the glue checks they match).
constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uint32_t kWmLButtonDblClk = 0x0203;
constexpr uint32_t kWmRButtonDown = 0x0204;
constexpr uint32_t kWmRButtonUp = 0x0205;
constexpr uint32_t kWmRButtonDblClk = 0x0206;
constexpr uint32_t kWmMButtonDown = 0x0207;
constexpr uint32_t kWmMButtonUp = 0x0208;
constexpr uint32_t kWmMButtonDblClk = 0x0209;

// Offsets of buttons 0 to 2 in the mouse's data format.
constexpr uint32_t kMouseButton0Offset = 12;
constexpr uint32_t kMouseButton1Offset = 13;
constexpr uint32_t kMouseButton2Offset = 14;

// The event code of a buffered button record; MOUSEKEY_NONE for the axes and
// buttons 3 to 7.
int32_t MouseRecordCode(const DeviceRecord& record);

class MouseState {
 public:
  // One update: the cursor, the forwarded events (message mode), the device.
  void Update(MousePort& port);
  // A forwarded message: message mode on; true for a button message, which
  // waits for the next update.
  bool OnMessage(uint32_t message, int32_t x, int32_t y);

  void AddEvent(int32_t x, int32_t y, int32_t key) { main_.push_back(tagMouseKey{x, y, key}); }
  void SetOldestCode(int32_t key);
  // False when there is no event; *out untouched then.
  bool TakeOldest(tagMouseKey* out);
  int32_t TakeOldestCode();

  bool MessageMode() const { return message_mode_; }
  void SetMessageMode(bool on) { message_mode_ = on; }
  int32_t CursorX() const { return cursor_x_; }
  int32_t CursorY() const { return cursor_y_; }
  const MouseDeviceState& DeviceState() const { return state_; }
  uint8_t Left() const { return left_; }
  uint8_t Right() const { return right_; }
  uint8_t Middle() const { return middle_; }
  const std::deque<tagMouseKey>& Events() const { return main_; }
  const std::deque<tagMouseKey>& Pending() const { return pending_; }

 private:
  void ReadDevice(MousePort& port);

  bool message_mode_ = false;
  uint8_t left_ = 0;
  uint8_t right_ = 0;
  uint8_t middle_ = 0;
  MouseDeviceState state_ = {};
  int32_t cursor_x_ = 0;
  int32_t cursor_y_ = 0;
  uint32_t record_count_ = 0;
  DeviceRecord records_[kMouseBufferSize] = {};
  std::deque<tagMouseKey> main_;
  std::deque<tagMouseKey> pending_;
};

}  // namespace zelk::input

#endif
