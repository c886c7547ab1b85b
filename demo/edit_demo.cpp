// The demo's text-entry box and surface bitmap.
#include "edit_demo.h"

#include <mmsystem.h>

namespace {

char* F(const char* s) { return const_cast<char*>(s); }

// What the script types (letters and spaces), from frame kTypeFrom on, one
// key every second frame, then Enter.
const char kLine[] = "hello zelk";
// Later than the last step of the player's script (frame 204), so the two scripts never overlap.
// The ten characters go out on frames 220 to 238 and Enter on 240.
constexpr int kTypeFrom = 220;
// On a 640-pixel display the box comes out 640 - 392 - 16 = 232 pixels wide.
constexpr int kBoxX = 392, kBoxY = 352;

// Key down and key up go in one SendInput call, so no other input can fall between them.
void Press(WORD vk) {
  INPUT in[2] = {};
  in[0].type = INPUT_KEYBOARD;
  in[0].ki.wVk = vk;
  in[1] = in[0];
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

}  // namespace

EditDemo::EditDemo(iDisplay* display, HWND window, iFilePackage* package, bool scripted)
    : display_(display), scripted_(scripted) {
  font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      NONANTIALIASED_QUALITY, DEFAULT_PITCH, "WenQuanYi Zen Hei");
  // Right of the text panel, above the ship's ring.
  box_ = CreateCustomEdit(window, display, kBoxX, kBoxY, display->GetWidth() - kBoxX - 16, 24, false, false, false,
                          false);
  if (box_ && font_) box_->SetFont(font_);
  badge_ = display->LoadSurfaceBMP(F("badge.bmp"), 0, package);
}

EditDemo::~EditDemo() {
  // Before the display, which holds the box's surface.
  ReleaseCustomEdit();
  if (badge_) display_->RemoveBitmap(badge_);
  // After the box is released, since SetFont gave it this font.
  if (font_) DeleteObject(font_);
}

void EditDemo::Update(int frame) {
  if (!scripted_ || frame < kTypeFrom) return;
  const int step = (frame - kTypeFrom) / 2;
  if ((frame - kTypeFrom) % 2 != 0) return;
  // sizeof counts the closing zero, so for kLine it is 11: steps 0 to 9 type a character and step
  // 10 is Enter.
  if (step < static_cast<int>(sizeof kLine) - 1) {
    const char c = kLine[step];
    // A letter's virtual key code is its capital in ASCII: 'h' becomes 'H', 0x48.
    Press(c == ' ' ? VK_SPACE : static_cast<WORD>(c - 'a' + 'A'));
  } else if (step == static_cast<int>(sizeof kLine) - 1) {
    Press(VK_RETURN);
  }
}

void EditDemo::OnReturn(int frame) {
  iCustomEdit* active = GetActiveCustomEdit();
  if (!active) return;
  // A copy of the text, drawn on every later frame until the next Enter replaces it.
  received_ = active->GetText();
  InfoMessage(F("demo: the text box sent \"%s\" at frame %d"), received_.c_str(), frame);
}

void EditDemo::DrawText(iBitmapX* screen) {
  if (received_.empty()) return;
  const std::string line = "received: " + received_;
  display_->DrawGdiTextRGB(screen, kBoxX, kBoxY - 24, font_, const_cast<char*>(line.c_str()),
                           RGB(255, 240, 120));
}

void EditDemo::DrawOnBack() {
  if (badge_)
    display_->BltSurface(display_->GetWidth() - badge_->GetWidth() - 8, 96, badge_, display_->GetBackBitmap(),
                         false);
  // The box's caret blinks at the system's rate, on for the first half of
  // each period.
  const UINT blink = GetCaretBlinkTime();
  caretOn_ = blink == 0 || blink == INFINITE || timeGetTime() % (2 * blink) < blink;
  ShowCustomEdit();
}
