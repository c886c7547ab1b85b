// The demo's player.
#include "input_demo.h"

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include "ZelkCore.h"

namespace {

char* F(const char* s) { return const_cast<char*>(s); }

constexpr int kStep = 4;  // pixels a frame while an arrow key is held

void Key(int dik, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wScan = static_cast<WORD>(dik & 0x7F);
  in.ki.dwFlags = KEYEVENTF_SCANCODE | (dik & 0x80 ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  SendInput(1, &in, sizeof in);
}

void Mouse(DWORD flags, int dx, int dy) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = dx;
  in.mi.dy = dy;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

}  // namespace

InputDemo::InputDemo(iDisplay* display, HWND window, iBitmapX* ship, bool scripted)
    : display_(display), window_(window), ship_(ship), scripted_(scripted), x_(40), y_(120) {
  // The keyboard reads only while the window is in the foreground.
  SetForegroundWindow(window_);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  g_pKeyboard = CreateKeyboard(instance, window_);
  g_pMouse = CreateMouse(instance, window_);
}

InputDemo::~InputDemo() {
  delete g_pMouse;
  delete g_pKeyboard;
  g_pMouse = nullptr;
  g_pKeyboard = nullptr;
}

// Right, then down with the arrow keys; up and left with small mouse moves
// (under the system's acceleration threshold, so one for one); then a left
// click at a spot of the window.
void InputDemo::Script(int frame) {
  if (frame == 20) Key(DIK_RIGHT, false);
  if (frame == 70) Key(DIK_RIGHT, true);
  if (frame == 80) Key(DIK_DOWN, false);
  if (frame == 110) Key(DIK_DOWN, true);
  if (frame >= 120 && frame < 160) Mouse(MOUSEEVENTF_MOVE, -3, -2);
  if (frame == 200) {
    POINT spot = {580, 430};
    ClientToScreen(window_, &spot);
    SetCursorPos(spot.x, spot.y);
  }
  if (frame == 202) Mouse(MOUSEEVENTF_LEFTDOWN, 0, 0);
  if (frame == 204) Mouse(MOUSEEVENTF_LEFTUP, 0, 0);
}

void InputDemo::Update(int frame) {
  if (scripted_) Script(frame);
  iKeyboard* keyboard = GetKeyboard();
  iMouse* mouse = GetMouse();
  keyboard->Update();
  mouse->Update();

  if (keyboard->IsKeyDown(DIK_LEFT)) x_ -= kStep;
  if (keyboard->IsKeyDown(DIK_RIGHT)) x_ += kStep;
  if (keyboard->IsKeyDown(DIK_UP)) y_ -= kStep;
  if (keyboard->IsKeyDown(DIK_DOWN)) y_ += kStep;
  // Wine's mouse gives the cursor's position as the motion of the first read
  // after it is acquired.
  if (frame > 0) {
    x_ += mouse->GetDeltaX();
    y_ += mouse->GetDeltaY();
  }
  if (BYTE key = keyboard->GetKey()) {
    InfoMessage(F("demo: key event 0x%02x at frame %d"), key, frame);
    if (key == DIK_ESCAPE) quit_ = true;
  }
  for (int code; (code = mouse->GetMouseKeyCode()) != MOUSEKEY_NONE;) {
    InfoMessage(F("demo: mouse event %d at frame %d"), code, frame);
    if (code == MOUSEKEY_LBUTTONDOWN) {
      POINT at = {mouse->GetX(), mouse->GetY()};
      ScreenToClient(window_, &at);
      clicks_.push_back(at);
      x_ = at.x - ship_->GetWidth() / 2;
      y_ = at.y - ship_->GetHeight() / 2;
    }
  }
  const int w = display_->GetWidth() - ship_->GetWidth(), h = display_->GetHeight() - ship_->GetHeight();
  x_ = x_ < 0 ? 0 : x_ > w ? w : x_;
  y_ = y_ < 0 ? 0 : y_ > h ? h : y_;
  if (frame % 4 == 0) {
    POINT centre = {x_ + ship_->GetWidth() / 2, y_ + ship_->GetHeight() / 2};
    if (path_.empty() || path_.back().x != centre.x || path_.back().y != centre.y) path_.push_back(centre);
  }
}

void InputDemo::Draw(iBitmapX* screen) {
  const DWORD trail = display_->RGBToColor(255, 255, 120);
  const DWORD ring = display_->RGBToColor(120, 255, 255);
  for (const POINT& p : path_) display_->FillRect(screen, p.x - 1, p.y - 1, p.x + 2, p.y + 2, trail);
  for (const POINT& c : clicks_) {
    display_->Circle(screen, c.x, c.y, 24, ring);
    display_->Circle(screen, c.x, c.y, 25, ring);
  }
  display_->BltMMX(x_, y_, ship_, screen, true);
}
