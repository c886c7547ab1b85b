/*
 * Joins the platform-free mouse logic to a DirectInput 8 mouse and the Windows cursor. Events
 * reach state_ from two sides: Update passes the object itself as the port to read from, while
 * OnMouseMessage forwards window messages, whose button events wait for the next Update. The
 * getters answer from state_ without reading the device.
 */
#include "input/win/mouse.h"

#include "ZelkCore.h"
#include "core/library_text.h"

using zelk::Text;

iMouse* g_pMouse = nullptr;

iMouse::iMouse() {}
iMouse::iMouse(const iMouse&) {}
iMouse::~iMouse() {}
iMouse& iMouse::operator=(const iMouse&) { return *this; }

iMouse* CreateMouse(HINSTANCE instance, HWND window) {
  CMouse* mouse = new CMouse();
  mouse->Create(instance, window);
  return mouse;
}

iMouse* GetMouse() { return g_pMouse; }

namespace {

using namespace zelk::input;
// The pure logic keeps its own copies of these values so that it builds without Windows; a
// mismatch stops the build here.
static_assert(kWmMouseMove == WM_MOUSEMOVE && kWmLButtonDown == WM_LBUTTONDOWN &&
                  kWmLButtonUp == WM_LBUTTONUP && kWmLButtonDblClk == WM_LBUTTONDBLCLK &&
                  kWmRButtonDown == WM_RBUTTONDOWN && kWmRButtonUp == WM_RBUTTONUP &&
                  kWmRButtonDblClk == WM_RBUTTONDBLCLK && kWmMButtonDown == WM_MBUTTONDOWN &&
                  kWmMButtonUp == WM_MBUTTONUP && kWmMButtonDblClk == WM_MBUTTONDBLCLK,
              "window messages");
// The three 4-byte axes of DIMOUSESTATE2 fill bytes 0 to 11, so button 0 sits at 12.
static_assert(kMouseButton0Offset == DIMOFS_BUTTON0 && kMouseButton1Offset == DIMOFS_BUTTON1 &&
                  kMouseButton2Offset == DIMOFS_BUTTON2,
              "button offsets");
}  // namespace

CMouse::~CMouse() = default;

bool CMouse::Create(HINSTANCE instance, HWND window) {
  if (FAILED(device_.CreateDirectInput(instance))) {
    Failed(Text("DirectInput Mouse Initialize Error!"));
    return true;
  }
  // The further steps are not checked; each does nothing once a step made no
  // device.
  device_.CreateDevice(GUID_SysMouse);
  device_.SetDataFormat(&c_dfDIMouse2);
  // Background access keeps the mouse readable while another window is in front, unlike the
  // keyboard's foreground access.
  device_.SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  device_.SetBufferSize(kMouseBufferSize);
  device_.Acquire();
  return true;
}

void CMouse::Update() { state_.Update(*this); }
int CMouse::GetX() { return state_.CursorX(); }
int CMouse::GetY() { return state_.CursorY(); }
int CMouse::GetCursorX() { return state_.CursorX(); }
int CMouse::GetCursorY() { return state_.CursorY(); }
// c_dfDIMouse2 reports relative axes: the deltas are movement between device reads, not positions.
long CMouse::GetDeltaX() { return state_.DeviceState().lX; }
long CMouse::GetDeltaY() { return state_.DeviceState().lY; }
long CMouse::GetDeltaZ() { return state_.DeviceState().lZ; }
BYTE CMouse::IsLeftButtonDown() { return state_.Left(); }
BYTE CMouse::IsRightButtonDown() { return state_.Right(); }
BYTE CMouse::IsMiddleButtonDown() { return state_.Middle(); }
void CMouse::SetMouseKey(int key) { state_.SetOldestCode(key); }
void CMouse::GetMouseKey(tagMouseKey* out) {
  // With a null out no event is taken. With an empty queue *out stays as it was, so the caller
  // should set it beforehand.
  if (out) state_.TakeOldest(out);
}
int CMouse::GetMouseKeyCode() { return state_.TakeOldestCode(); }
bool CMouse::IsMessageMode() { return state_.MessageMode(); }
void CMouse::SetMessageMode(bool on) { state_.SetMessageMode(on); }
IDirectInputDevice8A* CMouse::GetDevice() { return device_.Device(); }
bool CMouse::OnMouseMessage(UINT message) { return state_.OnMessage(message, 0, 0); }
bool CMouse::OnMouseMessage(UINT message, int x, int y) { return state_.OnMessage(message, x, y); }
// Goes straight into the main queue and leaves message mode alone, whereas a forwarded button
// message waits for an update and switches the mode on.
void CMouse::AddMouseKey(int x, int y, int key) { state_.AddEvent(x, y, key); }

bool CMouse::HasDevice() { return device_.Device() != nullptr; }
int32_t CMouse::Acquire() { return device_.Acquire(); }
int32_t CMouse::ReadRecords(DeviceRecord* records, uint32_t* count) {
  return device_.GetRecords(records, count);
}
void CMouse::LogError(const char* text) { ErrorMessage(Text("%s"), text); }
int32_t CMouse::ReadState(MouseDeviceState* state) {
  // DIMOUSESTATE2 is 3 x 4 + 8 = 20 bytes, exactly the size of MouseDeviceState, so the read fits
  // the caller's record.
  return device_.GetState(sizeof(DIMOUSESTATE2), state);
}
bool CMouse::CursorPos(int32_t* x, int32_t* y) {
  POINT point;
  // On failure x and y are left unwritten.
  if (!GetCursorPos(&point)) return false;
  *x = point.x;
  *y = point.y;
  return true;
}
