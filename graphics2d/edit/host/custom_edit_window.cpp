// Host build: there are no windows, so no control gets an edit window.
#include "graphics2d/edit/custom_edit.h"
#include "graphics2d/edit/edit_platform.h"

long CCustomEdit::Create(HWND parent, iDisplay* display, long x, long y, long width, long height, bool, bool,
                         bool, bool) {
  Place(parent, display, x, y, width, height);
  return -1;
}

long CCustomEdit::Draw() { return 0; }

long CCustomEdit::Show() {
  m_visible = true;
  return 0;
}

long CCustomEdit::Hide() {
  m_visible = false;
  return 0;
}

const char* CCustomEdit::GetText() {
  m_text[0] = 0;
  return m_text;
}

long CCustomEdit::SetText(const char*) { return 0; }
long CCustomEdit::SetFont(HFONT) { return 0; }
void CCustomEdit::ReleaseWindow() {}

namespace zelk {

void FocusEditWindow(HWND) {}

}  // namespace zelk
