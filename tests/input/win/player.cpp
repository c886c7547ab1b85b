// Drives a real window with injected keyboard and mouse input and confirms each event from the
// messages that window gets. Key, Move, Wheel and Button build an INPUT and a predicate;
// SendAndWait empties seen_, injects, then pumps the queue until Proc has recorded a message the
// predicate accepts. Pumping must happen on the thread that made the window, since its messages
// are dispatched there. The free functions at the end deal with the debug log, the fatal-error
// boxes and a device's buffer.
#define DIRECTINPUT_VERSION 0x0800
#include "tests/input/win/player.h"

#include <dinput.h>

#include <gtest/gtest.h>
#include <windowsx.h>

#include "ZelkCore.h"
#include "tests/support/win/test_support.h"

namespace zelk::test {

namespace {
const char kClass[] = "ZelkInputTestWindow";
PlayerWindow* g_player = nullptr;
}  // namespace

LRESULT CALLBACK PlayerWindow::Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
  PlayerWindow* self = g_player;
  // During CreateWindowExA the handle members are not yet assigned, so creation messages fail this
  // test and go straight to DefWindowProcA.
  if (self && (window == self->window_ || window == self->other_)) {
    bool key =
        message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
    bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
    if (key || mouse) self->seen_.push_back({message, w, l});
    // WM_MOUSEWHEEL carries screen coordinates, not client ones; for window_ the two agree because
    // it is a borderless popup at 0,0.
    if (mouse && self->onMouseMessage) self->onMouseMessage(message, GET_X_LPARAM(l), GET_Y_LPARAM(l));
    if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) return 0;  // no menu mode
  }
  return DefWindowProcA(window, message, w, l);
}

PlayerWindow::PlayerWindow() {
  g_player = this;
  WNDCLASSA wc = {};
  // Without this style a quick second press would arrive as a plain button-down and no
  // double-click message would be made.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = Proc;
  wc.hInstance = Instance();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
  window_ = CreateWindowExA(0, kClass, "player", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, Instance(),
                            nullptr);
  // Shown without activation, Wine leaves the window to itself rather than to
  // a window manager (there is none), so it is also hidden and destroyed
  // without a wait; it can still take the focus.
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  // Moves arrive one for one, so the devices' motion is the injected one.
  SystemParametersInfoA(SPI_GETMOUSE, 0, oldMouse_, 0);
  int none[3] = {0, 0, 0};
  // The last argument 0 keeps the change out of the user profile; the destructor puts the saved
  // values back.
  SystemParametersInfoA(SPI_SETMOUSE, 0, none, 0);
  TakeFocus();
  PlaceCursor(160, 120);
}

PlayerWindow::~PlayerWindow() {
  // Injected key releases go to the focused window, so with the focus elsewhere each KeyUp below
  // could wait out its bound.
  TakeFocus();
  for (int dik = 0; dik < 256; ++dik)
    if (keysDown_[dik]) KeyUp(dik);
  for (int button = 0; button < 3; ++button)
    if (buttonsDown_[button]) Button(button, false);
  SystemParametersInfoA(SPI_SETMOUSE, 0, oldMouse_, 0);
  if (other_) DestroyWindow(other_);
  DestroyWindow(window_);
  // Runs while g_player is still set, so Proc can handle leftovers before the object goes.
  Pump();
  g_player = nullptr;
}

void PlayerWindow::Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool PlayerWindow::PumpUntil(const std::function<bool()>& done, DWORD boundMs) {
  DWORD start = GetTickCount();
  for (;;) {
    Pump();
    if (done()) return true;
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    // As done() is tested first, it runs at least once even with a bound of 0.
    if (GetTickCount() - start > boundMs) return false;
    // Sleeps until new input comes, but 10 ms at most, because done() may depend on state that
    // changes without a message.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool PlayerWindow::TakeFocus() {
  SetForegroundWindow(window_);
  SetFocus(window_);
  return PumpUntil([this] { return GetForegroundWindow() == window_ && GetFocus() == window_; });
}

bool PlayerWindow::GiveFocusAway() {
  if (!other_) {
    other_ = CreateWindowExA(0, kClass, "elsewhere", WS_POPUP, 400, 0, 200, 200, nullptr, nullptr,
                             Instance(), nullptr);
    ShowWindow(other_, SW_SHOWNOACTIVATE);
  }
  SetForegroundWindow(other_);
  SetFocus(other_);
  return PumpUntil([this] { return GetForegroundWindow() == other_; });
}

bool PlayerWindow::SendAndWait(const INPUT& input,
                               const std::function<bool(UINT, WPARAM, LPARAM)>& arrived) {
  // Older messages are drained into seen_ and then dropped, so an earlier identical event cannot
  // satisfy the predicate.
  Pump();
  seen_.clear();
  INPUT copy = input;
  if (SendInput(1, &copy, sizeof copy) != 1) return false;
  return PumpUntil([&] {
    for (const Seen& m : seen_)
      if (arrived(m.message, m.wParam, m.lParam)) return true;
    return false;
  });
}

namespace {
INPUT KeyInput(int dik, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  // The low seven bits are the scan code and bit 7 becomes the extended flag: 0xC8 gives scan code
  // 0x48 plus KEYEVENTF_EXTENDEDKEY.
  in.ki.wScan = static_cast<WORD>(dik & 0x7F);
  in.ki.dwFlags = KEYEVENTF_SCANCODE | (dik & 0x80 ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return in;
}
// Builds the lParam bits of a key message: scan code from bit 16, extended flag in bit 24, release
// in bit 31. Releasing 0xC8 gives 0x81480000. Key masks the received value with 0x81FF0000, which
// leaves out the repeat count and previous state.
LPARAM KeyBits(int dik, bool up) {
  return static_cast<LPARAM>(((dik & 0x7F) << 16) | (dik & 0x80 ? 1 << 24 : 0) | (up ? 0x80000000u : 0));
}
INPUT MouseInput(DWORD flags, int dx, int dy, DWORD data) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = dx;
  in.mi.dy = dy;
  in.mi.mouseData = data;
  in.mi.dwFlags = flags;
  return in;
}
}  // namespace

bool PlayerWindow::Key(int dik, bool up) {
  // Told apart by scan code, extended flag and transition.
  LPARAM bits = KeyBits(dik, up);
  // Noted before sending, so the destructor still releases the key if the wait fails.
  keysDown_[dik & 0xFF] = !up;
  return SendAndWait(KeyInput(dik, up), [&](UINT message, WPARAM, LPARAM l) {
    return message == (up ? WM_KEYUP : WM_KEYDOWN) &&
           (static_cast<DWORD>(l) & 0x81FF0000u) == static_cast<DWORD>(bits);
  });
}

bool PlayerWindow::Move(int dx, int dy) {
  POINT to;
  GetCursorPos(&to);
  // The target is worked out before injecting: from 160,120 a move of 10,-5 waits for 170,115.
  // This holds only while pixels map one for one.
  to.x += dx;
  to.y += dy;
  ScreenToClient(window_, &to);
  // An earlier move may still be coming: wait for the one to the new place.
  return SendAndWait(MouseInput(MOUSEEVENTF_MOVE, dx, dy, 0), [&](UINT message, WPARAM, LPARAM l) {
    return message == WM_MOUSEMOVE && GET_X_LPARAM(l) == to.x && GET_Y_LPARAM(l) == to.y;
  });
}

bool PlayerWindow::Wheel(int delta) {
  return SendAndWait(MouseInput(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta)),
                     [&](UINT message, WPARAM w, LPARAM) {
                       // The macro reads the high word as a signed short, so -120 survives the
                       // DWORD cast, and delta must fit in 16 bits.
                       return message == WM_MOUSEWHEEL && GET_WHEEL_DELTA_WPARAM(w) == delta;
                     });
}

bool PlayerWindow::Button(int button, bool down) {
  static const DWORD kFlags[3][2] = {{MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN},
                                     {MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_RIGHTDOWN},
                                     {MOUSEEVENTF_MIDDLEUP, MOUSEEVENTF_MIDDLEDOWN}};
  static const UINT kMessages[3][2] = {
      {WM_LBUTTONUP, WM_LBUTTONDOWN}, {WM_RBUTTONUP, WM_RBUTTONDOWN}, {WM_MBUTTONUP, WM_MBUTTONDOWN}};
  // The bool is the column index, 0 for up and 1 for down; button is not range-checked and must be
  // 0 to 2.
  UINT expect = kMessages[button][down];
  buttonsDown_[button] = down;
  // A quick second press arrives as the button's double click (down + 2).
  return SendAndWait(MouseInput(kFlags[button][down], 0, 0, 0), [&](UINT message, WPARAM, LPARAM) {
    return message == expect || (down && message == expect + 2);
  });
}

bool PlayerWindow::PlaceCursor(int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window_, &p);
  if (!SetCursorPos(p.x, p.y)) return false;
  // Waits for the cursor position, not for a message, so the resulting WM_MOUSEMOVE may still
  // arrive later.
  return PumpUntil([&] {
    POINT now;
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
  });
}

std::string ClosedDebugLog() {
  ReleaseDebugMessageOutput();
  return ReadFileBytes("Debug.htm");
}

std::string ErrorLine(const std::string& text) {
  return "\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: " + text + "<br>";  // 错误信息: …
}

std::string FatalText(const std::string& message) {
  // 失败: %s\n按 OK 停止程序执行, Cancel 继续。
  return "\xca\xa7\xb0\xdc: " + message +
         "\n\xb0\xb4 OK \xcd\xa3\xd6\xb9\xb3\xcc\xd0\xf2\xd6\xb4\xd0\xd0, Cancel \xbc\xcc\xd0\xf8\xa1\xa3";
}

std::vector<std::string> CancelFatalBoxes(const std::function<void()>& action, int most, DWORD boundMs) {
  // "Zelk Game Engine <致命错误>"
  BoxAnswerer answer("Zelk Game Engine <\xd6\xc2\xc3\xfc\xb4\xed\xce\xf3>", IDCANCEL, most, boundMs);
  // The answerer must already exist here, because a modal box holds this call up until it is
  // answered.
  action();
  std::vector<std::string> texts;
  for (const BoxSeen& box : answer.Wait()) {
    // The mask has one bit per button ID: IDOK 1 and IDCANCEL 2 give 6, so an extra button fails
    // too.
    EXPECT_EQ((1u << IDOK) | (1u << IDCANCEL), box.buttons);
    texts.push_back(box.text);
  }
  return texts;
}

void SettleBuffer(IDirectInputDevice8A* device) {
  if (!device) return;
  DWORD last = ~0u;
  int stable = 0;
  for (DWORD start = GetTickCount(); GetTickCount() - start < 1000 && stable < 3;) {
    DWORD count = INFINITE;
    // A null buffer with DIGDD_PEEK only counts the events and leaves them for the code under
    // test.
    if (FAILED(device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &count, DIGDD_PEEK))) return;
    // Counts of 2, 3, 3, 3, 3 give 0, 0, 1, 2, 3: four equal readings in a row end the loop.
    stable = count == last ? stable + 1 : 0;
    last = count;
    Sleep(5);
  }
}

}  // namespace zelk::test
