// iMouse on the DirectInput 8 system mouse, with forwarded window messages.
#ifndef ZELK_INPUT_MOUSE_H
#define ZELK_INPUT_MOUSE_H

#include "ZelkInput.h"
#include "input/win/input_device.h"
#include "input/mouse_state.h"

// Serves both sides of the mouse: callers use the iMouse methods, while the state object reads the
// device and cursor through the MousePort methods. The port base is private, so the conversion
// Update relies on works only inside the class.
class CMouse : public iMouse, private zelk::input::MousePort {
 public:
  CMouse() = default;
  ~CMouse() override;

  bool Create(HINSTANCE instance, HWND window) override;
  void Update() override;
  int GetX() override;
  int GetY() override;
  int GetCursorX() override;
  int GetCursorY() override;
  long GetDeltaX() override;
  long GetDeltaY() override;
  long GetDeltaZ() override;
  BYTE IsLeftButtonDown() override;
  BYTE IsRightButtonDown() override;
  BYTE IsMiddleButtonDown() override;
  void SetMouseKey(int key) override;
  void GetMouseKey(tagMouseKey* out) override;
  int GetMouseKeyCode() override;
  bool IsMessageMode() override;
  void SetMessageMode(bool on) override;
  IDirectInputDevice8A* GetDevice() override;
  // Either overload turns message mode on, after which DirectInput records no longer produce
  // events.
  bool OnMouseMessage(UINT message) override;
  bool OnMouseMessage(UINT message, int x, int y) override;
  void AddMouseKey(int x, int y, int key) override;

 private:
  // MousePort, over the device and the cursor.
  bool HasDevice() override;
  int32_t Acquire() override;
  int32_t ReadRecords(zelk::input::DeviceRecord* records, uint32_t* count) override;
  void LogError(const char* text) override;
  int32_t ReadState(zelk::input::MouseDeviceState* state) override;
  bool CursorPos(int32_t* x, int32_t* y) override;

  // Its destructor unacquires and releases the device, so a pointer from GetDevice is valid only
  // while this object lives.
  zelk::input::CInputDevice device_;
  zelk::input::MouseState state_;
};

#endif
