// CCustomEdit's record and simple operations, and the registry of controls:
// the six exported functions and g_pActiveCustomEdit.
#include "graphics2d/edit/custom_edit.h"

#include <algorithm>

#include "graphics2d/edit/edit_platform.h"

std::list<iCustomEdit*> g_CustomEditList;
iCustomEdit* g_pActiveCustomEdit = nullptr;

iCustomEdit::iCustomEdit() = default;
iCustomEdit::iCustomEdit(const iCustomEdit&) {}
iCustomEdit::~iCustomEdit() = default;
iCustomEdit& iCustomEdit::operator=(const iCustomEdit&) { return *this; }

namespace {

bool IsListed(iCustomEdit* control) {
  return control && std::find(g_CustomEditList.begin(), g_CustomEditList.end(), control) != g_CustomEditList.end();
}

}  // namespace

CCustomEdit::CCustomEdit() = default;

CCustomEdit::~CCustomEdit() {
  ReleaseWindow();
  if (m_display && m_surface) m_display->RemoveBitmap(m_surface);
  m_surface = nullptr;
  // No listed or active pointer outlives the control.
  g_CustomEditList.remove(this);
  if (g_pActiveCustomEdit == this) g_pActiveCustomEdit = nullptr;
  // The last text read (a password, perhaps) does not stay in freed memory.
  volatile char* text = m_text;
  for (size_t i = 0; i < sizeof m_text; ++i) text[i] = 0;
}

void CCustomEdit::Place(HWND parent, iDisplay* display, long x, long y, long width, long height) {
  m_display = display;
  m_x = static_cast<int32_t>(x);
  m_y = static_cast<int32_t>(y);
  m_width = static_cast<int32_t>(width);
  m_height = static_cast<int32_t>(height);
  m_parent = parent;
}

bool CCustomEdit::IsVisible() { return m_visible; }
void CCustomEdit::SetMaxLength(long n) { m_maxLength = static_cast<int32_t>(n); }
HWND CCustomEdit::GetHWnd() { return m_edit; }
HWND CCustomEdit::GetParentHWnd() { return m_parent; }
WNDPROC CCustomEdit::GetOldWndProc() { return m_oldProc; }

// ---- the registry ------------------------------------------------------------------

iCustomEdit* CreateCustomEdit(HWND parent, iDisplay* display, long x, long y, long width, long height,
                              bool password, bool noAutoHScroll, bool numberOnly, bool readOnly) {
  auto* control = new CCustomEdit;
  // A control without its edit window is none: nothing is listed or returned.
  if (control->Create(parent, display, x, y, width, height, password, noAutoHScroll, numberOnly, readOnly) != 0) {
    delete control;
    return nullptr;
  }
  g_CustomEditList.push_back(control);
  g_pActiveCustomEdit = control;
  zelk::FocusEditWindow(control->GetHWnd());
  return control;
}

void SetActiveCustomEdit(iCustomEdit* control) {
  if (!control) {
    if (g_pActiveCustomEdit) zelk::FocusEditWindow(g_pActiveCustomEdit->GetHWnd());
    return;
  }
  // Only a listed control: any other pointer is to one that is gone.
  if (!IsListed(control)) return;
  g_pActiveCustomEdit = control;
  zelk::FocusEditWindow(control->GetHWnd());
}

iCustomEdit* GetActiveCustomEdit() { return g_pActiveCustomEdit; }

void ShowCustomEdit() {
  for (iCustomEdit* control : g_CustomEditList)
    if (control->IsVisible()) control->Draw();
}

void RemoveCustomEdit(iCustomEdit* control) {
  // Only a listed control is destroyed: the pointer of one already gone is left alone.
  if (!IsListed(control)) return;
  g_CustomEditList.remove(control);
  if (g_pActiveCustomEdit == control) g_pActiveCustomEdit = nullptr;
  delete control;
}

void ReleaseCustomEdit() {
  std::list<iCustomEdit*> doomed;
  doomed.swap(g_CustomEditList);
  g_pActiveCustomEdit = nullptr;
  for (iCustomEdit* control : doomed) delete control;
}

namespace zelk {

iCustomEdit* ListedEditOfWindow(HWND window) {
  for (iCustomEdit* control : g_CustomEditList)
    if (control->GetHWnd() == window) return control;
  return nullptr;
}

iCustomEdit* TabTarget() {
  iCustomEdit* active = g_pActiveCustomEdit;
  auto at = std::find(g_CustomEditList.begin(), g_CustomEditList.end(), active);
  if (!active || at == g_CustomEditList.end()) return nullptr;
  for (auto step = std::next(at);; ++step) {
    if (step == g_CustomEditList.end()) step = g_CustomEditList.begin();
    if (step == at) break;
    if ((*step)->IsVisible()) return *step;
  }
  return active->IsVisible() ? active : nullptr;
}

}  // namespace zelk
