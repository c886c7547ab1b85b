// CCustomEdit: a text-entry control, an edit window of the system (a child of
// the game window) whose pixels are copied into a surface bitmap and blitted
// onto the display's back buffer. Its record, the simple operations and the
// registry of controls are here (custom_edit.cpp); the window, its
// procedure and the copy are platform glue (win/custom_edit_window.cpp).
#ifndef ZELK_GRAPHICS2D_EDIT_CUSTOM_EDIT_H
#define ZELK_GRAPHICS2D_EDIT_CUSTOM_EDIT_H

#include <stdint.h>

#include <list>

#include "ZelkGraphics.h"

class CCustomEdit : public iCustomEdit {
 public:
  CCustomEdit();
  // Takes the control out of the registry (and out of g_pActiveCustomEdit),
  // lets the edit window go and gives the surface bitmap back to its display.
  ~CCustomEdit() override;
  CCustomEdit(const CCustomEdit&) = delete;
  CCustomEdit& operator=(const CCustomEdit&) = delete;

  long Create(HWND parent, iDisplay* display, long x, long y, long width, long height, bool password,
              bool noAutoHScroll, bool numberOnly, bool readOnly) override;
  long Draw() override;
  long Show() override;
  long Hide() override;
  bool IsVisible() override;
  const char* GetText() override;
  long SetText(const char* text) override;
  void SetMaxLength(long n) override;
  long SetFont(HFONT font) override;
  HWND GetHWnd() override;
  HWND GetParentHWnd() override;
  WNDPROC GetOldWndProc() override;

  // Read-only views for tests.
  int32_t MaxLength() const { return m_maxLength; }
  iBitmapX* SurfaceBitmap() const { return m_surface; }
  const char* TextBuffer() const { return m_text; }

 private:
  // Create's first step: the place, the size, the parent and the display.
  void Place(HWND parent, iDisplay* display, long x, long y, long width, long height);
  // The platform half of the destructor: the window procedure put back, the
  // device context released, the window destroyed.
  void ReleaseWindow();

  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_width = 0;
  int32_t m_height = 16;
  int32_t m_maxLength = 256;
  bool m_visible = true;
  HWND m_parent = nullptr;
  HWND m_edit = nullptr;
  HDC m_editDC = nullptr;
  WNDPROC m_oldProc = nullptr;
  char m_text[256] = {};
  iBitmapX* m_surface = nullptr;
  iDisplay* m_display = nullptr;
};

// Every control made by CreateCustomEdit, in creation order.
extern std::list<iCustomEdit*> g_CustomEditList;

namespace zelk {

// The listed control whose edit window is `window`, searched in creation order; null for none.
iCustomEdit* ListedEditOfWindow(HWND window);
// Where Tab moves the focus from the active control: the next visible listed
// control after it (wrapping round), else the active control itself when it
// is visible; null when the active control is not listed or none is visible.
iCustomEdit* TabTarget();

}  // namespace zelk

#endif
