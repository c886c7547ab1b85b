/*
 * Wraps the DirectInput calls behind null checks, so a caller can run the set-up steps in sequence
 * even after one has failed. The order is CreateDirectInput, CreateDevice, format, cooperative
 * level and buffer size, then Acquire. Afterwards GetState gives the present state and GetRecords
 * the buffered changes, reduced to the two fields the input logic uses.
 */
#include "input/win/input_device.h"

namespace zelk::input {

// HRESULTs pass to the input logic as plain integers, so its own constants must equal
// DirectInput's.
static_assert(kDiOk == DI_OK && kDiBufferOverflow == DI_BUFFEROVERFLOW, "DirectInput results");
static_assert(kDiErrInputLost == DIERR_INPUTLOST && kDiErrNotAcquired == DIERR_NOTACQUIRED &&
                  kDiErrNotInitialized == DIERR_NOTINITIALIZED &&
                  kDiErrInvalidParam == DIERR_INVALIDPARAM,
              "DirectInput errors");
// The record ends in a pointer-sized field, so 20 bytes holds for a 32-bit build only.
static_assert(sizeof(DIDEVICEOBJECTDATA) == 20, "record size");
static_assert(sizeof(MouseDeviceState) == sizeof(DIMOUSESTATE2), "mouse state size");
static_assert(kKeyboardBufferSize >= kMouseBufferSize, "one record buffer serves both");

HRESULT CInputDevice::CreateDirectInput(HINSTANCE instance) {
  // Lets go of objects from an earlier set-up, so calling this again does not leak them.
  Release();
  void* object = nullptr;
  HRESULT hr = DirectInput8Create(instance, 0x0800, IID_IDirectInput8A, &object, nullptr);
  if (SUCCEEDED(hr)) direct_input_ = static_cast<IDirectInput8A*>(object);
  return hr;
}

HRESULT CInputDevice::CreateDevice(REFGUID device) {
  if (!direct_input_) return DIERR_NOTINITIALIZED;
  IDirectInputDevice8A* made = nullptr;
  HRESULT hr = direct_input_->CreateDevice(device, &made, nullptr);
  if (SUCCEEDED(hr)) device_ = made;
  return hr;
}

HRESULT CInputDevice::SetDataFormat(LPCDIDATAFORMAT format) {
  return device_ ? device_->SetDataFormat(format) : DIERR_NOTINITIALIZED;
}

HRESULT CInputDevice::SetCooperativeLevel(HWND window, DWORD flags) {
  return device_ ? device_->SetCooperativeLevel(window, flags) : DIERR_NOTINITIALIZED;
}

HRESULT CInputDevice::SetBufferSize(DWORD records) {
  if (!device_) return DIERR_NOTINITIALIZED;
  DIPROPDWORD property = {};
  property.diph.dwSize = sizeof(DIPROPDWORD);
  property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  property.diph.dwObj = 0;
  // DIPH_DEVICE with object 0 applies the property to the whole device, not to one key or axis.
  property.diph.dwHow = DIPH_DEVICE;
  property.dwData = records;
  return device_->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
}

HRESULT CInputDevice::Acquire() { return device_ ? device_->Acquire() : DIERR_NOTINITIALIZED; }

// Clearing each pointer makes a repeated call harmless, such as the destructor's after an explicit
// release.
void CInputDevice::Release() {
  if (device_) {
    device_->Unacquire();
    device_->Release();
    device_ = nullptr;
  }
  if (direct_input_) {
    direct_input_->Release();
    direct_input_ = nullptr;
  }
}

HRESULT CInputDevice::GetState(DWORD size, void* data) {
  return device_ ? device_->GetDeviceState(size, data) : DIERR_NOTINITIALIZED;
}

HRESULT CInputDevice::GetRecords(DeviceRecord* records, uint32_t* count) {
  // *count is left untouched here, so a caller must look at the result before using it.
  if (!device_) return DIERR_NOTINITIALIZED;
  // Bounded by the size of buffer_: a request for 100 records reads at most 64.
  const DWORD asked = *count < kKeyboardBufferSize ? *count : kKeyboardBufferSize;
  DWORD n = asked;
  HRESULT hr = device_->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), buffer_, &n, 0);
  // DirectInput leaves the count as it was when the read fails.
  *count = n;
  const uint32_t filled = n < asked ? n : asked;
  if (SUCCEEDED(hr)) {
    // Also runs for a buffer overflow, which is a success code; the timestamp and sequence number
    // are dropped.
    for (uint32_t i = 0; i < filled; ++i) records[i] = DeviceRecord{buffer_[i].dwOfs, buffer_[i].dwData};
  }
  return hr;
}

}  // namespace zelk::input
