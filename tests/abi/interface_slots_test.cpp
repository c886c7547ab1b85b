// The slot order and the exact type of every virtual operation of the
// exported interfaces, as a game compiled against the headers sees them,
// (The slots the library's own classes add are tested with those classes.)
// A row that does not compile names an operation whose type changed.
#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <vector>

#include "Zelk.h"
#include "tests/abi/abi_probe.h"

using zelk::abi::SlotOf;
using zelk::abi::ExpectSlots;
using zelk::abi::SlotRow;

namespace {

// Each probe adds one virtual operation after its base's: its slot is the
// base's slot count, so a slot added or lost anywhere shows.
struct FilePackageEnd : iFilePackage { virtual void End(); };
// The probes are never instantiated, which is why End can stay without a body: a pointer to a
// virtual member holds only a table offset, so taking &FilePackageEnd::End needs no address from
// the linker. Creating an object of a probe would need its vtable, and that could not be linked
// while End is undefined.
struct IniFileEnd : iIniFile { virtual void End(); };
// End must not match an operation of the base. If an interface declared a virtual End() without
// arguments, the probe's End would override it and report that operation's slot instead of the one
// after the last. IsEnd, which iBitmapX has, is a different name and does no harm.
struct BitmapEnd : iBitmapX { virtual void End(); };
// Being structs, the probes derive publicly and leave End public, so the tests can name both
// &DisplayEnd::End and the inherited operations without friend declarations.
struct DisplayEnd : iDisplay { virtual void End(); };
struct CustomEditEnd : iCustomEdit { virtual void End(); };
struct KeyboardEnd : iKeyboard { virtual void End(); };
struct MouseEnd : iMouse { virtual void End(); };
struct NetEnd : iNet { virtual void End(); };
struct WeatherEnd : iWeather { virtual void End(); };
struct RenderEnd : i3DRender { virtual void End(); };
struct TextureEnd : iTexture { virtual void End(); };
struct MappedEnd : iMapped { virtual void End(); };
struct MeshEnd : iMesh { virtual void End(); };

// Three checks work together, here and in the tests below. The rows pin each listed operation to
// its slot, the End probe catches an operation added behind the last row, and the size catches
// data or a second table pointer. None of them creates an object or calls an operation, so no
// package file is needed.
TEST(InterfaceSlots, FilePackage) {
  // The closing 1 is the slot the first row must have, because slot 0 stands for the destructor.
  // With 8-byte pointers LocateFile is entry 3 at byte 24, so its member pointer holds 25, and (25
  // - 1) / 8 - 1 gives 2. Reserved5 is checked like the rest: dropping it from the interface would
  // move GetPackageName from 6 to 5 and break callers already compiled.
  ExpectSlots({
      ZELK_SLOT(iFilePackage, 1, void, Open, (const char*)),
      ZELK_SLOT(iFilePackage, 2, bool, LocateFile, (const char*)),
      ZELK_SLOT(iFilePackage, 3, long, GetCurrentFileSize, ()),
      ZELK_SLOT(iFilePackage, 4, long, ReadCurrentFile, (unsigned char*, int*)),
      ZELK_SLOT(iFilePackage, 5, void, Reserved5, ()),
      ZELK_SLOT(iFilePackage, 6, char*, GetPackageName, ()),
  }, 1);
  // Six operations after slot 0 put End at 7: with 8-byte pointers that is entry 8, byte 64,
  // member pointer 65, and 64 / 8 - 1 = 7. The rows alone would still pass if a seventh operation
  // were appended to the interface; End would then give 8 and fail here.
  EXPECT_EQ(7, SlotOf(&FilePackageEnd::End));
  // An interface with virtual functions and one table pointer is exactly one pointer wide. A data
  // member would make it larger and move the fields of classes that derive from it; a second
  // polymorphic base would add another table pointer.
  EXPECT_EQ(sizeof(void*), sizeof(iFilePackage)) << "the interface holds no data";
}

// ReadStringAt and ReadKeyAt have the same type, char*(char*, int), so the cast in the row cannot
// tell them apart. If the header swapped them, everything would still compile, and only the
// numbers would show it: ReadStringAt would give 10 instead of 8, and ReadKeyAt 8 instead of 10.
TEST(InterfaceSlots, IniFile) {
  ExpectSlots({
      ZELK_SLOT(iIniFile, 1, char*, GetData, ()),
      ZELK_SLOT(iIniFile, 2, int, GetLineNumber, (int)),
      ZELK_SLOT(iIniFile, 3, bool, Load, (char*, iFilePackage*)),
      ZELK_SLOT(iIniFile, 4, void, Close, ()),
      ZELK_SLOT(iIniFile, 5, bool, Save, (char*)),
      ZELK_SLOT(iIniFile, 6, int, ReadIntAt, (char*, int)),
      ZELK_SLOT(iIniFile, 7, int, ReadInt, (char*, char*)),
      ZELK_SLOT(iIniFile, 8, char*, ReadStringAt, (char*, int)),
      ZELK_SLOT(iIniFile, 9, char*, ReadString, (char*, char*)),
      ZELK_SLOT(iIniFile, 10, char*, ReadKeyAt, (char*, int)),
      ZELK_SLOT(iIniFile, 11, bool, WriteString, (char*, char*, char*)),
      ZELK_SLOT(iIniFile, 12, bool, WriteInt, (char*, char*, int)),
      ZELK_SLOT(iIniFile, 13, int, GetKeyCount, (char*)),
      ZELK_SLOT(iIniFile, 14, int, FindSectionEnd, (char*)),
  }, 1);
  // Fourteen operations fill slots 1 to 14. When one is appended on purpose, both a new row 15 and
  // the 16 expected here are needed; the row alone leaves this check failing.
  EXPECT_EQ(15, SlotOf(&IniFileEnd::End));
  EXPECT_EQ(sizeof(void*), sizeof(iIniFile));
}

// Long runs of this table share one type: the getters in slots 12 to 18 and 26 to 31 all return
// int and take nothing. Their order is held by the slot numbers alone, so a swap of GetContentLeft
// and GetContentRight compiles and fails only when the test runs.
TEST(InterfaceSlots, BitmapX) {
  // SetSurfaceColorKey takes a COLORREF, which is a DWORD, while SetColorKey takes a 16-bit WORD.
  // Changing either to the other's width stops the row from compiling. The getters are cast to
  // non-const types, so adding const to one in the interface breaks its row too.
  ExpectSlots({
      ZELK_SLOT(iBitmapX, 1, void, SetWidth, (int)),
      ZELK_SLOT(iBitmapX, 2, void, SetHeight, (int)),
      ZELK_SLOT(iBitmapX, 3, void, SetPitchPad, (int)),
      ZELK_SLOT(iBitmapX, 4, void, SetSurfaceColorKey, (COLORREF)),
      ZELK_SLOT(iBitmapX, 5, void, SetColorKey, (WORD)),
      ZELK_SLOT(iBitmapX, 6, void, SetBuffer, (void*)),
      ZELK_SLOT(iBitmapX, 7, void, SetFormat, (int)),
      ZELK_SLOT(iBitmapX, 8, void, SetType, (int)),
      ZELK_SLOT(iBitmapX, 9, void, SetDataSize, (int)),
      ZELK_SLOT(iBitmapX, 10, void, SetAlphaFlag, (bool)),
      ZELK_SLOT(iBitmapX, 11, void, SetPalette, (tagPalette*)),
      ZELK_SLOT(iBitmapX, 12, int, GetWidth, ()),
      ZELK_SLOT(iBitmapX, 13, int, GetHeight, ()),
      ZELK_SLOT(iBitmapX, 14, int, GetPitch, ()),
      ZELK_SLOT(iBitmapX, 15, int, GetPitchPad, ()),
      ZELK_SLOT(iBitmapX, 16, int, GetDataSize, ()),
      ZELK_SLOT(iBitmapX, 17, int, GetFormat, ()),
      ZELK_SLOT(iBitmapX, 18, int, GetType, ()),
      ZELK_SLOT(iBitmapX, 19, WORD, GetColorKey, ()),
      ZELK_SLOT(iBitmapX, 20, WORD, GetPixel, (int, int)),
      ZELK_SLOT(iBitmapX, 21, tagPalette*, GetPalette, ()),
      ZELK_SLOT(iBitmapX, 22, bool, HasAlpha, ()),
      ZELK_SLOT(iBitmapX, 23, void*, GetBuffer, ()),
      ZELK_SLOT(iBitmapX, 24, BYTE*, GetAlphaBuffer, ()),
      ZELK_SLOT(iBitmapX, 25, IDirectDrawSurface7*, GetSurface, ()),
      ZELK_SLOT(iBitmapX, 26, int, GetContentWidth, ()),
      ZELK_SLOT(iBitmapX, 27, int, GetContentHeight, ()),
      ZELK_SLOT(iBitmapX, 28, int, GetContentLeft, ()),
      ZELK_SLOT(iBitmapX, 29, int, GetContentRight, ()),
      ZELK_SLOT(iBitmapX, 30, int, GetContentTop, ()),
      ZELK_SLOT(iBitmapX, 31, int, GetContentBottom, ()),
      ZELK_SLOT(iBitmapX, 32, void, TrimToContent, ()),
      ZELK_SLOT(iBitmapX, 33, void, CompressRLE, ()),
      ZELK_SLOT(iBitmapX, 34, void, CompressRLELiteral, ()),
      ZELK_SLOT(iBitmapX, 35, void, ConvertGrey, ()),
      ZELK_SLOT(iBitmapX, 36, void, SaveAnimation, (const char*)),
      ZELK_SLOT(iBitmapX, 37, void, SaveBMP, (const char*)),
      ZELK_SLOT(iBitmapX, 38, void, SaveJPG, (const char*, int)),
      ZELK_SLOT(iBitmapX, 39, void, Play, ()),
      ZELK_SLOT(iBitmapX, 40, void, Stop, ()),
      ZELK_SLOT(iBitmapX, 41, int, GetFrameCount, ()),
      ZELK_SLOT(iBitmapX, 42, void, SetFrame, (int)),
      ZELK_SLOT(iBitmapX, 43, void, SetDelay, (int)),
      ZELK_SLOT(iBitmapX, 44, void, SetFramesColorKey, (WORD)),
      ZELK_SLOT(iBitmapX, 45, void, NextFrame, ()),
      ZELK_SLOT(iBitmapX, 46, void, PrevFrame, ()),
      ZELK_SLOT(iBitmapX, 47, iBitmapX*, GetCurrentFrame, ()),
      ZELK_SLOT(iBitmapX, 48, void, FirstFrame, ()),
      ZELK_SLOT(iBitmapX, 49, void, SetFrameDelay, (int)),
      ZELK_SLOT(iBitmapX, 50, int, GetFrameOffsetX, ()),
      ZELK_SLOT(iBitmapX, 51, int, GetFrameOffsetY, ()),
      ZELK_SLOT(iBitmapX, 52, bool, IsFirstFrame, ()),
      ZELK_SLOT(iBitmapX, 53, bool, IsEnd, ()),
      ZELK_SLOT(iBitmapX, 54, void, SeekFrame, (int)),
  }, 1);
  // One operation inserted after GetPixel would push GetPalette from 21 to 22 and each later one
  // up by one. The 34 rows from 21 to 54 would then fail together and End would give 56, so the
  // first failing row points at the place of the insertion.
  EXPECT_EQ(55, SlotOf(&BitmapEnd::End));
  EXPECT_EQ(sizeof(void*), sizeof(iBitmapX));
}


// The blits come in pairs, with the form that takes a RECT* first and the whole-bitmap form in the
// next slot, as in BltRect 41 and Blt 42. BltRect and BltMMXRect have identical types, as do other
// plain and MMX forms, so calling through a wrong slot among them would draw by another routine
// without a compile error.
TEST(InterfaceSlots, Display) {
  // ExpectSlots also checks the table itself. It compares each row's number with the previous one
  // plus 1 and then goes on from the row's own number, so a missing row 57 is reported once,
  // before 58, and the later rows are not blamed. It uses EXPECT rather than ASSERT, so one run
  // lists every wrong slot.
  ExpectSlots({
      ZELK_SLOT(iDisplay, 1, HRESULT, Create, (HWND, int, int, bool, bool)),
      ZELK_SLOT(iDisplay, 2, HRESULT, UpdateScreen, ()),
      ZELK_SLOT(iDisplay, 3, int, UpdateWindowRect, ()),
      ZELK_SLOT(iDisplay, 4, HRESULT, Present, ()),
      ZELK_SLOT(iDisplay, 5, HRESULT, PresentWindow, ()),
      ZELK_SLOT(iDisplay, 6, HRESULT, PresentRegion, (int, int, int, int)),
      ZELK_SLOT(iDisplay, 7, HRESULT, PresentSize, (int, int)),
      ZELK_SLOT(iDisplay, 8, HRESULT, RestoreSurfaces, ()),
      ZELK_SLOT(iDisplay, 9, HRESULT, AdjustGamma, (int, int)),
      ZELK_SLOT(iDisplay, 10, HRESULT, SetGamma, (DDGAMMARAMP*)),
      ZELK_SLOT(iDisplay, 11, HRESULT, RestoreGamma, ()),
      ZELK_SLOT(iDisplay, 12, HWND, GetHWnd, ()),
      ZELK_SLOT(iDisplay, 13, void, SetRenderTarget, (iBitmapX*)),
      ZELK_SLOT(iDisplay, 14, int, GetWidth, ()),
      ZELK_SLOT(iDisplay, 15, int, GetHeight, ()),
      ZELK_SLOT(iDisplay, 16, BOOL, GetMousePos, (POINT*)),
      ZELK_SLOT(iDisplay, 17, void, ShowFPS, (bool)),
      ZELK_SLOT(iDisplay, 18, int, GetVideoMemory, (int*, int*)),
      ZELK_SLOT(iDisplay, 19, IDirectDraw7*, GetDirectDraw, ()),
      ZELK_SLOT(iDisplay, 20, DDCAPS*, GetDisplayCaps, ()),
      ZELK_SLOT(iDisplay, 21, bool, IsGammaSupported, ()),
      ZELK_SLOT(iDisplay, 22, iBitmapX*, GetPrimaryBitmap, ()),
      ZELK_SLOT(iDisplay, 23, iBitmapX*, GetBackBitmap, ()),
      ZELK_SLOT(iDisplay, 24, iBitmapX*, GetRenderTarget, ()),
      ZELK_SLOT(iDisplay, 25, int, GetPixelFormat, ()),
      ZELK_SLOT(iDisplay, 26, iBitmapX*, CreateBitmap, (int, int, bool)),
      ZELK_SLOT(iDisplay, 27, iBitmapX*, CreateBitmapUncleared, (int, int, bool)),
      ZELK_SLOT(iDisplay, 28, iBitmapX*, CreateRLEBitmap, (int, int, int, int)),
      ZELK_SLOT(iDisplay, 29, iBitmapX*, LoadRLE, (const char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 30, iBitmapX*, LoadAnimation, (char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 31, iBitmapX*, LoadBMP, (char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 32, iBitmapX*, LoadTGA, (char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 33, iBitmapX*, LoadJPG, (char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 34, iBitmapX*, CreateTextBitmap, (HFONT, const char*, COLORREF, COLORREF)),
      ZELK_SLOT(iDisplay, 35, void, Clear, (DWORD)),
      ZELK_SLOT(iDisplay, 36, void, ClearMMX, (DWORD)),
      ZELK_SLOT(iDisplay, 37, void, ClearStream, (DWORD)),
      ZELK_SLOT(iDisplay, 38, void, FillBitmap, (iBitmapX*, DWORD)),
      ZELK_SLOT(iDisplay, 39, int, AddColor, (iBitmapX*, DWORD)),
      ZELK_SLOT(iDisplay, 40, int, SubColor, (iBitmapX*, DWORD)),
      ZELK_SLOT(iDisplay, 41, int, BltRect, (int, int, iBitmapX*, iBitmapX*, RECT*, bool)),
      ZELK_SLOT(iDisplay, 42, int, Blt, (int, int, iBitmapX*, iBitmapX*, bool)),
      ZELK_SLOT(iDisplay, 43, int, BltMMXRect, (int, int, iBitmapX*, iBitmapX*, RECT*, bool)),
      ZELK_SLOT(iDisplay, 44, int, BltMMX, (int, int, iBitmapX*, iBitmapX*, bool)),
      ZELK_SLOT(iDisplay, 45, int, BltAlphaRect, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_SLOT(iDisplay, 46, int, BltAlpha, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 47, int, BltAlphaMMXRect, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_SLOT(iDisplay, 48, int, BltAlphaMMX, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 49, int, BltAlphaChannelRect, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_SLOT(iDisplay, 50, int, BltAlphaChannel, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 51, int, BltAlphaChannelMMXRect, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_SLOT(iDisplay, 52, int, BltAlphaChannelMMX, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 53, int, BltAddRect, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_SLOT(iDisplay, 54, int, BltAdd, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 55, int, BltAddMMXRect, (int, int, iBitmapX*, iBitmapX*, RECT*, int)),
      ZELK_SLOT(iDisplay, 56, int, BltAddMMX, (int, int, iBitmapX*, iBitmapX*, int)),
      // The bitmap comes last here.
      ZELK_SLOT(iDisplay, 57, int, SubColorRect, (int, int, int, int, DWORD, iBitmapX*)),
      ZELK_SLOT(iDisplay, 58, int, BltSubRect, (int, int, iBitmapX*, iBitmapX*, RECT*)),
      ZELK_SLOT(iDisplay, 59, int, BltSub, (int, int, iBitmapX*, iBitmapX*)),
      ZELK_SLOT(iDisplay, 60, int, BltSubMMXRect, (int, int, iBitmapX*, iBitmapX*, RECT*)),
      ZELK_SLOT(iDisplay, 61, int, BltSubMMX, (int, int, iBitmapX*, iBitmapX*)),
      ZELK_SLOT(iDisplay, 62, int, DrawRLE, (int, int, iBitmapX*, iBitmapX*)),
      ZELK_SLOT(iDisplay, 63, int, DrawRLEAlpha, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 64, int, Reserved64, (int, int, int, int)),
      ZELK_SLOT(iDisplay, 65, int, StretchDraw, (int, int, int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 66, int, RotateDraw, (int, int, int, iBitmapX*, iBitmapX*, bool)),
      ZELK_SLOT(iDisplay, 67, int, TileDraw, (int, int, int, int, iBitmapX*, iBitmapX*, bool)),
      ZELK_SLOT(iDisplay, 68, iBitmapX*, CloneBitmap, (iBitmapX*)),
      ZELK_SLOT(iDisplay, 69, iBitmapX*, CreateRotatedBitmap, (int, iBitmapX*)),
      ZELK_SLOT(iDisplay, 70, iBitmapX*, CreateScaledBitmap, (int, int, iBitmapX*)),
      ZELK_SLOT(iDisplay, 71, iBitmapX*, CreateMirroredBitmap, (iBitmapX*)),
      ZELK_SLOT(iDisplay, 72, iBitmapX*, CreateFlippedBitmap, (iBitmapX*)),
      ZELK_SLOT(iDisplay, 73, int, PutPixel, (iBitmapX*, int, int, DWORD)),
      ZELK_SLOT(iDisplay, 74, int, PutPixelAlpha, (iBitmapX*, int, int, DWORD, int)),
      ZELK_SLOT(iDisplay, 75, int, Line, (iBitmapX*, int, int, int, int, DWORD)),
      ZELK_SLOT(iDisplay, 76, int, Rectangle, (iBitmapX*, int, int, int, int, DWORD)),
      ZELK_SLOT(iDisplay, 77, int, FillRect, (iBitmapX*, int, int, int, int, DWORD)),
      ZELK_SLOT(iDisplay, 78, int, Circle, (iBitmapX*, int, int, int, DWORD)),
      ZELK_SLOT(iDisplay, 79, iBitmapX*, LoadRLE8, (const char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 80, iBitmapX*, LoadBMP256, (char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 81, tagPalette*, CreatePalette, (int)),
      ZELK_SLOT(iDisplay, 82, tagPalette*, LoadPalette, (char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 83, int, DrawRLE8, (int, int, iBitmapX*, iBitmapX*, tagPalette*)),
      ZELK_SLOT(iDisplay, 84, int, DrawRLE8Alpha, (int, int, iBitmapX*, iBitmapX*, tagPalette*, int)),
      ZELK_SLOT(iDisplay, 85, iBitmapX*, LoadAnimationFolder, (const char*)),
      ZELK_SLOT(iDisplay, 86, iBitmapX*, LoadAnimationBMP, (const char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 87, iBitmapX*, LoadAnimationTGA, (const char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 88, iBitmapX*, LoadAnimationJPG, (const char*, iFilePackage*)),
      ZELK_SLOT(iDisplay, 89, int, DrawFrameMMXRect, (int, int, iBitmapX*, iBitmapX*, RECT*, bool)),
      ZELK_SLOT(iDisplay, 90, int, DrawFrameMMX, (int, int, iBitmapX*, iBitmapX*, bool)),
      ZELK_SLOT(iDisplay, 91, int, DrawFrameAlphaMMX, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 92, int, DrawFrameAlphaChannelMMX, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 93, int, DrawFrameAddMMX, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 94, int, DrawFrameSubMMX, (int, int, iBitmapX*, iBitmapX*)),
      ZELK_SLOT(iDisplay, 95, int, DrawFrameRLE, (int, int, iBitmapX*, iBitmapX*)),
      ZELK_SLOT(iDisplay, 96, int, DrawFrameRLEAlpha, (int, int, iBitmapX*, iBitmapX*, int)),
      ZELK_SLOT(iDisplay, 97, WORD, RGBToColor, (BYTE, BYTE, BYTE)),
      ZELK_SLOT(iDisplay, 98, void, ColorToRGB, (DWORD, BYTE*, BYTE*, BYTE*)),
      ZELK_SLOT(iDisplay, 99, BYTE, GetRed, (DWORD)),
      ZELK_SLOT(iDisplay, 100, BYTE, GetGreen, (DWORD)),
      ZELK_SLOT(iDisplay, 101, BYTE, GetBlue, (DWORD)),
      ZELK_SLOT(iDisplay, 102, int, DrawGdiTextF, (iBitmapX*, int, int, HFONT, DWORD, const char*, ...)),
      ZELK_SLOT(iDisplay, 103, int, DrawGdiTextRGB, (iBitmapX*, int, int, HFONT, char*, int)),
      ZELK_SLOT(iDisplay, 104, int, DrawGdiTextColorRef, (iBitmapX*, int, int, HFONT, char*, COLORREF)),
      ZELK_SLOT(iDisplay, 105, int, DrawGdiText, (iBitmapX*, int, int, HFONT, char*, DWORD)),
      ZELK_SLOT(iDisplay, 106, int, DrawFontTextF, (iBitmapX*, int, int, tagFont*, DWORD, const char*, ...)),
      ZELK_SLOT(iDisplay, 107, int, DrawFontText, (iBitmapX*, int, int, tagFont*, DWORD, const char*)),
      ZELK_SLOT(iDisplay, 108, int, DrawFontTextWrapped,
                (iBitmapX*, int, int, tagFont*, const char*, DWORD, int, int)),
      ZELK_SLOT(iDisplay, 109, int, CountTextLines, (const char*, int)),
      ZELK_SLOT(iDisplay, 110, iBitmapX*, CreateSurfaceBitmap, (int, int, int)),
      ZELK_SLOT(iDisplay, 111, iBitmapX*, LoadSurfaceBMP, (char*, int, iFilePackage*)),
      ZELK_SLOT(iDisplay, 112, iBitmapX*, LoadSurfaceTGA, (char*, int, iFilePackage*)),
      ZELK_SLOT(iDisplay, 113, iBitmapX*, LoadSurfaceJPG, (char*, int, iFilePackage*)),
      ZELK_SLOT(iDisplay, 114, iBitmapX*, CreateTextSurface, (HFONT, char*, COLORREF, COLORREF)),
      ZELK_SLOT(iDisplay, 115, HRESULT, BltSurface, (int, int, iBitmapX*, iBitmapX*, bool)),
      ZELK_SLOT(iDisplay, 116, int, TextOutSurface, (iBitmapX*, int, int, int, char*, COLORREF)),
      ZELK_SLOT(iDisplay, 117, HRESULT, FillSurface, (iBitmapX*, unsigned int)),
      ZELK_SLOT(iDisplay, 118, void, AddBitmap, (iBitmapX*)),
      ZELK_SLOT(iDisplay, 119, void, AddPalette, (tagPalette*)),
      ZELK_SLOT(iDisplay, 120, int, RemoveBitmap, (iBitmapX*)),
      ZELK_SLOT(iDisplay, 121, int, RemovePalette, (tagPalette*)),
      ZELK_SLOT(iDisplay, 122, int, AddDirtyDraw, (int, int, iBitmapX*, int, int)),
      ZELK_SLOT(iDisplay, 123, int, RedrawDirty, ()),
      ZELK_SLOT(iDisplay, 124, int, RedrawAll, ()),
  }, 1);
  // With 124 operations End lies in entry 126, at byte 1008 for 8-byte pointers, so the member
  // pointer holds 1009 and 1008 / 8 - 1 = 125. DrawGdiTextColorRef (104) and DrawGdiText (105)
  // have one type to the compiler, since COLORREF and DWORD are the same, so these numbers are all
  // that separates them.
  EXPECT_EQ(125, SlotOf(&DisplayEnd::End));
  // The display's width, height and surfaces are reached through operations only. A field put into
  // the interface would shift the data of the implementing class and make this size larger than a
  // pointer.
  EXPECT_EQ(sizeof(void*), sizeof(iDisplay));
}

// Create takes the same ten argument types in the same order as the exported CreateCustomEdit. The
// cast checks types and not meanings: exchanging two of the four long arguments, or two of the
// four bool ones, would pass unnoticed here although callers would then send the values to the
// wrong places.
TEST(InterfaceSlots, CustomEdit) {
  ExpectSlots({
      ZELK_SLOT(iCustomEdit, 1, long, Create,
                (HWND, iDisplay*, long, long, long, long, bool, bool, bool, bool)),
      ZELK_SLOT(iCustomEdit, 2, long, Draw, ()),
      ZELK_SLOT(iCustomEdit, 3, long, Show, ()),
      ZELK_SLOT(iCustomEdit, 4, long, Hide, ()),
      ZELK_SLOT(iCustomEdit, 5, bool, IsVisible, ()),
      ZELK_SLOT(iCustomEdit, 6, const char*, GetText, ()),
      ZELK_SLOT(iCustomEdit, 7, long, SetText, (const char*)),
      ZELK_SLOT(iCustomEdit, 8, void, SetMaxLength, (long)),
      ZELK_SLOT(iCustomEdit, 9, long, SetFont, (HFONT)),
      ZELK_SLOT(iCustomEdit, 10, HWND, GetHWnd, ()),
      ZELK_SLOT(iCustomEdit, 11, HWND, GetParentHWnd, ()),
      ZELK_SLOT(iCustomEdit, 12, WNDPROC, GetOldWndProc, ()),
  }, 1);
  // GetHWnd and GetParentHWnd both return HWND without arguments, so a swap shows only as 11 and
  // 10 in their rows. This check guards the other end, behind GetOldWndProc in slot 12.
  EXPECT_EQ(13, SlotOf(&CustomEditEnd::End));
  EXPECT_EQ(sizeof(void*), sizeof(iCustomEdit));
}

// Start, Stop and Clear share one type, as do MoveLeft and MoveRight and the two size setters. A
// reordered header would still compile while a game asking for Stop reached another operation, so
// the rows must keep their numbers even where the types look interchangeable.
TEST(InterfaceSlots, Weather) {
  ExpectSlots({
      ZELK_SLOT(iWeather, 1, void, SetScreenSize, (long, long)),
      ZELK_SLOT(iWeather, 2, void, SetAreaSize, (long, long)),
      ZELK_SLOT(iWeather, 3, void, SetInterval, (long)),
      ZELK_SLOT(iWeather, 4, bool, IsRunning, ()),
      ZELK_SLOT(iWeather, 5, void, SetDensity, (long)),
      ZELK_SLOT(iWeather, 6, long, GetDensity, ()),
      ZELK_SLOT(iWeather, 7, bool, Init, (iDisplay*, iBitmapX*)),
      ZELK_SLOT(iWeather, 8, void, Start, ()),
      ZELK_SLOT(iWeather, 9, void, Stop, ()),
      ZELK_SLOT(iWeather, 10, void, Clear, ()),
      ZELK_SLOT(iWeather, 11, bool, Update, (long, long)),
      ZELK_SLOT(iWeather, 12, void, MoveLeft, (long)),
      ZELK_SLOT(iWeather, 13, void, MoveRight, (long)),
  }, 1);
  // Thirteen operations and the destructor's slot 0 give 14. An operation added in the middle
  // fails both here and in the rows behind it; one added at the end fails only here.
  EXPECT_EQ(14, SlotOf(&WeatherEnd::End));
  EXPECT_EQ(sizeof(void*), sizeof(iWeather));
}

// Result types are held as strictly as arguments: GetKey and GetKeyValue return BYTE and IsKeyDown
// returns bool, so exchanging those two types does not compile. GetDevice names the ANSI
// DirectInput interface outright, and an interface that returned the wide one would not match the
// row.
TEST(InterfaceSlots, Keyboard) {
  ExpectSlots({
      ZELK_SLOT(iKeyboard, 1, bool, Create, (HINSTANCE, HWND)),
      ZELK_SLOT(iKeyboard, 2, void, Update, ()),
      ZELK_SLOT(iKeyboard, 3, BYTE, GetKey, ()),
      ZELK_SLOT(iKeyboard, 4, void, SetKey, (BYTE)),
      ZELK_SLOT(iKeyboard, 5, BYTE, GetKeyValue, (int)),
      ZELK_SLOT(iKeyboard, 6, int, GetEventCount, ()),
      ZELK_SLOT(iKeyboard, 7, bool, IsKeyDown, (int)),
      ZELK_SLOT(iKeyboard, 8, IDirectInputDevice8A*, GetDevice, ()),
  }, 1);
  EXPECT_EQ(9, SlotOf(&KeyboardEnd::End));
  EXPECT_EQ(sizeof(void*), sizeof(iKeyboard));
}

// Both OnMouseMessage rows print the same name when they fail, because the macro keeps only the
// name. The expected slot tells them apart: 19 is the overload with the message alone and 20 the
// one with two more ints. If the header declared them the other way round, the rows would give 20
// and 19.
TEST(InterfaceSlots, Mouse) {
  ExpectSlots({
      ZELK_SLOT(iMouse, 1, bool, Create, (HINSTANCE, HWND)),
      ZELK_SLOT(iMouse, 2, void, Update, ()),
      ZELK_SLOT(iMouse, 3, int, GetX, ()),
      ZELK_SLOT(iMouse, 4, int, GetY, ()),
      ZELK_SLOT(iMouse, 5, int, GetCursorX, ()),
      ZELK_SLOT(iMouse, 6, int, GetCursorY, ()),
      ZELK_SLOT(iMouse, 7, long, GetDeltaX, ()),
      ZELK_SLOT(iMouse, 8, long, GetDeltaY, ()),
      ZELK_SLOT(iMouse, 9, long, GetDeltaZ, ()),
      ZELK_SLOT(iMouse, 10, BYTE, IsLeftButtonDown, ()),
      ZELK_SLOT(iMouse, 11, BYTE, IsRightButtonDown, ()),
      ZELK_SLOT(iMouse, 12, BYTE, IsMiddleButtonDown, ()),
      ZELK_SLOT(iMouse, 13, void, SetMouseKey, (int)),
      ZELK_SLOT(iMouse, 14, void, GetMouseKey, (tagMouseKey*)),
      ZELK_SLOT(iMouse, 15, int, GetMouseKeyCode, ()),
      ZELK_SLOT(iMouse, 16, bool, IsMessageMode, ()),
      ZELK_SLOT(iMouse, 17, void, SetMessageMode, (bool)),
      ZELK_SLOT(iMouse, 18, IDirectInputDevice8A*, GetDevice, ()),
      // The two overloads in this order: without, then with a position.
      ZELK_SLOT(iMouse, 19, bool, OnMouseMessage, (UINT)),
      ZELK_SLOT(iMouse, 20, bool, OnMouseMessage, (UINT, int, int)),
      ZELK_SLOT(iMouse, 21, void, AddMouseKey, (int, int, int)),
  }, 1);
  // Slots 1 to 21 are taken, with the overloads counting as two, so End is 22. Another
  // OnMouseMessage overload would take a slot of its own and move whatever is declared after it,
  // AddMouseKey included.
  EXPECT_EQ(22, SlotOf(&MouseEnd::End));
  EXPECT_EQ(sizeof(void*), sizeof(iMouse));
}

// The callback rows go through type names, so a changed typedef would change the interface and the
// row alike and still compile. The static_asserts at the end spell out what the names stand for.
// The decoder and encoder setters, slots 36 and 37, take the same underlying type, so only their
// slot numbers show a swap; the same holds for 39 and 40.
TEST(InterfaceSlots, Net) {
  ExpectSlots({
      ZELK_SLOT(iNet, 1, long, Create, (const char*, long, long)),
      ZELK_SLOT(iNet, 2, long, Connect, ()),
      ZELK_SLOT(iNet, 3, long, Listen, ()),
      ZELK_SLOT(iNet, 4, long, Accept, (iNet*)),
      ZELK_SLOT(iNet, 5, long, Close, ()),
      ZELK_SLOT(iNet, 6, long, Send, (const char*, long)),
      ZELK_SLOT(iNet, 7, long, Recv, (char*, long)),
      ZELK_SLOT(iNet, 8, long, GetReceivableSize, (unsigned long*)),
      ZELK_SLOT(iNet, 9, NetReceiveQueue*, GetReceiveQueue, ()),
      ZELK_SLOT(iNet, 10, long, GetClientNumber, ()),
      ZELK_SLOT(iNet, 11, NetClientList*, GetClientList, ()),
      ZELK_SLOT(iNet, 12, bool, IsClosed, ()),
      ZELK_SLOT(iNet, 13, void, SetClosed, (bool)),
      ZELK_SLOT(iNet, 14, bool, IsConnectFailed, ()),
      ZELK_SLOT(iNet, 15, void, SetConnectFailed, (bool)),
      ZELK_SLOT(iNet, 16, bool, IsConnected, ()),
      ZELK_SLOT(iNet, 17, void, SetConnected, (bool)),
      ZELK_SLOT(iNet, 18, bool, GetUserFlag, ()),
      ZELK_SLOT(iNet, 19, void, SetUserFlag, (bool)),
      ZELK_SLOT(iNet, 20, char*, GetAddress, ()),
      ZELK_SLOT(iNet, 21, long, GetType, ()),
      ZELK_SLOT(iNet, 22, long, GetPort, ()),
      ZELK_SLOT(iNet, 23, SOCKET, GetSocket, ()),
      ZELK_SLOT(iNet, 24, HANDLE*, GetEvents, ()),
      ZELK_SLOT(iNet, 25, HANDLE, GetEvent, (long)),
      ZELK_SLOT(iNet, 26, void, SetAcceptCallback, (NetEventCallback)),
      ZELK_SLOT(iNet, 27, void, SetConnectCallback, (NetEventCallback)),
      ZELK_SLOT(iNet, 28, void, SetReadCallback, (NetEventCallback)),
      ZELK_SLOT(iNet, 29, void, SetWriteCallback, (NetEventCallback)),
      ZELK_SLOT(iNet, 30, void, SetCloseCallback, (NetEventCallback)),
      ZELK_SLOT(iNet, 31, NetEventCallback, GetAcceptCallback, ()),
      ZELK_SLOT(iNet, 32, NetEventCallback, GetConnectCallback, ()),
      ZELK_SLOT(iNet, 33, NetEventCallback, GetReadCallback, ()),
      ZELK_SLOT(iNet, 34, NetEventCallback, GetWriteCallback, ()),
      ZELK_SLOT(iNet, 35, NetEventCallback, GetCloseCallback, ()),
      ZELK_SLOT(iNet, 36, void, SetNetPackageDecoder, (NetPackageDecoderFunc)),
      ZELK_SLOT(iNet, 37, void, SetNetPackageEncoder, (NetPackageEncoderFunc)),
      ZELK_SLOT(iNet, 38, void, SetGetDefaultLength, (GetDefaultLengthFunc)),
      ZELK_SLOT(iNet, 39, void, SetGetDecoderLength, (GetDecoderLengthFunc)),
      ZELK_SLOT(iNet, 40, void, SetGetEncoderLength, (GetEncoderLengthFunc)),
      ZELK_SLOT(iNet, 41, long, OnAccept, (iNet*, long)),
      ZELK_SLOT(iNet, 42, long, OnConnect, (iNet*, long)),
      ZELK_SLOT(iNet, 43, long, OnRead, (iNet*, long)),
      ZELK_SLOT(iNet, 44, long, OnWrite, (iNet*, long)),
      ZELK_SLOT(iNet, 45, long, OnClose, (iNet*, long)),
      ZELK_SLOT(iNet, 46, long, LoadNetPackageCoder, (const char*)),
      ZELK_SLOT(iNet, 47, long, SendPackage, (const char*, long)),
      ZELK_SLOT(iNet, 48, long, GetPackageLength, (long*)),
      ZELK_SLOT(iNet, 49, long, GetDecodedLength, ()),
      ZELK_SLOT(iNet, 50, long, ReceivePackage, (char*, int*)),
  }, 1);
  // Fifty operations put End at 51. OnAccept to OnClose, slots 41 to 45, share the type
  // long(iNet*, long), so a wrong order among them would deliver one network event to the handler
  // of another.
  EXPECT_EQ(51, SlotOf(&NetEnd::End));
  EXPECT_EQ(sizeof(void*), sizeof(iNet));
}

// A game reaches C3DRender through these slots. Its overrides reuse the slots that i3DRender gives
// them, so the order of declarations in C3DRender does not matter, while the order in i3DRender
// does. The cast's argument list selects between the vector and the float overloads of DrawPoint
// (20, 21) and DrawLine (22, 23).
TEST(InterfaceSlots, Render3D) {
  // The ellipsis is part of DrawText's type, so a version without it would not match the row.
  // D3DXVECTOR3 is passed by value in slots 20 and 22; changing it to a pointer or reference
  // changes how arguments are passed and also stops those rows from compiling.
  ExpectSlots({
      ZELK_SLOT(i3DRender, 1, HRESULT, Create, (HWND, int, int, int, bool)),
      ZELK_SLOT(i3DRender, 2, IDirect3DDevice9*, GetDevice, ()),
      ZELK_SLOT(i3DRender, 3, IDirect3DVertexBuffer9*, GetVertexBuffer, ()),
      ZELK_SLOT(i3DRender, 4, HRESULT, BeginScene, ()),
      ZELK_SLOT(i3DRender, 5, HRESULT, EndScene, ()),
      ZELK_SLOT(i3DRender, 6, HRESULT, SetTextureFilter, (bool)),
      ZELK_SLOT(i3DRender, 7, void, SetBackgroundColor, (int, int, int)),
      ZELK_SLOT(i3DRender, 8, HRESULT, DrawText, (int, int, D3DCOLOR, const char*, ...)),
      ZELK_SLOT(i3DRender, 9, HRESULT, SetFont, (const char*, int)),
      ZELK_SLOT(i3DRender, 10, D3DXMATRIX*, SetWorldRotation, (int, float)),
      ZELK_SLOT(i3DRender, 11, D3DXMATRIX*, LookAt, (const D3DXVECTOR3*, const D3DXVECTOR3*)),
      ZELK_SLOT(i3DRender, 12, D3DXMATRIX*, SetPerspective, (float)),
      ZELK_SLOT(i3DRender, 13, iTexture*, CreateTexture, (UINT, UINT, D3DPOOL)),
      ZELK_SLOT(i3DRender, 14, iTexture*, LoadTexture, (const char*, D3DPOOL)),
      ZELK_SLOT(i3DRender, 15, iTexture*, LoadTextureFromBMP, (char*, D3DPOOL, iFilePackage*)),
      ZELK_SLOT(i3DRender, 16, iTexture*, LoadTextureFromTGA, (char*, D3DPOOL, iFilePackage*)),
      ZELK_SLOT(i3DRender, 17, iTexture*, LoadTextureFromJPG, (char*, D3DPOOL, iFilePackage*)),
      ZELK_SLOT(i3DRender, 18, iMapped*, CreateMapped, (int)),
      ZELK_SLOT(i3DRender, 19, iMesh*, LoadMesh, (const char*, const char*)),
      ZELK_SLOT(i3DRender, 20, int, DrawPoint, (D3DXVECTOR3, D3DCOLOR)),
      ZELK_SLOT(i3DRender, 21, int, DrawPoint, (float, float, float, D3DCOLOR)),
      ZELK_SLOT(i3DRender, 22, int, DrawLine, (D3DXVECTOR3, D3DXVECTOR3, D3DCOLOR)),
      ZELK_SLOT(i3DRender, 23, int, DrawLine, (float, float, float, float, float, float, D3DCOLOR)),
      ZELK_SLOT(i3DRender, 24, void, AddTexture, (iTexture*)),
      ZELK_SLOT(i3DRender, 25, void, ReleaseTexture, (iTexture*)),
      ZELK_SLOT(i3DRender, 26, void, AddMapped, (iMapped*)),
      ZELK_SLOT(i3DRender, 27, void, ReleaseMapped, (iMapped*)),
      ZELK_SLOT(i3DRender, 28, void, AddMesh, (iMesh*)),
      ZELK_SLOT(i3DRender, 29, void, ReleaseMesh, (iMesh*)),
      ZELK_SLOT(i3DRender, 30, void, ShowFPS, (bool)),
  }, 1);
  EXPECT_EQ(31, SlotOf(&RenderEnd::End));
  // C3DRender keeps its device, matrices and lists in its own fields, after the table pointer. The
  // size is taken of i3DRender alone, so fields may be added to C3DRender without touching this
  // check.
  EXPECT_EQ(sizeof(void*), sizeof(i3DRender));
}

// Three small interfaces share one test. A failure in the texture's table does not keep the other
// two from being checked, since no check here ends the test early.
TEST(InterfaceSlots, TextureMappedAndMesh) {
  ExpectSlots({
      ZELK_SLOT(iTexture, 1, void*, Lock, ()),
      ZELK_SLOT(iTexture, 2, void, Unlock, ()),
      ZELK_SLOT(iTexture, 3, int, GetWidth, ()),
      ZELK_SLOT(iTexture, 4, int, GetHeight, ()),
      ZELK_SLOT(iTexture, 5, IDirect3DTexture9*, GetTexture, ()),
  }, 1);
  EXPECT_EQ(6, SlotOf(&TextureEnd::End));
  // Each interface has its own table, so counting starts again at 1. Lock is slot 1 in both
  // iTexture and iMapped, but it returns void* in one and tagVertex* in the other, and Unlock
  // returns nothing in one and an HRESULT in the other, so rows copied between the two would not
  // compile.
  ExpectSlots({
      ZELK_SLOT(iMapped, 1, tagVertex*, Lock, ()),
      ZELK_SLOT(iMapped, 2, HRESULT, Unlock, ()),
      ZELK_SLOT(iMapped, 3, HRESULT, Draw, (iTexture*, D3DPRIMITIVETYPE, UINT)),
      ZELK_SLOT(iMapped, 4, IDirect3DVertexBuffer9*, GetVertexBuffer, ()),
      ZELK_SLOT(iMapped, 5, int, GetVertexCount, ()),
  }, 1);
  EXPECT_EQ(6, SlotOf(&MappedEnd::End));
  ExpectSlots({
      ZELK_SLOT(iMesh, 1, unsigned, Draw, ()),
  }, 1);
  // The single Draw leaves End at 2: with 8-byte pointers that is entry 3, byte 24, and 24 / 8 - 1
  // = 2.
  EXPECT_EQ(2, SlotOf(&MeshEnd::End));
  // A failure here prints the size but not which of the three interfaces has it; the order in the
  // list is texture, mapped, mesh.
  for (size_t size : {sizeof(iTexture), sizeof(iMapped), sizeof(iMesh)}) EXPECT_EQ(sizeof(void*), size);
}

// The game's callback and the plug-in's five functions: plain C-convention
// functions on 32-bit signed values.
static_assert(std::is_same<NetEventCallback, long(__cdecl*)(iNet*, long)>::value, "NetEventCallback");
// The comparison is exact: char* in place of const char*, or long in place of int, fails the build
// even where the sizes agree. On 32-bit x86 the calling convention is part of the type too, so a
// __stdcall typedef would fail; on x64 the keyword makes no difference.
static_assert(std::is_same<NetPackageDecoderFunc, int(__cdecl*)(const char*, int, char*, int*)>::value,
              "NetPackageDecoder");
// This type equals the decoder's, so the assertion holds the shape of the function but cannot
// notice one passed where the other belongs.
static_assert(std::is_same<NetPackageEncoderFunc, int(__cdecl*)(const char*, int, char*, int*)>::value,
              "NetPackageEncoder");
static_assert(std::is_same<GetDefaultLengthFunc, int(__cdecl*)()>::value, "GetDefaultLength");
// The two length functions take a buffer and an int, unlike GetDefaultLength, which takes nothing,
// so putting GetDefaultLength's type in place of either one stops the build.
static_assert(std::is_same<GetDecoderLengthFunc, int(__cdecl*)(const char*, int)>::value, "GetDecoderLength");
static_assert(std::is_same<GetEncoderLengthFunc, int(__cdecl*)(const char*, int)>::value, "GetEncoderLength");
// The slot rows name long and int, not widths, so they would compile just as well with an 8-byte
// long, as on 64-bit Linux. Windows keeps long at 4 bytes in 32-bit and 64-bit programs; this line
// stops a build whose lengths and results would have another size than the game's.
static_assert(sizeof(long) == 4 && sizeof(int) == 4, "32-bit signed lengths and results");

}  // namespace
