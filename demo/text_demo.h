// The demo's text panel: a GBK paragraph drawn with the bitmap font the build
// made (demo.fnt in the package), wrapped to the panel, and a formatted line
// under it whose shadow is blended.
#ifndef ZELK_DEMO_TEXT_DEMO_H
#define ZELK_DEMO_TEXT_DEMO_H

#include "ZelkCore.h"
#include "ZelkGraphics.h"

class TextDemo {
 public:
  // Loads the font from the package; without it the panel draws nothing.
  TextDemo(iDisplay* display, iFilePackage* package);
  // Releases the font.
  ~TextDemo();
  TextDemo(const TextDemo&) = delete;
  TextDemo& operator=(const TextDemo&) = delete;

  // The panel at the bottom left of `screen`, for frame `frame`.
  void Draw(iBitmapX* screen, int frame);

 private:
  iDisplay* display_;
  tagFont* font_;
};

#endif
