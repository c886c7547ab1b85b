// CCustomEdit's edit window: made as a child "EDIT" window of the game window
// with CustomEditWndProc in place of its own procedure, shown, hidden, read
// and written, and copied each frame, with its caret, into the control's
// surface bitmap and from there onto the display's back buffer.
#include <windows.h>
#include <mmsystem.h>
#include <string.h>

#include "graphics2d/edit/caret.h"
#include "graphics2d/edit/custom_edit.h"
#include "graphics2d/edit/edit_platform.h"

// The surface's device context while Draw copies into it.
HDC g_hEditDC = nullptr;

LRESULT CALLBACK CustomEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

// The edit window's own procedure, kept on the window itself: messages are
// passed on through the receiving window's procedure whatever becomes of
// the controls meanwhile.
const char kSavedProc[] = "ZelkCustomEditProc";

// "进行自动焦点切换！"
char kAutoFocusTrace[] = "\xbd\xf8\xd0\xd0\xd7\xd4\xb6\xaf\xbd\xb9\xb5\xe3\xc7\xd0\xbb\xbb\xa3\xa1";

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto saved = reinterpret_cast<WNDPROC>(GetPropA(window, kSavedProc));
  if (!saved) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(saved, window, message, wParam, lParam);
}

// Sends one of the four messages to the game window (the active control's
// parent, or this window's); false when the game destroyed the window meanwhile.
bool TellParent(HWND window, UINT message) {
  HWND parent = g_pActiveCustomEdit ? g_pActiveCustomEdit->GetParentHWnd() : nullptr;
  if (!parent) parent = GetParent(window);
  SendMessageA(parent, message, reinterpret_cast<WPARAM>(window), 0);
  return IsWindow(window) != FALSE;
}

// The edit control makes its caret 1 pixel wide and one line of its font
// high; the system font stands in while none is set.
int32_t CaretHeight(HWND edit, HDC dc) {
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics = {};
  const BOOL measured = GetTextMetricsA(dc, &metrics);
  if (old) SelectObject(dc, old);
  return measured ? static_cast<int32_t>(metrics.tmHeight) : 0;
}

// The system draws the caret on the screen apart from the window's own
// painting, so a copy of that painting lacks it: it is added here while the
// edit window has the focus (and so the caret), by the system's blink rate.
void DrawCaret(HWND edit, HDC dc, int32_t width, int32_t height) {
  if (GetFocus() != edit) return;
  POINT at;
  if (!GetCaretPos(&at)) return;
  // The edit window has no border: its client area is the whole surface.
  const zelk::CaretPlace caret = {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), 1, CaretHeight(edit, dc)};
  RECT box;
  if (!zelk::CaretToDraw(caret, width, height, timeGetTime(), GetCaretBlinkTime(), &box)) return;
  // A solid system caret inverts what lies under it: black on the white
  // field, as the text is, and white where it crosses a character.
  PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, DSTINVERT);
}

}  // namespace

LRESULT CALLBACK CustomEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      if (iCustomEdit* control = zelk::ListedEditOfWindow(window)) {
        SetActiveCustomEdit(control);
      } else {
        OutputDebugMessage(kAutoFocusTrace);
      }
      break;
    case WM_KEYDOWN: {
      UINT tell = 0;
      if (wParam == VK_RETURN) tell = WM_EDITRETURN;
      if (wParam == VK_TAB) tell = WM_EDITTAB;
      if (wParam == VK_UP) tell = WM_EDITUP;
      if (wParam == VK_DOWN) tell = WM_EDITDOWN;
      // The game may remove the control, or all of them, in its handler:
      // nothing of a control is touched after the message but what the
      // registry still lists.
      if (tell && !TellParent(window, tell)) return 0;
      if (wParam == VK_TAB) {
        iCustomEdit* target = zelk::TabTarget();
        if (target) SetActiveCustomEdit(target);
        if (!IsWindow(window)) return 0;
      }
      break;
    }
    case WM_CHAR:
      if (wParam == '\t' || wParam == '\r') return 0;
      break;
    case WM_RBUTTONUP:
      return 0;
    default:
      break;
  }
  return PassOn(window, message, wParam, lParam);
}

long CCustomEdit::Create(HWND parent, iDisplay* display, long x, long y, long width, long height, bool password,
                         bool noAutoHScroll, bool numberOnly, bool readOnly) {
  Place(parent, display, x, y, width, height);
  DWORD style = WS_CHILD | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
  if (password) style |= ES_PASSWORD;
  if (noAutoHScroll) style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  if (readOnly) style |= ES_READONLY;
  if (numberOnly) style |= ES_NUMBER;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongA(parent, GWL_HINSTANCE));
  m_edit = CreateWindowExA(0, "EDIT", nullptr, style, x, y, width, height, parent, nullptr, instance, nullptr);
  if (!m_edit) return -1;
  UpdateWindow(m_edit);
  ShowWindow(m_edit, SW_SHOW);
  m_editDC = GetDC(m_edit);
  m_oldProc = reinterpret_cast<WNDPROC>(GetWindowLongA(m_edit, GWL_WNDPROC));
  SetPropA(m_edit, kSavedProc, reinterpret_cast<HANDLE>(m_oldProc));
  SetWindowLongA(m_edit, GWL_WNDPROC, reinterpret_cast<LONG>(CustomEditWndProc));
  m_surface = display ? display->CreateSurfaceBitmap(width, height, 0) : nullptr;
  return 0;
}

long CCustomEdit::Draw() {
  IDirectDrawSurface7* surface = m_surface ? m_surface->GetSurface() : nullptr;
  if (!surface || !m_edit || !m_display) return 0;
  if (FAILED(surface->GetDC(&g_hEditDC)) || !g_hEditDC) {
    g_hEditDC = nullptr;
    return 0;
  }
  // The window paints its client area afresh into the surface: what its
  // own device context holds on screen is the last frame presented over it
  // (and Wine's gives no pixels at all).
  SendMessageA(m_edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(g_hEditDC), PRF_CLIENT | PRF_ERASEBKGND);
  DrawCaret(m_edit, g_hEditDC, m_width, m_height);
  surface->ReleaseDC(g_hEditDC);
  g_hEditDC = nullptr;
  m_display->BltSurface(m_x, m_y, m_surface, m_display->GetBackBitmap(), false);
  return 0;
}

long CCustomEdit::Show() {
  if (m_edit) {
    UpdateWindow(m_edit);
    ShowWindow(m_edit, SW_SHOW);
  }
  m_visible = true;
  return 0;
}

long CCustomEdit::Hide() {
  if (m_edit) {
    UpdateWindow(m_edit);
    ShowWindow(m_edit, SW_HIDE);
  }
  m_visible = false;
  return 0;
}

const char* CCustomEdit::GetText() {
  memset(m_text, 0, sizeof m_text);
  if (m_edit) GetWindowTextA(m_edit, m_text, sizeof m_text);
  return m_text;
}

long CCustomEdit::SetText(const char* text) { return m_edit ? SetWindowTextA(m_edit, text) : 0; }

long CCustomEdit::SetFont(HFONT font) {
  return m_edit ? static_cast<long>(SendMessageA(m_edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE)) : 0;
}

void CCustomEdit::ReleaseWindow() {
  if (!m_edit) return;
  SetWindowLongA(m_edit, GWL_WNDPROC, reinterpret_cast<LONG>(m_oldProc));
  RemovePropA(m_edit, kSavedProc);
  // The window's context goes back before the window does.
  if (m_editDC) ReleaseDC(m_edit, m_editDC);
  m_editDC = nullptr;
  DestroyWindow(m_edit);
  m_edit = nullptr;
}

namespace zelk {

void FocusEditWindow(HWND window) {
  if (window) SetFocus(window);
}

}  // namespace zelk
