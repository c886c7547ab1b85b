// The demo's run-length scene: the ship encoded by the library (with runs,
// and literal-only with soft edges), saved as RLE16 files and read back,
// drawn opaque and blended, two of them across the screen's edges; and a
// spinning spark animation whose frames of different sizes are centred by
// their offsets, drawn through the frame draws.
#ifndef ZELK_DEMO_RLE_DEMO_H
#define ZELK_DEMO_RLE_DEMO_H

#include "ZelkGraphics.h"

class RleDemo {
 public:
  // ship: a keyed 16-bit bitmap of the display; it is copied, not changed.
  // The files are written into the current directory.
  RleDemo(iDisplay* display, iBitmapX* ship);
  ~RleDemo();
  RleDemo(const RleDemo&) = delete;
  RleDemo& operator=(const RleDemo&) = delete;

  // True when both RLE files were saved and read back.
  bool Loaded() const { return runs_ && literals_; }
  void Draw(iBitmapX* screen, int frame);

 private:
  iDisplay* display_;
  iBitmapX* runs_ = nullptr;      // BFMT_RLE16, read back from ship.rle
  iBitmapX* literals_ = nullptr;  // BFMT_RLE16_LITERAL, from ship-soft.rle
  iBitmapX* spark_ = nullptr;     // the animation, 16-bit frames
  iBitmapX* sparkRle_ = nullptr;  // the same, its frames run-length encoded
};

#endif
