// Text-entry controls as real child "EDIT" windows of a game window with a
// DirectDraw display, under Wine: typed into with injected keys (SendInput,
// with the game window in the foreground) and driven with messages. What the
// game window receives, the Tab walk, the focus, showing and hiding, the copy
// onto the back buffer with the caret, and games that remove controls from
// their handlers.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <list>
#include <new>
#include <string>
#include <vector>

#include "ZelkGraphics.h"
#include "graphics2d/display/display.h"
#include "graphics2d/edit/custom_edit.h"
#include "tests/graphics2d/display/win/ddraw_test_support.h"

using namespace zelk::test;  // NOLINT

namespace {

constexpr int kGameW = 240, kGameH = 96;
constexpr int kGameX = 1024 - kGameW - 16, kGameY = 768 - kGameH - 16;

struct Told {
  UINT message;
  WPARAM wParam;
  bool operator==(const Told& o) const { return message == o.message && wParam == o.wParam; }
};

std::vector<Told> g_told;
std::function<void(UINT)> g_onTold;

LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_EDITRETURN || message == WM_EDITTAB || message == WM_EDITUP || message == WM_EDITDOWN) {
    EXPECT_EQ(0, l);
    g_told.push_back({message, w});
    if (g_onTold) g_onTold(message);
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Runs the queue until done() or about three seconds.
bool PumpUntil(const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  for (;;) {
    Pump();
    if (done()) return true;
    if (GetTickCount() - start > 3000) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// A key pressed and let go, as the player types it.
bool Press(WORD vk) {
  INPUT in[2] = {};
  in[0].type = INPUT_KEYBOARD;
  in[0].ki.wVk = vk;
  in[1] = in[0];
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, in, sizeof(INPUT)) == 2;
}

// What reaches the edit windows' own procedure, beneath the controls': while
// a recorder lives the system edit class's procedure is its Record, so an
// edit window made meanwhile has Record as the procedure that its control
// saves and passes messages on to. A single-line edit control ignores the
// characters of Enter and Tab, so only this shows whether they were passed on.
class EditClassRecorder {
 public:
  struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
  };
  EditClassRecorder() {
    seen_.clear();
    original_ = SwapClassProc(Record);
  }
  ~EditClassRecorder() { SwapClassProc(original_); }
  EditClassRecorder(const EditClassRecorder&) = delete;
  EditClassRecorder& operator=(const EditClassRecorder&) = delete;

  static WNDPROC Proc() { return Record; }
  bool Saw(HWND window, UINT message, WPARAM w) const {
    return std::any_of(seen_.begin(), seen_.end(),
                       [&](const Seen& s) { return s.window == window && s.message == message && s.wParam == w; });
  }
  bool SawChar(HWND window, WPARAM c) const { return Saw(window, WM_CHAR, c); }
  bool Saw(UINT message) const {
    return std::any_of(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.message == message; });
  }

 private:
  static WNDPROC SwapClassProc(WNDPROC proc) {
    HWND probe = CreateWindowExA(0, "EDIT", nullptr, WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(nullptr, probe);
    auto old = reinterpret_cast<WNDPROC>(SetClassLongA(probe, GCL_WNDPROC, reinterpret_cast<LONG>(proc)));
    DestroyWindow(probe);
    return old;
  }
  static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM w, LPARAM l) {
    seen_.push_back({window, message, w});
    return CallWindowProcA(original_, window, message, w, l);
  }
  // Static: the windows made while a recorder lived keep Record after it.
  static inline std::vector<Seen> seen_;
  static inline WNDPROC original_ = nullptr;
};

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_told.clear();
    g_onTold = nullptr;
    static ATOM atom = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = GameProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "ZelkEditTest";
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      return RegisterClassA(&wc);
    }();
    (void)atom;
    window_ = CreateWindowExA(0, "ZelkEditTest", "edit test", WS_POPUP, kGameX, kGameY, kGameW, kGameH, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window_);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    SetForegroundWindow(window_);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window_; }));
    display_ = CreatePlane2D(window_, kGameW, kGameH, true, false);
    ASSERT_NE(nullptr, display_);
  }
  void TearDown() override {
    g_onTold = nullptr;
    ReleaseCustomEdit();
    // Under Wine a game window that had child windows must go before the
    // DirectDraw display that drew into it: the other way round its X
    // window is reparented after it is gone (BadWindow ends the process).
    DestroyWindow(window_);
    delete display_;
    Pump();
  }
  iCustomEdit* Make(int x, int y, int w = 100, int h = 18) {
    return CreateCustomEdit(window_, display_, x, y, w, h, false, false, false, false);
  }
  // Types lower-case letters and digits; true once the control reads `want`.
  bool Type(iCustomEdit* c, const std::string& keys, const std::string& want) {
    for (char k : keys)
      if (!Press(static_cast<WORD>(toupper(static_cast<unsigned char>(k))))) return false;
    return PumpUntil([&] { return want == c->GetText(); });
  }
  bool PressAndWait(WORD vk, size_t told) {
    return Press(vk) && PumpUntil([&] { return g_told.size() >= told; });
  }

  HWND window_ = nullptr;
  iDisplay* display_ = nullptr;
};

// ---- making a control ----------------------------------------------------------------

TEST_F(EditTest, CreateMakesAShownFocusedActiveChildEditWithASurfaceOfItsSize) {
  const size_t owned = static_cast<CDisplay*>(display_)->OwnedBitmaps().size();
  iCustomEdit* c = Make(10, 20, 120, 18);
  ASSERT_NE(nullptr, c);
  HWND edit = c->GetHWnd();
  ASSERT_TRUE(IsWindow(edit));
  char cls[16] = {};
  GetClassNameA(edit, cls, sizeof cls);
  EXPECT_STRCASEEQ("Edit", cls);
  EXPECT_EQ(window_, GetParent(edit));
  EXPECT_EQ(window_, c->GetParentHWnd());
  EXPECT_TRUE(IsWindowVisible(edit));
  EXPECT_TRUE(c->IsVisible());
  RECT r;
  GetWindowRect(edit, &r);
  POINT origin = {0, 0};
  ClientToScreen(window_, &origin);
  EXPECT_EQ(origin.x + 10, r.left);
  EXPECT_EQ(origin.y + 20, r.top);
  EXPECT_EQ(120, r.right - r.left);
  EXPECT_EQ(18, r.bottom - r.top);
  EXPECT_EQ(c, GetActiveCustomEdit());
  EXPECT_EQ(c, g_pActiveCustomEdit);
  EXPECT_EQ(edit, GetFocus());
  // The control's procedure stands in for the edit window's own, which it keeps.
  ASSERT_NE(nullptr, c->GetOldWndProc());
  EXPECT_NE(reinterpret_cast<LONG>(c->GetOldWndProc()), GetWindowLongA(edit, GWL_WNDPROC));
  iBitmapX* surface = static_cast<CCustomEdit*>(c)->SurfaceBitmap();
  ASSERT_NE(nullptr, surface);
  EXPECT_EQ(BFMT_SURFACE, surface->GetFormat());
  EXPECT_EQ(120, surface->GetWidth());
  EXPECT_EQ(18, surface->GetHeight());
  EXPECT_EQ(owned + 1, static_cast<CDisplay*>(display_)->OwnedBitmaps().size());
  EXPECT_EQ(256, static_cast<CCustomEdit*>(c)->MaxLength());
  c->SetMaxLength(12);
  EXPECT_EQ(12, static_cast<CCustomEdit*>(c)->MaxLength());

  // Removed: the window and the surface go, and nothing is active.
  RemoveCustomEdit(c);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(owned, static_cast<CDisplay*>(display_)->OwnedBitmaps().size());
  EXPECT_EQ(nullptr, GetActiveCustomEdit());
}

TEST_F(EditTest, TheFourOptionsSetTheEditStyles) {
  struct Case {
    bool password, noAutoHScroll, numberOnly, readOnly;
    DWORD style;  // without WS_VISIBLE
  };
  const DWORD base = WS_CHILD | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
  const Case cases[] = {{false, false, false, false, base},
                        {true, false, false, false, base | ES_PASSWORD},
                        {false, true, false, false, WS_CHILD | ES_AUTOVSCROLL},
                        {false, false, true, false, base | ES_NUMBER},
                        {false, false, false, true, base | ES_READONLY}};
  for (const Case& k : cases) {
    iCustomEdit* c =
        CreateCustomEdit(window_, display_, 0, 0, 60, 16, k.password, k.noAutoHScroll, k.numberOnly, k.readOnly);
    ASSERT_NE(nullptr, c);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(c->GetHWnd(), GWL_STYLE));
    // No border or scroll bars.
    const DWORD mask = WS_CHILD | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_PASSWORD | ES_NUMBER | ES_READONLY |
                       WS_BORDER | WS_HSCROLL | WS_VSCROLL;
    EXPECT_EQ(k.style, style & mask) << std::hex << style;
    RemoveCustomEdit(c);
  }
}

// ---- typing and the four messages -------------------------------------------------------

TEST_F(EditTest, TypedKeysReachTheTextAndEnterUpDownTellTheGameWindow) {
  EditClassRecorder recorder;
  iCustomEdit* c = Make(10, 10);
  ASSERT_NE(nullptr, c);
  ASSERT_EQ(EditClassRecorder::Proc(), c->GetOldWndProc());
  HWND window = c->GetHWnd();
  ASSERT_TRUE(Type(c, "zelk42", "zelk42"));
  EXPECT_TRUE(recorder.SawChar(window, 'z'));
  const WPARAM edit = reinterpret_cast<WPARAM>(window);
  ASSERT_TRUE(PressAndWait(VK_RETURN, 1));
  ASSERT_TRUE(PressAndWait(VK_UP, 2));
  ASSERT_TRUE(PressAndWait(VK_DOWN, 3));
  EXPECT_EQ((std::vector<Told>{{WM_EDITRETURN, edit}, {WM_EDITUP, edit}, {WM_EDITDOWN, edit}}), g_told);
  Pump();
  // Enter's key went on to the edit window; its character never did.
  EXPECT_TRUE(recorder.Saw(window, WM_KEYDOWN, VK_RETURN));
  EXPECT_FALSE(recorder.SawChar(window, '\r'));
  EXPECT_STREQ("zelk42", c->GetText());
}

TEST_F(EditTest, TheProcedureSwallowsEnterAndTabCharactersAndRightButtonUps) {
  EditClassRecorder recorder;
  iCustomEdit* c = Make(10, 10);
  ASSERT_NE(nullptr, c);
  ASSERT_EQ(EditClassRecorder::Proc(), c->GetOldWndProc());
  HWND edit = c->GetHWnd();
  EXPECT_NE(0, c->SetText("ab"));
  SendMessageA(edit, EM_SETSEL, 2, 2);
  EXPECT_EQ(0, SendMessageA(edit, WM_CHAR, '\r', 0));
  EXPECT_EQ(0, SendMessageA(edit, WM_CHAR, '\t', 0));
  EXPECT_EQ(0, SendMessageA(edit, WM_RBUTTONUP, 0, MAKELPARAM(3, 3)));
  EXPECT_FALSE(recorder.SawChar(edit, '\r'));
  EXPECT_FALSE(recorder.SawChar(edit, '\t'));
  EXPECT_FALSE(recorder.Saw(WM_RBUTTONUP));
  EXPECT_STREQ("ab", c->GetText());
  // Anything else goes on to the edit window's own procedure.
  SendMessageA(edit, WM_CHAR, 'c', 0);
  EXPECT_TRUE(recorder.SawChar(edit, 'c'));
  EXPECT_STREQ("abc", c->GetText());
  // The key messages sent straight to the window are told too.
  SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ((std::vector<Told>{{WM_EDITRETURN, reinterpret_cast<WPARAM>(edit)}}), g_told);
}

TEST_F(EditTest, GetTextReadsAtMost255Characters) {
  iCustomEdit* c = Make(0, 0);
  ASSERT_NE(nullptr, c);
  const std::string long_(300, 'x');
  EXPECT_NE(0, c->SetText(long_.c_str()));
  EXPECT_EQ(std::string(255, 'x'), c->GetText());
  c->SetText("short");
  EXPECT_STREQ("short", c->GetText());
  // GBK text goes through the ANSI window functions unchanged.
  c->SetText("\xd6\xd0\xce\xc4");
  EXPECT_STREQ("\xd6\xd0\xce\xc4", c->GetText());
}

// ---- focus and Tab ---------------------------------------------------------------------

TEST_F(EditTest, TabTellsTheGameThenWalksToTheNextVisibleControl) {
  EditClassRecorder recorder;
  iCustomEdit* a = Make(0, 0);
  iCustomEdit* b = Make(0, 30);
  iCustomEdit* c = Make(0, 60);
  ASSERT_TRUE(a && b && c);
  ASSERT_EQ(EditClassRecorder::Proc(), c->GetOldWndProc());
  EXPECT_EQ(c, GetActiveCustomEdit());
  ASSERT_TRUE(PressAndWait(VK_TAB, 1));
  EXPECT_EQ((Told{WM_EDITTAB, reinterpret_cast<WPARAM>(c->GetHWnd())}), g_told[0]);
  EXPECT_EQ(a, GetActiveCustomEdit());
  EXPECT_EQ(a->GetHWnd(), GetFocus());
  // A hidden control is passed over.
  b->Hide();
  ASSERT_TRUE(PressAndWait(VK_TAB, 2));
  EXPECT_EQ((Told{WM_EDITTAB, reinterpret_cast<WPARAM>(a->GetHWnd())}), g_told[1]);
  EXPECT_EQ(c, GetActiveCustomEdit());
  EXPECT_EQ(c->GetHWnd(), GetFocus());
  Pump();
  // The Tab keys went on to the edit windows; their characters never did.
  EXPECT_TRUE(recorder.Saw(c->GetHWnd(), WM_KEYDOWN, VK_TAB));
  EXPECT_FALSE(recorder.SawChar(a->GetHWnd(), '\t'));
  EXPECT_FALSE(recorder.SawChar(c->GetHWnd(), '\t'));
  EXPECT_STREQ("", a->GetText());
  EXPECT_STREQ("", c->GetText());
}

TEST_F(EditTest, TabInTheOnlyControlKeepsItActiveAndFocused) {
  iCustomEdit* a = Make(0, 0);
  ASSERT_TRUE(PressAndWait(VK_TAB, 1));
  EXPECT_EQ(WM_EDITTAB, g_told[0].message);
  EXPECT_EQ(a, GetActiveCustomEdit());
  EXPECT_EQ(a->GetHWnd(), GetFocus());
}

TEST_F(EditTest, TheFocusMakesAControlActiveAndSetActiveNullGivesItBack) {
  iCustomEdit* a = Make(0, 0);
  iCustomEdit* b = Make(0, 30);
  EXPECT_EQ(b, GetActiveCustomEdit());
  // The game (or a click) gives a control the focus: it becomes active.
  SetFocus(a->GetHWnd());
  EXPECT_EQ(a, GetActiveCustomEdit());
  // The game takes the focus; SetActiveCustomEdit(null) gives it back.
  SetFocus(window_);
  EXPECT_EQ(window_, GetFocus());
  SetActiveCustomEdit(nullptr);
  EXPECT_EQ(a->GetHWnd(), GetFocus());
  EXPECT_EQ(a, GetActiveCustomEdit());
  SetActiveCustomEdit(b);
  EXPECT_EQ(b->GetHWnd(), GetFocus());
  // Typed keys go to the active control.
  ASSERT_TRUE(Type(b, "b", "b"));
  EXPECT_STREQ("", a->GetText());
}

// ---- games that remove controls from their handlers ----------------------------------------

TEST_F(EditTest, RemovingTheControlInItsEnterHandlerIsSafe) {
  iCustomEdit* a = Make(0, 0);
  iCustomEdit* b = Make(0, 30);
  ASSERT_TRUE(a && b);
  HWND edit = b->GetHWnd();
  g_onTold = [](UINT message) {
    if (message == WM_EDITRETURN) RemoveCustomEdit(GetActiveCustomEdit());
  };
  ASSERT_TRUE(PressAndWait(VK_RETURN, 1));
  Pump();
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ((std::list<iCustomEdit*>{a}), g_CustomEditList);
  EXPECT_EQ(nullptr, GetActiveCustomEdit());
  // The same through a message sent to the window.
  SetActiveCustomEdit(a);
  edit = a->GetHWnd();
  EXPECT_EQ(0, SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0));
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_TRUE(g_CustomEditList.empty());
}

TEST_F(EditTest, ReleasingEveryControlInTheTabHandlerIsSafe) {
  iCustomEdit* a = Make(0, 0);
  iCustomEdit* b = Make(0, 30);
  ASSERT_TRUE(a && b);
  g_onTold = [](UINT message) {
    if (message == WM_EDITTAB) ReleaseCustomEdit();
  };
  ASSERT_TRUE(PressAndWait(VK_TAB, 1));
  Pump();
  EXPECT_TRUE(g_CustomEditList.empty());
  EXPECT_EQ(nullptr, GetActiveCustomEdit());
}

// ---- drawing ---------------------------------------------------------------------------

TEST_F(EditTest, ShowCustomEditPutsTheVisibleEditWindowsPixelsOntoTheBackBuffer) {
  iCustomEdit* c = Make(12, 30, 100, 20);
  iCustomEdit* hidden = Make(12, 60, 100, 20);
  ASSERT_TRUE(c && hidden);
  c->SetText("Zelk");
  hidden->SetText("hidden");
  hidden->Hide();
  EXPECT_FALSE(IsWindowVisible(hidden->GetHWnd()));
  EXPECT_FALSE(hidden->IsVisible());
  RedrawWindow(c->GetHWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  iBitmapX* back = display_->GetBackBitmap();
  const int bytes = DesktopDepth() == 32 ? 4 : 2;
  const uint32_t marker = OnSurface(0x8410, bytes);
  ASSERT_EQ(0, display_->FillSurface(back, marker));
  ShowCustomEdit();
  SurfacePixels got = ReadSurface(back->GetSurface());
  // The edit's background (the system's window colour) with the text on it.
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const uint32_t r = GetRValue(window), g = GetGValue(window), b = GetBValue(window);
  const uint32_t background = bytes == 4 ? (r << 16 | g << 8 | b) : ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
  int plain = 0, text = 0;
  for (int y = 0; y < kGameH; ++y)
    for (int x = 0; x < kGameW; ++x) {
      const bool in = x >= 12 && x < 112 && y >= 30 && y < 50;
      if (!in) {
        ASSERT_EQ(marker, got.At(x, y)) << x << "," << y;
        continue;
      }
      ASSERT_NE(marker, got.At(x, y)) << x << "," << y;
      (got.At(x, y) == background ? plain : text)++;
    }
  EXPECT_GT(text, 10);
  EXPECT_GT(plain, text);
  // Past the text the field is plain.
  EXPECT_EQ(background, got.At(108, 40));
  // Shown again, it is drawn again.
  hidden->Show();
  EXPECT_TRUE(IsWindowVisible(hidden->GetHWnd()));
  UpdateWindow(hidden->GetHWnd());
  ASSERT_EQ(0, display_->FillSurface(back, marker));
  ShowCustomEdit();
  got = ReadSurface(back->GetSurface());
  EXPECT_NE(marker, got.At(14, 62));
}

TEST_F(EditTest, ADrawWithoutASurfaceDrawsNothing) {
  iCustomEdit* c = CreateCustomEdit(window_, nullptr, 0, 0, 50, 16, false, false, false, false);
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(nullptr, static_cast<CCustomEdit*>(c)->SurfaceBitmap());
  iBitmapX* back = display_->GetBackBitmap();
  ASSERT_EQ(0, display_->FillSurface(back, 0));
  EXPECT_EQ(0, c->Draw());
  ShowCustomEdit();
  for (uint32_t v : ReadSurface(back->GetSurface()).pixels) ASSERT_EQ(0u, v);
}

// ---- the caret -------------------------------------------------------------------------

// A surface value of a system colour: 0x00RRGGBB on a 32-bit surface, 565 on a 16-bit one.
uint32_t SurfaceColour(COLORREF c, int bytes) {
  const uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return bytes == 4 ? (r << 16 | g << 8 | b) : ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// A pixel with every colour bit flipped, as the system's solid caret draws
// over it.
uint32_t Inverted(uint32_t v, int bytes) { return v ^ (bytes == 4 ? 0x00FFFFFFu : 0xFFFFu); }

// Where the edit control puts its caret after the first `chars` characters
// of its text, worked from its formatting rectangle and its font: the
// text's width right of the rectangle's left edge, at its top, one line of
// the font (the system font while none is set) high.
struct CaretColumn {
  int x, top, height;
};

CaretColumn CaretAfter(HWND edit, const char* text, int chars) {
  RECT format = {};
  SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0));
  HDC dc = GetDC(edit);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SIZE size = {};
  if (chars > 0) GetTextExtentPoint32A(dc, text, chars, &size);
  SelectObject(dc, old);
  ReleaseDC(edit, dc);
  return {static_cast<int>(format.left + size.cx), static_cast<int>(format.top), static_cast<int>(metrics.tmHeight)};
}

// The system's caret shows for the first blink time of every period of
// twice that, by timeGetTime.
bool CaretOnAt(DWORD now, UINT blink) { return now % (2 * blink) < blink; }

class CaretTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    blink_ = GetCaretBlinkTime();
    // Off halves need a blinking caret: Wine's default is 500 ms.
    ASSERT_TRUE(blink_ != 0 && blink_ != INFINITE && blink_ < 5000) << blink_;
  }

  // The back buffer, marked, with the controls drawn on it at a moment when
  // the caret is on (or off): waits for that half of the blink period, and
  // keeps a frame only when the clock read before and after the drawing
  // lies in that same half.
  SurfacePixels DrawWhenCaret(bool on) {
    iBitmapX* back = display_->GetBackBitmap();
    for (int tries = 0; tries < 20; ++tries) {
      Pump();
      const DWORD before = timeGetTime();
      if (CaretOnAt(before, blink_) != on) {
        const DWORD left = blink_ - before % blink_;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left + 1, QS_ALLINPUT);
        continue;
      }
      EXPECT_EQ(0, display_->FillSurface(back, kMarker));
      ShowCustomEdit();
      const DWORD after = timeGetTime();
      if (after - before < blink_ && CaretOnAt(after, blink_) == on) return ReadSurface(back->GetSurface());
    }
    ADD_FAILURE() << "no frame inside one half of the caret's blink period";
    return {};
  }

  // Frames `on` and `off` agree everywhere except in the caret's column of
  // the control at (left, top), which `on` has inverted.
  static void ExpectCaretOnlyIn(const SurfacePixels& on, const SurfacePixels& off, int left, int top,
                                const CaretColumn& caret) {
    ASSERT_EQ(off.pixels.size(), on.pixels.size());
    ASSERT_FALSE(on.pixels.empty());
    int inverted = 0;
    for (int y = 0; y < on.height; ++y)
      for (int x = 0; x < on.width; ++x) {
        const bool in = x == left + caret.x && y >= top + caret.top && y < top + caret.top + caret.height;
        if (in) {
          ASSERT_EQ(Inverted(off.At(x, y), on.bytes), on.At(x, y)) << x << "," << y;
          ++inverted;
        } else {
          ASSERT_EQ(off.At(x, y), on.At(x, y)) << x << "," << y;
        }
      }
    EXPECT_EQ(caret.height, inverted);
  }

  static constexpr uint32_t kMarker = 0x4210;
  UINT blink_ = 0;
};

TEST_F(CaretTest, IsDrawnRightOfTheTypedTextWhileOnAndNotWhileOff) {
  iCustomEdit* c = Make(12, 30, 100, 20);
  ASSERT_NE(nullptr, c);
  ASSERT_TRUE(Type(c, "zelk42", "zelk42"));
  const CaretColumn caret = CaretAfter(c->GetHWnd(), "zelk42", 6);
  ASSERT_GT(caret.x, 20);
  ASSERT_GT(caret.height, 8);
  ASSERT_LE(caret.top + caret.height, 20);
  const SurfacePixels on = DrawWhenCaret(true);
  const SurfacePixels off = DrawWhenCaret(false);
  ExpectCaretOnlyIn(on, off, 12, 30, caret);
  // Past the text, the off frame has the plain field there and the on
  // frame a bar of the text's colour: black on white.
  const int bytes = on.bytes;
  for (int y = 30 + caret.top; y < 30 + caret.top + caret.height; ++y) {
    EXPECT_EQ(SurfaceColour(GetSysColor(COLOR_WINDOW), bytes), off.At(12 + caret.x, y)) << y;
    EXPECT_EQ(SurfaceColour(GetSysColor(COLOR_WINDOWTEXT), bytes), on.At(12 + caret.x, y)) << y;
  }
}

TEST_F(CaretTest, MovesWithTheEditControlsCaret) {
  iCustomEdit* c = Make(12, 30, 100, 20);
  ASSERT_NE(nullptr, c);
  HWND edit = c->GetHWnd();
  ASSERT_TRUE(Type(c, "zelk42", "zelk42"));
  ASSERT_TRUE(Press(VK_HOME));
  ASSERT_TRUE(PumpUntil([&] { return SendMessageA(edit, EM_GETSEL, 0, 0) == 0; }));
  const CaretColumn home = CaretAfter(edit, "zelk42", 0);
  SurfacePixels off = DrawWhenCaret(false);
  ExpectCaretOnlyIn(DrawWhenCaret(true), off, 12, 30, home);
  // Two to the right: after "ze".
  ASSERT_TRUE(Press(VK_RIGHT) && Press(VK_RIGHT));
  ASSERT_TRUE(PumpUntil([&] { return SendMessageA(edit, EM_GETSEL, 0, 0) == MAKELRESULT(2, 2); }));
  const CaretColumn after2 = CaretAfter(edit, "zelk42", 2);
  ASSERT_GT(after2.x, home.x);
  off = DrawWhenCaret(false);
  ExpectCaretOnlyIn(DrawWhenCaret(true), off, 12, 30, after2);
}

TEST_F(CaretTest, IsDrawnOnlyInTheControlThatHasTheFocus) {
  iCustomEdit* a = Make(12, 30, 100, 20);
  iCustomEdit* b = Make(12, 60, 100, 20);
  ASSERT_TRUE(a && b);
  b->SetText("b");
  SetActiveCustomEdit(a);
  ASSERT_TRUE(Type(a, "zelk", "zelk"));
  const CaretColumn caret = CaretAfter(a->GetHWnd(), "zelk", 4);
  const SurfacePixels off = DrawWhenCaret(false);
  ExpectCaretOnlyIn(DrawWhenCaret(true), off, 12, 30, caret);
  // The game takes the focus: no control shows a caret, even while on.
  SetFocus(window_);
  ASSERT_EQ(window_, GetFocus());
  ExpectCaretOnlyIn(DrawWhenCaret(true), off, 12, 30, {caret.x, caret.top, 0});
  // Given back, it is there again.
  SetActiveCustomEdit(nullptr);
  ASSERT_EQ(a->GetHWnd(), GetFocus());
  ExpectCaretOnlyIn(DrawWhenCaret(true), off, 12, 30, caret);
}

// ---- the end of a control ----------------------------------------------------------------

TEST_F(EditTest, APasswordControlLeavesNoTextBehindInItsMemory) {
  alignas(CCustomEdit) unsigned char storage[sizeof(CCustomEdit)];
  auto* c = new (storage) CCustomEdit;
  ASSERT_EQ(0, c->Create(window_, display_, 0, 0, 80, 16, true, false, false, false));
  HWND edit = c->GetHWnd();
  c->SetText("hunter2");
  EXPECT_STREQ("hunter2", c->GetText());
  c->~CCustomEdit();
  EXPECT_FALSE(IsWindow(edit));
  const std::string memory(reinterpret_cast<const char*>(storage), sizeof storage);
  EXPECT_EQ(std::string::npos, memory.find("hunter2"));
}

TEST_F(EditTest, DeletingAControlDirectlyTakesItOutOfTheRegistry) {
  iCustomEdit* a = Make(0, 0);
  iCustomEdit* b = Make(0, 30);
  delete b;
  EXPECT_EQ((std::list<iCustomEdit*>{a}), g_CustomEditList);
  EXPECT_EQ(nullptr, GetActiveCustomEdit());
  ShowCustomEdit();
}

}  // namespace
