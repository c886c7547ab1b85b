// iKeyboard on the DirectInput 8 system keyboard.
#ifndef ZELK_INPUT_KEYBOARD_H
#define ZELK_INPUT_KEYBOARD_H

#include "ZelkInput.h"
#include "input/win/input_device.h"
#include "input/keyboard_state.h"

// Serves both sides of the keyboard: callers use the iKeyboard methods, while the state object
// reads the device through the KeyboardPort methods. The port base is private, so outside code
// cannot convert to it.
class CKeyboard : public iKeyboard, private zelk::input::KeyboardPort {
 public:
  CKeyboard() = default;
  ~CKeyboard() override;

  bool Create(HINSTANCE instance, HWND window) override;
  void Update() override;
  BYTE GetKey() override;
  void SetKey(BYTE key) override;
  BYTE GetKeyValue(int code) override;
  int GetEventCount() override;
  bool IsKeyDown(int code) override;
  IDirectInputDevice8A* GetDevice() override;

 private:
  // KeyboardPort, over the device.
  bool HasDevice() override;
  int32_t Acquire() override;
  int32_t ReadRecords(zelk::input::DeviceRecord* records, uint32_t* count) override;
  void LogError(const char* text) override;
  int32_t ReadState(uint8_t table[256]) override;

  // Owns the DirectInput objects, so a pointer from GetDevice must not be used after the keyboard
  // is destroyed.
  zelk::input::CInputDevice device_;
  zelk::input::KeyboardState state_;
};

#endif
