// The demo's file scene: an animation saved as an engine package and loaded
// back, a 256-colour image shown with its own palette and with a palette
// file's, and a frame of the screen written as a BMP and a JPEG.
#ifndef ZELK_DEMO_FILES_DEMO_H
#define ZELK_DEMO_FILES_DEMO_H

#include "ZelkCore.h"
#include "ZelkGraphics.h"

class FilesDemo {
 public:
  // Makes the animation (the ship scaled in four steps), saves it as
  // "ship.pak" in the current directory and loads it back; loads the image
  // and the palette from the package. The log lists what was saved and read.
  FilesDemo(iDisplay* display, iFilePackage* package, iBitmapX* ship);
  ~FilesDemo();
  FilesDemo(const FilesDemo&) = delete;
  FilesDemo& operator=(const FilesDemo&) = delete;

  // The animation read back (one step every 8 frames) and the two images.
  void Draw(iBitmapX* screen, int frame);
  // Writes `screen` as "<name>.bmp" and "<name>.jpg" and reads both back.
  void SaveFrame(iBitmapX* screen, const char* name);

 private:
  iDisplay* display_;
  iBitmapX* saved_ = nullptr;     // the animation that was saved
  iBitmapX* loaded_ = nullptr;    // the package read back
  iBitmapX* warm_ = nullptr;      // the 256-colour image through its own palette
  iBitmapX* cold_ = nullptr;      // the same indices through the palette file
};

#endif
