// The demo's pen scene: a sprite that turns and breathes in size, drawn with
// the display's transforms, among a few drawing primitives.
#ifndef ZELK_DEMO_PEN_DEMO_H
#define ZELK_DEMO_PEN_DEMO_H

#include "ZelkGraphics.h"

class PenDemo {
 public:
  // Makes the sprite and its mirrored copy with the display's factory.
  explicit PenDemo(iDisplay* display);
  // Gives the bitmaps back to the display.
  ~PenDemo();
  PenDemo(const PenDemo&) = delete;
  PenDemo& operator=(const PenDemo&) = delete;

  // Draws frame `frame` of the scene into `screen`, inside the w x h area at
  // (x, y).
  void Draw(iBitmapX* screen, int x, int y, int w, int h, int frame);

 private:
  iDisplay* display_;
  iBitmapX* sprite_;
  iBitmapX* mirrored_;
};

#endif
