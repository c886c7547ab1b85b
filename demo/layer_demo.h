// The demo's background layer: the background image and the two glows,
// composed through the display's dirty-cell grid into a layer bitmap that
// the frame starts from. Each frame records the same draws; the grid
// replays only the cells where the drifting glow changed something.
#ifndef ZELK_DEMO_LAYER_DEMO_H
#define ZELK_DEMO_LAYER_DEMO_H

#include "ZelkGraphics.h"

class LayerDemo {
 public:
  LayerDemo(iDisplay* display, iBitmapX* background, iBitmapX* glow);
  // Gives the layer back to the display.
  ~LayerDemo();
  LayerDemo(const LayerDemo&) = delete;
  LayerDemo& operator=(const LayerDemo&) = delete;

  // Records frame `frame`'s layer and lets the grid redraw what changed;
  // returns how many of the 16 cells it replayed.
  int Update(int frame);
  iBitmapX* Layer() const { return layer_; }

 private:
  iDisplay* display_;
  iBitmapX* background_;
  iBitmapX* glow_;
  iBitmapX* layer_;
};

#endif
