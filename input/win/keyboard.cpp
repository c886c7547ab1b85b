/*
 * Joins the platform-free key logic to a real DirectInput 8 keyboard. Create sets up device_; each
 * Update then passes the object itself to state_ as its port, and the read reaches the device
 * through the forwarding methods at the end. The key getters answer from state_ alone, without
 * reading the device.
 */
#include "input/win/keyboard.h"

#include "ZelkCore.h"
#include "core/library_text.h"

using zelk::Text;

iKeyboard* g_pKeyboard = nullptr;

iKeyboard::iKeyboard() {}
iKeyboard::iKeyboard(const iKeyboard&) {}
iKeyboard::~iKeyboard() {}
iKeyboard& iKeyboard::operator=(const iKeyboard&) { return *this; }

iKeyboard* CreateKeyboard(HINSTANCE instance, HWND window) {
  CKeyboard* keyboard = new CKeyboard();
  // Create returns true on every path, so its result says nothing about the device. The caller has
  // to store the pointer: g_pKeyboard is not set here.
  keyboard->Create(instance, window);
  return keyboard;
}

iKeyboard* GetKeyboard() { return g_pKeyboard; }

CKeyboard::~CKeyboard() = default;

bool CKeyboard::Create(HINSTANCE instance, HWND window) {
  // Each failing step is reported and set-up goes on with the next one,
  // except that nothing can follow a step that made no object.
  if (FAILED(device_.CreateDirectInput(instance))) {
    Failed(Text("DirectInput 8 KeyBoard Initialize Error!"));
    return true;
  }
  if (FAILED(device_.CreateDevice(GUID_SysKeyboard))) {
    Failed(Text("DirectInput 8 KeyBoard Initialize Error! - CreateDevice - "));
    return true;
  }
  // DirectInput refuses to change these settings on an acquired device, so all three steps come
  // before Acquire.
  if (FAILED(device_.SetDataFormat(&c_dfDIKeyboard)))
    Failed(Text("DirectInput 8 KeyBoard Initialize Error! - SetDataFormat - "));
  // Foreground access is lost whenever the window leaves the foreground, so the device must be
  // acquired again afterwards.
  if (FAILED(device_.SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)))
    Failed(Text("DirectInput 8 KeyBoard Initialize Error! - SetCooperativeLevel - "));
  if (FAILED(device_.SetBufferSize(zelk::input::kKeyboardBufferSize)))
    Failed(Text("DirectInput 8 KeyBoard Initialize Error! - SetProperty - "));
  device_.Acquire();
  return true;
}

void CKeyboard::Update() { state_.Read(*this); }
BYTE CKeyboard::GetKey() { return state_.CurrentKey(); }
void CKeyboard::SetKey(BYTE key) { state_.SetCurrentKey(key); }
BYTE CKeyboard::GetKeyValue(int code) { return state_.KeyValue(code); }
int CKeyboard::GetEventCount() { return state_.EventCount(); }
bool CKeyboard::IsKeyDown(int code) { return state_.IsKeyDown(code); }
IDirectInputDevice8A* CKeyboard::GetDevice() { return device_.Device(); }

bool CKeyboard::HasDevice() { return device_.Device() != nullptr; }
int32_t CKeyboard::Acquire() { return device_.Acquire(); }
int32_t CKeyboard::ReadRecords(zelk::input::DeviceRecord* records, uint32_t* count) {
  return device_.GetRecords(records, count);
}
void CKeyboard::LogError(const char* text) { ErrorMessage(Text("%s"), text); }
// The size must match the state of c_dfDIKeyboard: one byte for each of 256 keys.
int32_t CKeyboard::ReadState(uint8_t table[256]) { return device_.GetState(256, table); }
