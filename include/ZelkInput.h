// Zelk input: the keyboard and the mouse on DirectInput 8, with buffered key
// and button events, and a message mode in which the game forwards its
// window's mouse-button messages to the mouse.
#ifndef ZELK_INPUT_H
#define ZELK_INPUT_H

#include "ZelkPlatform.h"

#if !defined(_WIN32)
typedef uint32_t UINT;
#endif

// The DirectInput device (from <dinput.h>) that GetDevice hands out.
struct IDirectInputDevice8A;

// ---- Keyboard ---------------------------------------------------------------

// Key events are DirectInput scan codes (DIK_ codes, 0 to 255) for a press and
// scan code + KEY_RELEASE_OFFSET for a release. GetKey gives the low byte, so
// the release of a code of 0x80 or more reads as that code - 0x80.
const int KEY_RELEASE_OFFSET = 128;

class ZELK_API iKeyboard {
 public:
  iKeyboard();
  iKeyboard(const iKeyboard&);
  virtual ~iKeyboard();
  iKeyboard& operator=(const iKeyboard&);  // copies nothing

  // Sets up the system keyboard for the window (foreground, non-exclusive,
  // 64 buffered events); each failing step is reported through Failed.
  // Always true.
  virtual bool Create(HINSTANCE instance, HWND window) = 0;
  // Once per frame: reads the key table and the buffered events, and makes
  // the oldest waiting event the current key.
  virtual void Update() = 0;
  // The current key event, 0 when there is none.
  virtual BYTE GetKey() = 0;
  // Overwrites the current key (0 consumes it).
  virtual void SetKey(BYTE key) = 0;
  // The key table's byte for a scan code (bit 7 set = down); 0 for a code
  // outside 0 to 255.
  virtual BYTE GetKeyValue(int code) = 0;
  // Records the last buffered read returned (64 before the first update).
  virtual int GetEventCount() = 0;
  virtual bool IsKeyDown(int code) = 0;
  virtual IDirectInputDevice8A* GetDevice() = 0;
};

// A new keyboard set up for the window, whatever its set-up reported.
ZELK_API iKeyboard* CreateKeyboard(HINSTANCE instance, HWND window);
// g_pKeyboard, which the game assigns.
ZELK_API iKeyboard* GetKeyboard();
extern ZELK_API iKeyboard* g_pKeyboard;

// ---- Mouse ------------------------------------------------------------------

// Mouse event codes (tagMouseKey::key). Code 1 is not used; the double
// clicks come only from forwarded messages.
enum {
  MOUSEKEY_NONE = 0,
  MOUSEKEY_LBUTTONDOWN = 2,
  MOUSEKEY_LBUTTONUP = 3,
  MOUSEKEY_RBUTTONDOWN = 4,
  MOUSEKEY_RBUTTONUP = 5,
  MOUSEKEY_LBUTTONDBLCLK = 6,
  MOUSEKEY_RBUTTONDBLCLK = 7,
  MOUSEKEY_MBUTTONDOWN = 8,
  MOUSEKEY_MBUTTONUP = 9,
  MOUSEKEY_MBUTTONDBLCLK = 10,
};

// A mouse event: the position passed with a forwarded message (0, 0 for
// DirectInput events) and its code.
struct ZELK_API tagMouseKey {
  int32_t x;
  int32_t y;
  int32_t key;
  tagMouseKey& operator=(const tagMouseKey& other);
};

class ZELK_API iMouse {
 public:
  iMouse();
  iMouse(const iMouse&);
  virtual ~iMouse();
  iMouse& operator=(const iMouse&);  // copies nothing

  // Sets up the system mouse for the window (background, non-exclusive, 16
  // buffered events); only a failed DirectInput start is reported (Failed).
  // Always true.
  virtual bool Create(HINSTANCE instance, HWND window) = 0;
  // Once per frame: the cursor position, the forwarded events (message
  // mode), then the motion, the button flags and the button events.
  virtual void Update() = 0;
  // The cursor in screen coordinates at the last update.
  virtual int GetX() = 0;
  virtual int GetY() = 0;
  virtual int GetCursorX() = 0;
  virtual int GetCursorY() = 0;
  // Relative motion and wheel of the last update.
  virtual long GetDeltaX() = 0;
  virtual long GetDeltaY() = 0;
  virtual long GetDeltaZ() = 0;
  // Button flags, 1 = down.
  virtual BYTE IsLeftButtonDown() = 0;
  virtual BYTE IsRightButtonDown() = 0;
  virtual BYTE IsMiddleButtonDown() = 0;
  // Sets the code of the oldest waiting event; nothing when there is none.
  virtual void SetMouseKey(int key) = 0;
  // Takes the oldest waiting event into *out; *out untouched when there is none.
  virtual void GetMouseKey(tagMouseKey* out) = 0;
  // Takes the oldest waiting event and gives its code; MOUSEKEY_NONE when
  // there is none.
  virtual int GetMouseKeyCode() = 0;
  // In message mode the buttons come from forwarded messages only.
  virtual bool IsMessageMode() = 0;
  virtual void SetMessageMode(bool on) = 0;
  virtual IDirectInputDevice8A* GetDevice() = 0;
  // A forwarded window message (turns message mode on); true for a mouse
  // button message, which becomes an event at the next update.
  virtual bool OnMouseMessage(UINT message) = 0;
  virtual bool OnMouseMessage(UINT message, int x, int y) = 0;
  // Appends an event to the waiting ones.
  virtual void AddMouseKey(int x, int y, int key) = 0;
};

// A new mouse set up for the window, whatever its set-up reported.
ZELK_API iMouse* CreateMouse(HINSTANCE instance, HWND window);
// g_pMouse, which the game assigns.
ZELK_API iMouse* GetMouse();
extern ZELK_API iMouse* g_pMouse;

#endif
