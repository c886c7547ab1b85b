// One DirectInput 8 device and the DirectInput object that made it: the
// set-up steps the keyboard and the mouse share, the reads, and the release.
#ifndef ZELK_INPUT_INPUT_DEVICE_H
#define ZELK_INPUT_INPUT_DEVICE_H

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <windows.h>
#include <dinput.h>

#include "input/input_port.h"

namespace zelk::input {

class CInputDevice {
 public:
  CInputDevice() = default;
  ~CInputDevice() { Release(); }
  CInputDevice(const CInputDevice&) = delete;
  CInputDevice& operator=(const CInputDevice&) = delete;

  // The set-up steps, each giving DirectInput's result. A step whose object
  // is missing (an earlier step failed) gives DIERR_NOTINITIALIZED.
  HRESULT CreateDirectInput(HINSTANCE instance);
  HRESULT CreateDevice(REFGUID device);
  HRESULT SetDataFormat(LPCDIDATAFORMAT format);
  HRESULT SetCooperativeLevel(HWND window, DWORD flags);
  HRESULT SetBufferSize(DWORD records);
  HRESULT Acquire();

  // Unacquires and releases the device, then the DirectInput object.
  void Release();

  bool HasDirectInput() const { return direct_input_ != nullptr; }
  IDirectInputDevice8A* Device() const { return device_; }

  HRESULT GetState(DWORD size, void* data);
  // GetDeviceData into `records`: *count (at most 64) in, the number read out.
  HRESULT GetRecords(DeviceRecord* records, uint32_t* count);

 private:
  IDirectInput8A* direct_input_ = nullptr;
  IDirectInputDevice8A* device_ = nullptr;
  DIDEVICEOBJECTDATA buffer_[kKeyboardBufferSize] = {};
};

}  // namespace zelk::input

#endif
