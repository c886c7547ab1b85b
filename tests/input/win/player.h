// A game window for the input tests and a player at its keyboard and mouse:
// input is injected with SendInput, and each injection waits (bounded) until
// the window has received the message it makes. DirectInput's hooks see an
// event before its message is queued, so once the message is in, the devices
// have the event.
#ifndef ZELK_TESTS_INPUT_PLAYER_H
#define ZELK_TESTS_INPUT_PLAYER_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct IDirectInputDevice8A;

namespace zelk::test {

// Waits, within a bound, until the device's buffer stops growing: under load
// Wine's DirectInput may take an event in on its own thread a moment after
// the window has its message. Returns at once for a device that cannot peek.
void SettleBuffer(IDirectInputDevice8A* device);

class PlayerWindow {
 public:
  // A 320 x 240 popup at the screen's origin, shown, in the foreground, with
  // the cursor at its centre and the system's mouse acceleration off. One at
  // a time.
  PlayerWindow();
  ~PlayerWindow();
  PlayerWindow(const PlayerWindow&) = delete;
  PlayerWindow& operator=(const PlayerWindow&) = delete;

  HWND Window() const { return window_; }
  HINSTANCE Instance() const { return GetModuleHandleA(nullptr); }

  // Makes the window foreground again (after a message box or another
  // window); false when it does not become so within a bound.
  bool TakeFocus();
  // A second window in the foreground, so this one is in the background.
  bool GiveFocusAway();

  // Keys by DirectInput scan code; codes 0x80 and above are extended keys.
  bool KeyDown(int dik) { return Key(dik, false); }
  bool KeyUp(int dik) { return Key(dik, true); }
  bool Tap(int dik) { return KeyDown(dik) && KeyUp(dik); }

  // Relative motion in pixels; the cursor must stay inside the window.
  bool Move(int dx, int dy);
  bool Wheel(int delta);
  // Button 0 left, 1 right, 2 middle.
  bool Button(int button, bool down);
  bool Click(int button) { return Button(button, true) && Button(button, false); }
  // Puts the cursor at a client position of the window.
  bool PlaceCursor(int x, int y);

  // Every mouse message the window receives goes here too (message mode).
  std::function<void(UINT message, int x, int y)> onMouseMessage;

  // Handles what is waiting in the thread's queue.
  void Pump();
  // Runs the queue until `done` or the bound; false on the bound.
  bool PumpUntil(const std::function<bool()>& done, DWORD boundMs = 3000);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l);
  bool Key(int dik, bool up);
  // Sends one input and runs the queue until a message it makes arrives.
  bool SendAndWait(const INPUT& input, const std::function<bool(UINT, WPARAM, LPARAM)>& arrived);

  HWND window_ = nullptr;
  // What the player still holds; released when the window goes.
  bool keysDown_[256] = {};
  bool buttonsDown_[3] = {};
  HWND other_ = nullptr;
  int oldMouse_[3] = {};
  // The input messages the windows received since the last injection.
  struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Seen> seen_;
};

// Closes the debug log of the current directory and gives its bytes.
std::string ClosedDebugLog();
// An error line of the debug log as the file holds it.
std::string ErrorLine(const std::string& text);

// The text of the fatal-error box that Failed shows for a message.
std::string FatalText(const std::string& message);
// Runs `action`, answering the fatal-error boxes it shows with Cancel; the
// texts of those boxes (at most `most`; waits `boundMs` for each).
std::vector<std::string> CancelFatalBoxes(const std::function<void()>& action, int most = 3,
                                          DWORD boundMs = 2000);

}  // namespace zelk::test

#endif
