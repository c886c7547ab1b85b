// The demo's pen scene.
#include "pen_demo.h"

namespace {

constexpr int kSprite = 32;

}  // namespace

PenDemo::PenDemo(iDisplay* display) : display_(display) {
  // An arrow in a ring on a transparent (0) ground, so that the turn shows.
  sprite_ = display_->CreateBitmap(kSprite, kSprite, false);
  const DWORD ring = display_->RGBToColor(255, 200, 40);
  const DWORD arrow = display_->RGBToColor(220, 40, 40);
  const DWORD tail = display_->RGBToColor(40, 120, 255);
  display_->Circle(sprite_, 15, 15, 14, ring);
  display_->Circle(sprite_, 15, 15, 13, ring);
  display_->FillRect(sprite_, 6, 14, 20, 18, tail);
  for (int i = 0; i < 7; ++i) display_->Line(sprite_, 19 + i, 9 + i, 19 + i, 22 - i, arrow);
  mirrored_ = display_->CreateMirroredBitmap(sprite_);
}

PenDemo::~PenDemo() {
  display_->RemoveBitmap(mirrored_);
  display_->RemoveBitmap(sprite_);
}

void PenDemo::Draw(iBitmapX* screen, int x, int y, int w, int h, int frame) {
  const DWORD ground = display_->RGBToColor(16, 24, 48);
  const DWORD frameColour = display_->RGBToColor(200, 200, 220);
  const DWORD shade = display_->RGBToColor(255, 255, 255);
  display_->FillRect(screen, x, y, x + w, y + h, ground);
  display_->Rectangle(screen, x, y, x + w - 1, y + h - 1, frameColour);

  // A strip of tiles along the bottom, the mirrored sprite among them.
  display_->TileDraw(x + 1, y + h - 1 - kSprite, w - 2, kSprite, sprite_, screen, true);
  display_->BltMMX(x + w / 2 - kSprite / 2, y + h - 1 - kSprite, mirrored_, screen, false);

  // The sprite turning and breathing between 24 and 88 pixels.
  const int phase = frame % 128;
  const int size = 24 + (phase < 64 ? phase : 127 - phase);
  iBitmapX* scaled = display_->CreateScaledBitmap(size, size, sprite_);
  if (scaled) {
    display_->RotateDraw(x + w / 2 - size * 3 / 4, y + (h - kSprite) / 2 - size * 3 / 4,
                         (frame * 3) % 360, scaled, screen, true);
    display_->RemoveBitmap(scaled);
  }

  // Rays from a corner, a pulsing circle, and a veil of blended pixels.
  const DWORD ray = display_->RGBToColor(90, 220, 120);
  for (int i = 0; i <= 8; ++i) display_->Line(screen, x + 4, y + 4, x + 4 + i * 12, y + 100, ray);
  display_->Circle(screen, x + w - 40, y + 40, 10 + (frame % 40) / 2,
                   display_->RGBToColor(255, 120, 200));
  for (int py = y + 8; py < y + 40; ++py)
    for (int px = x + w - 150; px < x + w - 90; ++px)
      display_->PutPixelAlpha(screen, px, py, shade, ((px + py + frame) & 31));
  display_->PutPixel(screen, x + w - 40, y + 40, shade);
}
