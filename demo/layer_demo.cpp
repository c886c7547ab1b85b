#include "layer_demo.h"

namespace {

// Where the drifting glow is in frame n (it wraps past the right edge).
int GlowX(int n, int width) { return (n * 2) % (width + 64) - 64; }

}  // namespace

LayerDemo::LayerDemo(iDisplay* display, iBitmapX* background, iBitmapX* glow)
    : display_(display),
      background_(background),
      glow_(glow),
      layer_(display->CreateBitmap(display->GetWidth(), display->GetHeight(), false)) {}

LayerDemo::~LayerDemo() { display_->RemoveBitmap(layer_); }

int LayerDemo::Update(int frame) {
  if (!layer_) return 0;
  // The game cannot ask the grid what it replayed, so it looks: the
  // background is every cell's first draw and covers the cell, so a cell
  // the grid replays loses the mark put on its top-left pixel.
  const int cw = display_->GetWidth() / 4, ch = display_->GetHeight() / 4;
  auto* px = static_cast<WORD*>(layer_->GetBuffer());
  const int pitch = layer_->GetPitch();
  WORD kept[16];
  for (int i = 0; i < 16; ++i) {
    WORD& p = px[(i / 4) * ch * pitch + (i % 4) * cw];
    kept[i] = p;
    p = static_cast<WORD>(p ^ 0x0841);
  }

  iBitmapX* screen = display_->GetRenderTarget();
  display_->SetRenderTarget(layer_);
  display_->AddDirtyDraw(0, 0, background_, DRAW_COPY, 0);
  display_->AddDirtyDraw(GlowX(frame, display_->GetWidth()), 200, glow_, DRAW_ALPHACHANNEL, 0);
  display_->AddDirtyDraw(400, 60, glow_, DRAW_ALPHACHANNEL, 0);
  display_->RedrawDirty();
  display_->SetRenderTarget(screen);

  int replayed = 0;
  for (int i = 0; i < 16; ++i) {
    WORD& p = px[(i / 4) * ch * pitch + (i % 4) * cw];
    if (p == static_cast<WORD>(kept[i] ^ 0x0841)) {
      p = kept[i];  // not replayed: the mark goes
    } else {
      ++replayed;
    }
  }
  return replayed;
}
