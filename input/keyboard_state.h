// The keyboard's key table and event queue, and the read of one update,
// over a KeyboardPort. Pure: the host build tests it.
#ifndef ZELK_INPUT_KEYBOARD_STATE_H
#define ZELK_INPUT_KEYBOARD_STATE_H

#include <stdint.h>

#include <deque>

#include "input/input_port.h"

namespace zelk::input {

// Press: the scan code; release: scan code + 128.
int32_t KeyEventCode(const DeviceRecord& record);

class KeyboardState {
 public:
  // One update: the key table, then the buffered records, then one event
  // taken as the current key.
  void Read(KeyboardPort& port);

  uint8_t CurrentKey() const { return current_key_; }
  void SetCurrentKey(uint8_t key) { current_key_ = key; }
  // 0 for a code outside 0 to 255.
  uint8_t KeyValue(int code) const;
  bool IsKeyDown(int code) const { return (KeyValue(code) & 0x80) != 0; }
  int32_t EventCount() const { return event_count_; }
  // Events not yet taken, oldest first.
  const std::deque<int32_t>& Queue() const { return queue_; }

 private:
  // The state read and its re-acquisitions; false when the update stops there.
  bool ReadKeyTable(KeyboardPort& port);
  void ClearKeyTable();

  uint8_t key_table_[256] = {};
  int32_t event_count_ = static_cast<int32_t>(kKeyboardBufferSize);
  std::deque<int32_t> queue_;
  uint8_t current_key_ = 0;
  DeviceRecord records_[kKeyboardBufferSize] = {};
};

}  // namespace zelk::input

#endif
