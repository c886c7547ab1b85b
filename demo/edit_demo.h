// The demo's text-entry box at the bottom right of the window and a surface bitmap
// on the back buffer. Unless the game is played by hand, a short script
// types a line into the box with injected keys and sends it with Enter; the
// game logs the line it received and draws it with GDI text into the screen
// bitmap.
#ifndef ZELK_DEMO_EDIT_DEMO_H
#define ZELK_DEMO_EDIT_DEMO_H

#include <windows.h>

#include <string>

#include "ZelkCore.h"
#include "ZelkGraphics.h"

class EditDemo {
 public:
  EditDemo(iDisplay* display, HWND window, iFilePackage* package, bool scripted);
  ~EditDemo();
  EditDemo(const EditDemo&) = delete;
  EditDemo& operator=(const EditDemo&) = delete;

  // Frame `frame`: the script's keys for it.
  void Update(int frame);
  // The game window received WM_EDITRETURN from the box.
  void OnReturn(int frame);
  // The received line, into the screen bitmap.
  void DrawText(iBitmapX* screen);
  // The last frame drew the box in the on half of its caret's blink.
  bool CaretWasOn() const { return caretOn_; }
  // Onto the back buffer, between UpdateScreen and Present: the badge and the box.
  void DrawOnBack();

 private:
  iDisplay* display_;
  bool scripted_;
  HFONT font_ = nullptr;
  iCustomEdit* box_ = nullptr;
  iBitmapX* badge_ = nullptr;  // a surface bitmap, owned by the display
  std::string received_;
  bool caretOn_ = false;
};

#endif
