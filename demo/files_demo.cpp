/*
 * Runs images through the library's savers and loaders and logs whether they come back unchanged.
 * The constructor does the one-time work: it writes the ship as numbered BMP frames, packs them
 * into ship.pak, reads that back and compares, then turns a 256-colour image into two 16-bit
 * bitmaps. Draw only blits those results, and SaveFrame repeats the round trip for one finished
 * screen. Files are written to and reread from the current directory with a null package, while
 * the image and palette come from the given one. The display must outlive the object, whose
 * destructor hands bitmaps back to it.
 */
#include "files_demo.h"

#include <stdio.h>

namespace {

char* F(const char* s) { return const_cast<char*>(s); }

// Equal to the widest frame, so the centring offsets in Draw never go negative.
constexpr int kBox = 48;  // the animation's frames are centred in this square

// A 16-bit copy of an 8-bit image, each index looked up in `palette`: how a
// game shows a 256-colour image with the 16-bit blits.
iBitmapX* Through(iDisplay* display, iBitmapX* indexed, const tagPalette* palette) {
  if (!indexed || !palette) return nullptr;
  const int w = indexed->GetWidth(), h = indexed->GetHeight();
  iBitmapX* out = display->CreateBitmap(w, h, false);
  if (!out) return nullptr;
  const auto* from = static_cast<const unsigned char*>(indexed->GetBuffer());
  auto* to = static_cast<WORD*>(out->GetBuffer());
  // GetPitch is used here as a count of pixels, not bytes: it scales a WORD index in one bitmap
  // and a byte index in the other.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) to[y * out->GetPitch() + x] = palette->colors[from[y * indexed->GetPitch() + x]];
  return out;
}

// A null bitmap counts as different, so a failed load is logged as a mismatch.
bool SamePixels(iBitmapX* a, iBitmapX* b) {
  if (!a || !b || a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight()) return false;
  for (int y = 0; y < a->GetHeight(); ++y)
    for (int x = 0; x < a->GetWidth(); ++x)
      if (a->GetPixel(x, y) != b->GetPixel(x, y)) return false;
  return true;
}

}  // namespace

FilesDemo::FilesDemo(iDisplay* display, iFilePackage* package, iBitmapX* ship) : display_(display) {
  // The ship at four sizes, written as numbered BMP frames and loaded as an
  // animation; that animation saved as one package and read back.
  const int widths[4] = {24, 32, 40, 48};
  char name[32];
  for (int i = 0; i < 4; ++i) {
    // Heights are two thirds of the width, rounded down: 16, 21, 26 and 32.
    iBitmapX* frame = display->CreateScaledBitmap(widths[i], widths[i] * 2 / 3, ship);
    snprintf(name, sizeof name, "ship%03d.bmp", i);
    if (frame) frame->SaveBMP(name);
    if (frame) display->RemoveBitmap(frame);
  }
  saved_ = display->LoadAnimationBMP("ship", nullptr);
  if (saved_) {
    saved_->SaveAnimation("ship.pak");
    loaded_ = display->LoadAnimation(F("ship.pak"), nullptr);
  }
  const int frames = loaded_ ? loaded_->GetFrameCount() : 0;
  bool same = saved_ && loaded_ && frames == saved_->GetFrameCount();
  // Both animations step together, and the loop stops at the first frame that differs.
  for (int i = 0; same && i < frames; ++i) {
    saved_->SetFrame(i);
    loaded_->SetFrame(i);
    same = SamePixels(saved_->GetCurrentFrame(), loaded_->GetCurrentFrame());
  }
  // The comparison moved the current frame, so Draw would otherwise start in mid-animation.
  if (loaded_) loaded_->FirstFrame();
  InfoMessage(F("demo: saved ship.pak, %d frames; read back %d frames %s"), saved_ ? saved_->GetFrameCount() : 0,
              frames, same ? "with the same pixels" : "that DIFFER");

  iBitmapX* rings = display->LoadBMP256(F("rings256.bmp"), package);
  tagPalette* cold = display->LoadPalette(F("cold.pal"), package);
  warm_ = Through(display, rings, rings ? rings->GetPalette() : nullptr);
  cold_ = Through(display, rings, cold);
  if (rings)
    InfoMessage(F("demo: rings256.bmp is %d x %d, 256 colours; cold.pal read with %d colours"), rings->GetWidth(),
                rings->GetHeight(), cold ? cold->count : 0);
}

FilesDemo::~FilesDemo() {
  // The display gives back the rest (the image, its palette and the palette file).
  if (loaded_) display_->RemoveBitmap(loaded_);
  if (saved_) display_->RemoveBitmap(saved_);
  if (warm_) display_->RemoveBitmap(warm_);
  if (cold_) display_->RemoveBitmap(cold_);
}

void FilesDemo::Draw(iBitmapX* screen, int frame) {
  if (loaded_) {
    // Frame 0 is left out so that the first picture also stays for eight frames.
    if (frame % 8 == 0 && frame > 0) {
      loaded_->NextFrame();
      if (loaded_->IsEnd()) loaded_->FirstFrame();
    }
    iBitmapX* f = loaded_->GetCurrentFrame();
    // A 24 x 16 frame lands at 290 + 12, 20 + 16, so the ship grows about a fixed centre.
    if (f) display_->BltMMX(290 + (kBox - f->GetWidth()) / 2, 20 + (kBox - f->GetHeight()) / 2, f, screen, true);
  }
  if (warm_) display_->BltMMX(480, 180, warm_, screen, false);
  if (cold_) display_->BltMMX(552, 180, cold_, screen, false);
}

void FilesDemo::SaveFrame(iBitmapX* screen, const char* name) {
  char bmp[64], jpg[64];
  snprintf(bmp, sizeof bmp, "%s.bmp", name);
  snprintf(jpg, sizeof jpg, "%s.jpg", name);
  screen->SaveBMP(bmp);
  screen->SaveJPG(jpg, 90);
  // The BMP is compared pixel by pixel; JPEG is lossy, so for that file only the size is logged.
  iBitmapX* fromBmp = display_->LoadBMP(bmp, nullptr);
  iBitmapX* fromJpg = display_->LoadJPG(jpg, nullptr);
  InfoMessage(F("demo: wrote %s, read back %s; wrote %s, read back %d x %d"), bmp,
              SamePixels(screen, fromBmp) ? "with the same pixels" : "DIFFERENT", jpg,
              fromJpg ? fromJpg->GetWidth() : 0, fromJpg ? fromJpg->GetHeight() : 0);
  if (fromBmp) display_->RemoveBitmap(fromBmp);
  if (fromJpg) display_->RemoveBitmap(fromJpg);
}
