// The slots that the library's implementation classes add after the
// exported interfaces' slots, and which inherited bodies they replace. The
// classes are internal, so this test links the library's objects.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Zelk.h"
#include "graphics2d/bitmap/animation.h"
#include "graphics2d/display/display.h"
#include "graphics2d/display/win/ddraw_display.h"
#include "tests/abi/abi_probe.h"

namespace {

using namespace zelk::abi;

// A probe adds one virtual operation after its class's: its slot is the
// class's slot count.
struct CBitmapEnd : CBitmapX { virtual void End(); };
struct AnimationEnd : CAnimation { virtual void End(); };
struct CDisplayEnd : CDisplay { virtual void End(); };
struct DDrawDisplayEnd : CDDrawDisplay { virtual void End(); };

// The classes' vtables, by their (i686 MinGW) assembler names: each starts
// with the offset to the top and the type information, then the
// destructor's two entries.
extern void* const kBitmapTable[] __asm__("__ZTV8CBitmapX");
extern void* const kAnimationTable[] __asm__("__ZTV10CAnimation");
extern void* const kDisplayTable[] __asm__("__ZTV8CDisplay");
extern void* const kDDrawDisplayTable[] __asm__("__ZTV13CDDrawDisplay");

}  // namespace

// CBitmapX adds SaveRLE after the interface; CAnimation adds nothing.
TEST(ImplementationSlots, BitmapImplementationsAddSaveRLEOnly) {
  ExpectSlots({ZELK_SLOT(CBitmapX, 55, void, SaveRLE, (const char*))}, 55);
  EXPECT_EQ(56, SlotOf(&CBitmapEnd::End));
  EXPECT_EQ(56, SlotOf(&AnimationEnd::End));
}

// CDisplay's nine slots after the interface's, which the DirectDraw display
// overrides or inherits.
TEST(ImplementationSlots, DisplayImplementationAddsNineSlots) {
  ExpectSlots({
      ZELK_SLOT(CDisplay, 125, HRESULT, UpdateRect, (RECT*)),
      ZELK_SLOT(CDisplay, 126, int, Reserved126, ()),
      ZELK_SLOT(CDisplay, 127, int, CreateGrid, ()),
      ZELK_SLOT(CDisplay, 128, int, DeleteGrid, ()),
      ZELK_SLOT(CDisplay, 129, int, ClipBitmap, (int, int, iBitmapX*, iBitmapX*, RECT*, int*, int*)),
      ZELK_SLOT(CDisplay, 130, int, IntersectCell,
                (int, int, int, int, int, int, int, int, int, int, RECT*, int*, int*)),
      ZELK_SLOT(CDisplay, 131, int, Reserved131, (int, int, int)),
      ZELK_SLOT(CDisplay, 132, WORD, ConvertColor565, (DWORD)),
      ZELK_SLOT(CDisplay, 133, void, ConvertRGB24, (const BYTE*, WORD*, int, int, int, int)),
  }, 125);
  EXPECT_EQ(134, SlotOf(&CDisplayEnd::End));
}


// The vtable entry of slot s (s >= 1).
void* VtableEntry(void* const* table, int slot) { return table[2 + slot + 1]; }

// Slots 1 to last of the derived class's exported vtable hold their own
// bodies exactly at the slots `replaced` and the base class's everywhere
// else; the slots `open` are not looked at.
void ExpectReplacedSlots(void* const* baseTable, void* const* derivedTable, int last,
                         const std::set<int>& replaced, const std::set<int>& open = {}) {
    for (int slot = 1; slot <= last; ++slot) {
    if (open.count(slot) != 0) continue;
    void* base = VtableEntry(baseTable, slot);
    void* derived = VtableEntry(derivedTable, slot);
    if (replaced.count(slot) != 0) {
      EXPECT_NE(base, derived) << "slot " << slot << " keeps the base body";
    } else {
      EXPECT_EQ(base, derived) << "slot " << slot << " is replaced";
    }
  }
}

// The DirectDraw display replaces exactly the bodies that do nothing in
// memory (set-up, presentation, gamma, the DirectDraw objects, the surface
// bitmaps and GDI text, the rectangle copy) and inherits every other
// operation, the blits and draws among them, unchanged.
TEST(ImplementationSlots, DirectDrawDisplayReplacesTheScreenBodiesOnly) {
  ExpectReplacedSlots(kDisplayTable, kDDrawDisplayTable, 133,
                      {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  18,  19,  20,
                       22,  23,  103, 104, 105, 110, 111, 112, 113, 114, 115, 116, 117, 125});
}

// An animation gives its own behaviour to the key, the size and pixel read
// of the current frame, cropping, encoding, the package saver and every
// playback slot; the rest act on its own empty bitmap fields.
TEST(ImplementationSlots, AnimationReplacesTheFrameSlotsOnly) {
  std::set<int> replaced = {5, 12, 13, 20, 32, 33, 34, 36};
  for (int slot = 39; slot <= 54; ++slot) replaced.insert(slot);
  ExpectReplacedSlots(kBitmapTable, kAnimationTable, 55, replaced);
}

// The DirectDraw display adds one slot of its own.
TEST(ImplementationSlots, DirectDrawDisplayAddsReleaseDirectDraw) {
  ExpectSlots({ZELK_SLOT(CDDrawDisplay, 134, int, ReleaseDirectDraw, ())}, 134);
  EXPECT_EQ(135, SlotOf(&DDrawDisplayEnd::End));
}

// The unclipped blit workers, which the dirty-cell grid calls directly, and
// the DirectDraw display's set-up steps are plain members with these types.
#define ZELK_PLAIN(cls, result, name, args) \
  { -1, #name, SlotOf(static_cast<result(cls::*) args>(&cls::name)) }

TEST(ImplementationSlots, WorkersAndSetUpStepsArePlainMembers) {
  const std::vector<SlotRow> rows = {
      ZELK_PLAIN(CDisplay, int, BltNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*, bool)),
      ZELK_PLAIN(CDisplay, int, BltMMXNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*, bool)),
      ZELK_PLAIN(CDisplay, int, BltAlphaNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*, int, bool)),
      ZELK_PLAIN(CDisplay, int, BltAlphaMMXNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*, int, bool)),
      ZELK_PLAIN(CDisplay, int, BltAlphaChannelNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_PLAIN(CDisplay, int, BltAlphaChannelMMXNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_PLAIN(CDisplay, int, BltAddNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_PLAIN(CDisplay, int, BltAddMMXNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_PLAIN(CDisplay, int, BltSubNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*)),
      ZELK_PLAIN(CDisplay, int, BltSubMMXNoClip, (int, int, iBitmapX*, iBitmapX*, RECT*)),
      ZELK_PLAIN(CDDrawDisplay, HRESULT, InitWindowed, (HWND, int, int, bool)),
      ZELK_PLAIN(CDDrawDisplay, HRESULT, InitFullScreen, (HWND, int, int)),
      ZELK_PLAIN(CDDrawDisplay, HRESULT, RefreshBackBuffer, ()),
  };
  for (const SlotRow& row : rows) EXPECT_EQ(-1, row.actual) << row.name << " is virtual";
}
