// The demo's player: a ship that the arrow keys and the mouse move, with the
// library's keyboard and mouse. Its left clicks put the ship at the cursor.
// Unless the game is played by hand, a short script injects the input
// (SendInput), so the screenshot shows the path the input drew.
#ifndef ZELK_DEMO_INPUT_DEMO_H
#define ZELK_DEMO_INPUT_DEMO_H

#include <windows.h>

#include <vector>

#include "ZelkGraphics.h"
#include "ZelkInput.h"

class InputDemo {
 public:
  InputDemo(iDisplay* display, HWND window, iBitmapX* ship, bool scripted);
  ~InputDemo();
  InputDemo(const InputDemo&) = delete;
  InputDemo& operator=(const InputDemo&) = delete;

  // Frame `frame`: the script's input for it, the devices' update, the move.
  void Update(int frame);
  // The path so far, the clicks and the ship.
  void Draw(iBitmapX* screen);
  // Escape was pressed.
  bool Quit() const { return quit_; }

 private:
  void Script(int frame);

  iDisplay* display_;
  HWND window_;
  iBitmapX* ship_;
  bool scripted_;
  int x_, y_;
  std::vector<POINT> path_;
  std::vector<POINT> clicks_;
  bool quit_ = false;
};

#endif
