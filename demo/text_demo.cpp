/*
 * Draws a text panel that grows upwards from a fixed bottom edge with the number of wrapped lines.
 * The constructor loads the font and sets its shadow colour. Draw switches the mode of that one
 * font object between the paragraph and the line below it, so each setting has to come before its
 * own draw call.
 */
#include "text_demo.h"

namespace {

char kFontName[] = "demo.fnt";
// "Zelk 演示：这一段中文是用位图字库画出来的，它在面板里自动换行；雨点从画面上方
// 落下，背景层经脏格网格重绘。"
const char kParagraph[] =
    "Zelk \xd1\xdd\xca\xbe\xa3\xba\xd5\xe2\xd2\xbb\xb6\xce\xd6\xd0\xce\xc4\xca\xc7\xd3\xc3\xce\xbb"
    "\xcd\xbc\xd7\xd6\xbf\xe2\xbb\xad\xb3\xf6\xc0\xb4\xb5\xc4\xa3\xac\xcb\xfc\xd4\xda\xc3\xe6\xb0"
    "\xe5\xc0\xef\xd7\xd4\xb6\xaf\xbb\xbb\xd0\xd0\xa3\xbb\xd3\xea\xb5\xe3\xb4\xd3\xbb\xad\xc3\xe6"
    "\xc9\xcf\xb7\xbd\xc2\xe4\xcf\xc2\xa3\xac\xb1\xb3\xbe\xb0\xb2\xe3\xbe\xad\xd4\xe0\xb8\xf1\xcd"
    "\xf8\xb8\xf1\xd6\xd8\xbb\xe6\xa1\xa3";
// "第 %d 帧　字库 %s"
const char kFrameLine[] = "\xb5\xda %d \xd6\xa1\xa1\xa1\xd7\xd6\xbf\xe2 %s";

// Bytes per line: a double-byte character takes two.
constexpr int kLineBytes = 44;
constexpr int kLineHeight = 18;
// Eight pixels per byte plus an 8-pixel margin on either side: 44 * 8 + 16 = 368.
constexpr int kLeft = 8, kBottom = 472, kWidth = kLineBytes * 8 + 16;

}  // namespace

TextDemo::TextDemo(iDisplay* display, iFilePackage* package)
    : display_(display), font_(ZF_CreateFont(kFontName, package)) {
  if (font_) font_->colour2 = display_->RGBToColor(0, 0, 0);  // the glyphs' shadow
}

TextDemo::~TextDemo() { ZF_ReleaseFont(font_); }

void TextDemo::Draw(iBitmapX* screen, int frame) {
  if (!font_) return;
  const int lines = display_->CountTextLines(kParagraph, kLineBytes);
  // Room for one line more than the paragraph, the formatted one, and 6 pixels above and below: 3
  // wrapped lines give 472 - 4 * 18 - 12 = 388.
  const int top = kBottom - (lines + 1) * kLineHeight - 12;
  display_->FillRect(screen, kLeft, top, kLeft + kWidth, kBottom, display_->RGBToColor(24, 28, 48));
  display_->Rectangle(screen, kLeft, top, kLeft + kWidth - 1, kBottom - 1, display_->RGBToColor(120, 140, 200));
  // Set again on every call, because the previous frame left the mode at 2.
  font_->mode = 3;
  display_->DrawFontTextWrapped(screen, kLeft + 8, top + 6, font_, kParagraph,
                                display_->RGBToColor(255, 255, 255), kLineBytes, kLineHeight);
  // The formatted line blends its shadow at half strength.
  font_->mode = 2;
  font_->blendAlpha = 16;
  display_->DrawFontTextF(screen, kLeft + 8, top + 6 + lines * kLineHeight, font_,
                          display_->RGBToColor(255, 220, 80), kFrameLine, frame, kFontName);
}
