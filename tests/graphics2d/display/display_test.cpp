// The display without DirectDraw: pixel formats, colour conversion, the
// clears of the render target, owned bitmaps and palettes, and the slots of
// families not built yet. Runs natively and under Wine through Zelk.dll.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::LoggedBy;
using zelk::test::MakeBitmap16;
using zelk::test::MakeFilled16;
using zelk::test::Stored16;

namespace {

// ---- pixel format ------------------------------------------------------------------

struct FormatCase {
  int32_t code;
  uint16_t masks[3];
  uint16_t shifts[3], bits[3];
  uint32_t scales[3];
  uint32_t blend;
  uint64_t mmx[3];
};

// The two formats' fields; blend = green << 16 | red | blue.
const FormatCase kFormats[] = {
    {0x565, {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {5, 6, 5}, {8, 4, 8}, 0x07E0F81F,
     {0xF800F800F800F800ull, 0x07E007E007E007E0ull, 0x001F001F001F001Full}},
    {0x555, {0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, {5, 5, 5}, {8, 8, 8}, 0x03E07C1F,
     {0x7C007C007C007C00ull, 0x03E003E003E003E0ull, 0x001F001F001F001Full}},
};

TEST(PixelFormat, FieldsFromTheChannelMasks) {
  for (const FormatCase& f : kFormats) {
    CDisplay d;
    d.SetupPixelFormat(f.masks[0], f.masks[1], f.masks[2]);
    SCOPED_TRACE(f.code);
    EXPECT_EQ(f.code, d.GetPixelFormat());
    EXPECT_EQ(f.masks[0], d.RedMask());
    EXPECT_EQ(f.masks[1], d.GreenMask());
    EXPECT_EQ(f.masks[2], d.BlueMask());
    EXPECT_EQ(f.shifts[0], d.RedShift());
    EXPECT_EQ(f.shifts[1], d.GreenShift());
    EXPECT_EQ(f.shifts[2], d.BlueShift());
    EXPECT_EQ(f.bits[0], d.RedBits());
    EXPECT_EQ(f.bits[1], d.GreenBits());
    EXPECT_EQ(f.bits[2], d.BlueBits());
    EXPECT_EQ(f.scales[0], d.RedScale());
    EXPECT_EQ(f.scales[1], d.GreenScale());
    EXPECT_EQ(f.scales[2], d.BlueScale());
    EXPECT_EQ(f.blend, d.BlendMask());
    EXPECT_EQ(f.mmx[0], g_mmxRedMask);
    EXPECT_EQ(f.mmx[1], g_mmxGreenMask);
    EXPECT_EQ(f.mmx[2], g_mmxBlueMask);
  }
}

TEST(PixelFormat, MemoryDisplayAndFreshFields) {
  CDisplay d(640, 480, 0x555);
  EXPECT_EQ(640, d.GetWidth());
  EXPECT_EQ(480, d.GetHeight());
  EXPECT_EQ(0x555, d.GetPixelFormat());
  EXPECT_TRUE(d.IsWindowed());
  EXPECT_TRUE(d.IsShowingFPS());
  EXPECT_FALSE(d.IsGammaSupported());
  EXPECT_EQ(nullptr, d.GetRenderTarget());
  d.ShowFPS(false);
  EXPECT_FALSE(d.IsShowingFPS());
  // The desktop depth is read once, in bits per pixel.
  EXPECT_TRUE(d.DesktopColorDepth() == 16 || d.DesktopColorDepth() == 24 || d.DesktopColorDepth() == 32)
      << d.DesktopColorDepth();
}

// Masks that are neither 5-6-5 nor 5-5-5 leave the code as it was.
TEST(PixelFormat, OtherMasksKeepThePreviousCode) {
  CDisplay d(8, 8, 0x565);
  d.SetupPixelFormat(0x0F00, 0x00F0, 0x000F);  // 4-4-4
  EXPECT_EQ(0x565, d.GetPixelFormat());
  EXPECT_EQ(4, d.RedBits());
  EXPECT_EQ(16u, d.RedScale());
  CDisplay unset(8, 8, 0x444);
  EXPECT_EQ(0, unset.GetPixelFormat());
  BYTE r = 7, g = 7, b = 7;
  unset.ColorToRGB(0xFFFF, &r, &g, &b);  // no format: outputs untouched
  EXPECT_EQ(7, r);
  EXPECT_EQ(7, g);
  EXPECT_EQ(7, b);
  EXPECT_EQ(0, unset.GetRed(0xFFFF));
  EXPECT_EQ(0, unset.GetGreen(0xFFFF));
  EXPECT_EQ(0, unset.GetBlue(0xFFFF));
}

// ---- colour conversion ----------------------------------------------------------------

struct RgbCase {
  int32_t code;
  BYTE r, g, b;
  WORD color;
};

// 565: (r/8)<<11 | (g/4)<<5 | b/8; 555: (r/8)<<10 | (g/8)<<5 | b/8.
const RgbCase kToColor[] = {
    {0x565, 255, 255, 255, 0xFFFF}, {0x565, 255, 0, 255, 0xF81F}, {0x565, 0, 0, 0, 0},
    {0x565, 7, 3, 7, 0},            {0x565, 8, 4, 8, 0x0821},     {0x565, 0, 255, 0, 0x07E0},
    {0x565, 100, 150, 200, 0x64B9},  // 12<<11 | 37<<5 | 25
    {0x555, 255, 255, 255, 0x7FFF}, {0x555, 255, 0, 255, 0x7C1F}, {0x555, 0, 255, 0, 0x03E0},
    {0x555, 8, 8, 8, 0x0421},       {0x555, 100, 150, 200, 0x3259},  // 12<<10 | 18<<5 | 25
};

TEST(ColorConversion, RGBToColorTruncates) {
  for (const RgbCase& c : kToColor) {
    CDisplay d(8, 8, c.code);
    EXPECT_EQ(c.color, d.RGBToColor(c.r, c.g, c.b)) << std::hex << c.code << " " << int(c.r) << "," << int(c.g)
                                                    << "," << int(c.b);
  }
}

TEST(ColorConversion, RGB2HiUsesTheGameDisplay) {
  CDisplay d(8, 8, 0x555);
  iDisplay* before = g_pDisplay;
  g_pDisplay = &d;
  EXPECT_EQ(&d, GetGraphics());
  EXPECT_EQ(0x7C1F, RGB2Hi(255, 0, 255));
  g_pDisplay = before;
}

const RgbCase kToRgb[] = {
    {0x565, 248, 252, 248, 0xFFFF}, {0x565, 248, 0, 0, 0xF800}, {0x565, 0, 252, 0, 0x07E0},
    {0x565, 0, 0, 248, 0x001F},     {0x565, 8, 4, 8, 0x0821},
    {0x555, 248, 248, 248, 0x7FFF}, {0x555, 248, 0, 0, 0x7C00}, {0x555, 0, 248, 0, 0x03E0},
    {0x555, 0, 0, 248, 0x001F},     {0x555, 8, 8, 8, 0x0421},
};

TEST(ColorConversion, ColorToRGBAndChannelGetters) {
  for (const RgbCase& c : kToRgb) {
    CDisplay d(8, 8, c.code);
    BYTE r = 1, g = 1, b = 1;
    d.ColorToRGB(c.color, &r, &g, &b);
    SCOPED_TRACE(c.color);
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.r, d.GetRed(c.color));
    EXPECT_EQ(c.g, d.GetGreen(c.color));
    EXPECT_EQ(c.b, d.GetBlue(c.color));
    // Only the low 16 bits of the argument count.
    EXPECT_EQ(c.r, d.GetRed(0xABCD0000u | c.color));
  }
}

// Every colour of each format survives a split and a rejoin.
TEST(ColorConversion, EveryColorRoundTrips) {
  for (int32_t code : {0x565, 0x555}) {
    CDisplay d(8, 8, code);
    uint32_t limit = code == 0x565 ? 0x10000 : 0x8000;
    int bad = 0;
    for (uint32_t c = 0; c < limit; ++c) {
      BYTE r, g, b;
      d.ColorToRGB(c, &r, &g, &b);
      if (d.RGBToColor(r, g, b) != c && ++bad < 5) ADD_FAILURE() << std::hex << code << ": " << c;
    }
    EXPECT_EQ(0, bad);
  }
}

TEST(ColorConversion, ConvertColor565) {
  CDisplay d565(8, 8, 0x565), d555(8, 8, 0x555);
  for (uint32_t c = 0; c < 0x10000; ++c) {
    ASSERT_EQ(c, d565.ConvertColor565(c)) << c;
    // On 555 the same colour with green cut from 6 to 5 bits.
    uint32_t expect = (c >> 11) << 10 | ((c >> 6) & 0x1F) << 5 | (c & 0x1F);
    ASSERT_EQ(expect, d555.ConvertColor565(c)) << c;
  }
  EXPECT_EQ(0x7FFF, d555.ConvertColor565(0xFFFF));
  EXPECT_EQ(0x03E0, d555.ConvertColor565(0x07E0));
}

TEST(ColorConversion, ConvertRGB24RowsWithSkips) {
  CDisplay d(8, 8, 0x565);
  // Two rows of two pixels (blue, green, red bytes) and one byte of skip after each row.
  const BYTE src[] = {0, 0, 255, 255, 255, 255, 9, 0, 255, 0, 255, 0, 0, 9};
  WORD dst[6];
  std::fill(std::begin(dst), std::end(dst), WORD(0xAAAA));
  d.ConvertRGB24(src, dst, 2, 2, 1, 1);
  // red, white, (skipped), green, blue, (skipped)
  const WORD expect[6] = {0xF800, 0xFFFF, 0xAAAA, 0x07E0, 0x001F, 0xAAAA};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expect[i], dst[i]) << i;
  d.ConvertRGB24(src, dst, 2, 0, 1, 1);  // no rows: nothing
  d.ConvertRGB24(src, dst, 2, -3, 1, 1);
  EXPECT_EQ(0xF800, dst[0]);
}

#if defined(_WIN32)
// A display given a window, as iDisplay::Create does.
class WindowedDisplay : public CDisplay {
 public:
  WindowedDisplay(HWND window, bool windowed) : CDisplay(8, 8, 0x565) {
    m_hWnd = window;
    m_windowed = windowed;
  }
};

TEST(MousePos, ScreenOrClientCoordinates) {
  HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 80, 200, 150, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(SetCursorPos(150, 130));
  POINT screen;
  ASSERT_TRUE(GetCursorPos(&screen));
  POINT p = {-1, -1};
  WindowedDisplay full(w, false);
  EXPECT_NE(0, full.GetMousePos(&p));
  EXPECT_EQ(screen.x, p.x);
  EXPECT_EQ(screen.y, p.y);
  WindowedDisplay windowed(w, true);
  EXPECT_NE(0, windowed.GetMousePos(&p));
  EXPECT_EQ(screen.x - 100, p.x);
  EXPECT_EQ(screen.y - 80, p.y);
  DestroyWindow(w);
}
#endif

// ---- clears ---------------------------------------------------------------------------

TEST(Clears, ClearFillsPitchTimesHeightEvenWhenOdd) {
  CDisplay d(8, 8, 0x565);
  // 3 x 3 stored with pitch 4 (12 pixels); with the pad set to 0 the pitch is
  // 3 and pitch x height = 9, an odd count: the last one is a 16-bit store.
  CBitmapX* b = MakeBitmap16(d, 3, 3, std::vector<uint16_t>(9, 0x1234), 0x1234);
  b->SetPitchPad(0);
  d.SetRenderTarget(b);
  d.Clear(0xABCDF81F);
  const auto* p = static_cast<const uint16_t*>(b->GetBuffer());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(i < 9 ? 0xF81F : 0x1234, p[i]) << i;
}

TEST(Clears, ClearMMXAndStreamWriteQuadsOfTheDisplayWidth) {
  for (bool stream : {false, true}) {
    // A display 10 wide: 2 quads per row, rows taken back to back from the
    // start: 8 x 3 = 24 pixels of a 12 x 3 render target (pitch 12).
    CDisplay d(10, 3, 0x565);
    CBitmapX* b = MakeFilled16(d, 12, 3, 0x1111);
    d.SetRenderTarget(b);
    if (stream)
      d.ClearStream(0x7777);
    else
      d.ClearMMX(0x7777);
    std::vector<uint16_t> all = Stored16(b);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(i < 24 ? 0x7777 : 0x1111, all[i]) << i;
  }
}

TEST(Clears, NeverWritePastTheRenderTarget) {
  // The display is larger than its render target: the 64-bit clears stop at
  // the target's own pixels (a quad that would straddle the end is left).
  CDisplay d(64, 64, 0x565);
  CBitmapX* b = MakeFilled16(d, 5, 2, 0x1111);  // pitch 8, 16 pixels
  d.SetRenderTarget(b);
  d.ClearMMX(0x2222);
  for (uint16_t p : Stored16(b)) EXPECT_EQ(0x2222, p);
  d.ClearStream(0x3333);
  for (uint16_t p : Stored16(b)) EXPECT_EQ(0x3333, p);
  // No render target, or one without 16-bit pixels: nothing happens.
  d.SetRenderTarget(nullptr);
  d.Clear(1);
  d.ClearMMX(1);
  d.ClearStream(1);
  b->SetFormat(BFMT_RLE16);
  d.SetRenderTarget(b);
  d.Clear(1);
  d.ClearMMX(1);
  b->SetFormat(BFMT_BUFFER16);
  for (uint16_t p : Stored16(b)) EXPECT_EQ(0x3333, p);
}

// A screen-sized run from a pixel off every wider boundary: the long runs
// (the string store, the 16-byte stream stores) start and end exactly.
TEST(Clears, LongRunsFromAnUnalignedFirstPixel) {
  CDisplay d(636, 5, 0x565);  // 159 quads per row
  CBitmapX* b = MakeFilled16(d, 636, 5, 0x1111);  // pitch 636: 3180 pixels
  void* own = b->GetBuffer();
  for (size_t offset : {1, 2, 3, 5}) {
    std::vector<uint16_t> store(3180 + 16, 0x5555);
    b->SetBuffer(store.data() + offset);
    d.SetRenderTarget(b);
    for (int which = 0; which < 3; ++which) {
      const uint16_t c = (uint16_t)(0x0F00 + which);
      if (which == 0) d.Clear(c);
      if (which == 1) d.ClearMMX(c);
      if (which == 2) d.ClearStream(c);
      for (size_t i = 0; i < store.size(); ++i) {
        const bool inside = i >= offset && i < offset + 3180;
        ASSERT_EQ(store[i], inside ? c : 0x5555) << "clear " << which << " from " << offset << " at " << i;
      }
    }
  }
  b->SetBuffer(own);
}

// ---- owned objects -------------------------------------------------------------------

// A bitmap that notes its destruction.
class NotedBitmap : public CBitmapX {
 public:
  NotedBitmap(std::vector<int>* log, int id) : log_(log), id_(id) {}
  ~NotedBitmap() override { log_->push_back(id_); }

 private:
  std::vector<int>* log_;
  int id_;
};

class NotedAnimation : public CAnimation {
 public:
  NotedAnimation(std::vector<int>* log, int id) : log_(log), id_(id) {}
  ~NotedAnimation() override { log_->push_back(id_); }

 private:
  std::vector<int>* log_;
  int id_;
};

TEST(Ownership, DestructorDeletesEverythingOnceInOrderOfEntry) {
  std::vector<int> gone;
  {
    CDisplay d(8, 8, 0x565);
    auto* a = new NotedBitmap(&gone, 1);
    auto* f1 = new NotedBitmap(&gone, 2);
    auto* f2 = new NotedBitmap(&gone, 3);
    auto* anim = new NotedAnimation(&gone, 4);
    d.AddBitmap(a);
    d.AddBitmap(f1);
    d.AddBitmap(f2);
    anim->AppendFrame(f1);
    anim->AppendFrame(f2, 3, 4);
    anim->FirstFrame();
    d.AddBitmap(anim);
    d.AddBitmap(nullptr);  // skipped
    d.AddBitmap(a);        // entered twice: still deleted once
    d.AddPalette(new tagPalette());
    d.AddPalette(nullptr);
    EXPECT_EQ(6u, d.OwnedBitmaps().size());
    EXPECT_EQ(2u, d.OwnedPalettes().size());
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), gone);
}

TEST(Ownership, RemoveBitmapOfAnAnimationRemovesItsFramesFirst) {
  std::vector<int> gone;
  CDisplay d(8, 8, 0x565);
  auto* keep = new NotedBitmap(&gone, 1);
  auto* f1 = new NotedBitmap(&gone, 2);
  auto* f2 = new NotedBitmap(&gone, 3);
  auto* anim = new NotedAnimation(&gone, 4);
  for (iBitmapX* b : std::vector<iBitmapX*>{keep, f1, f2, anim}) d.AddBitmap(b);
  anim->AppendFrame(f1);
  anim->AppendFrame(f2);
  anim->AppendFrame(f1);  // the same bitmap in two frames goes once
  anim->FirstFrame();
  EXPECT_EQ(0, d.RemoveBitmap(anim));
  EXPECT_EQ((std::vector<int>{2, 3, 4}), gone);
  EXPECT_EQ((std::list<iBitmapX*>{keep}), d.OwnedBitmaps());
}

TEST(Ownership, RemoveBitmapEdgeCases) {
  std::vector<int> gone;
  CDisplay d(8, 8, 0x565);
  EXPECT_EQ(0, d.RemoveBitmap(nullptr));
  // Another type: nothing is removed or deleted.
  auto* odd = new NotedBitmap(&gone, 1);
  odd->SetType(0x300);
  d.AddBitmap(odd);
  EXPECT_EQ(0, d.RemoveBitmap(odd));
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(1u, d.OwnedBitmaps().size());
  // Entered twice: both entries leave, it is deleted once.
  auto* twice = new NotedBitmap(&gone, 2);
  d.AddBitmap(twice);
  d.AddBitmap(twice);
  EXPECT_EQ(0, d.RemoveBitmap(twice));
  EXPECT_EQ(std::vector<int>{2}, gone);
  EXPECT_EQ(1u, d.OwnedBitmaps().size());
  // Not in the list: still deleted.
  EXPECT_EQ(0, d.RemoveBitmap(new NotedBitmap(&gone, 3)));
  EXPECT_EQ((std::vector<int>{2, 3}), gone);
  odd->SetType(BTYPE_BITMAP);  // the destructor deletes it like any other
}

#if !defined(_WIN32)
// A bitmap whose type cannot be asked (natively only: an exception thrown in
// the test program does not unwind through Zelk.dll's own frames).
class ThrowingBitmap : public CBitmapX {
 public:
  int GetType() override { throw 1; }
};

TEST(Ownership, RemoveBitmapCatchesAndLogs) {
  CDisplay d(8, 8, 0x565);
  auto* b = new ThrowingBitmap;
  d.AddBitmap(b);
  int result = -5;
  std::string log = LoggedBy([&] { result = d.RemoveBitmap(b); });
  EXPECT_EQ(0, result);
  // "释放图像数据错误！来源于CDisplay::RemoveBitmap()..."
  EXPECT_NE(std::string::npos, log.find("\xca\xcd\xb7\xc5\xcd\xbc\xcf\xf1\xca\xfd\xbe\xdd\xb4\xed\xce\xf3"
                                        "\xa3\xa1\xc0\xb4\xd4\xb4\xd3\xda" "CDisplay::RemoveBitmap()..."))
      << log;
  EXPECT_EQ(1u, d.OwnedBitmaps().size()) << "still the display's, deleted with it";
}
#endif

TEST(Ownership, RemovedRenderTargetOrScreenBitmapLeavesNoDanglingPointer) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* target = MakeFilled16(d, 8, 8, 0);
  CBitmapX* screen = MakeFilled16(d, 8, 8, 0);
  iBitmapX* savedScreen = g_pScreenBuffer;
  d.SetRenderTarget(target);
  g_pScreenBuffer = screen;
  d.RemoveBitmap(target);
  EXPECT_EQ(nullptr, d.GetRenderTarget());
  d.Clear(5);  // nothing left to clear
  d.RemoveBitmap(screen);
  EXPECT_EQ(nullptr, g_pScreenBuffer);
  {
    CDisplay other(8, 8, 0x565);
    g_pScreenBuffer = MakeFilled16(other, 8, 8, 0);
  }
  EXPECT_EQ(nullptr, g_pScreenBuffer) << "the display's destructor deleted the screen bitmap";
  g_pScreenBuffer = savedScreen;
}

TEST(Ownership, RemovePalette) {
  CDisplay d(8, 8, 0x565);
  auto* p = new tagPalette();
  auto* q = new tagPalette();
  d.AddPalette(p);
  d.AddPalette(q);
  d.AddPalette(p);
  EXPECT_EQ(0, d.RemovePalette(nullptr));
  EXPECT_EQ(3u, d.OwnedPalettes().size());
  EXPECT_EQ(0, d.RemovePalette(p));  // both entries, one free
  EXPECT_EQ((std::list<tagPalette*>{q}), d.OwnedPalettes());
}

TEST(Palette, AssignmentCopiesTheWholeRecord) {
  EXPECT_EQ(516u, sizeof(tagPalette));
  tagPalette a, b;
  a.count = 3;
  for (int i = 0; i < 256; ++i) a.colors[i] = static_cast<WORD>(i * 7);
  b.count = 0;
  EXPECT_EQ(&b, &(b = a));
  EXPECT_EQ(3, b.count);
  EXPECT_EQ(255 * 7, b.colors[255]);
}

// ---- slots without DirectDraw and slots not built yet -------------------------------------

TEST(Slots, DirectDrawSlotsDoNothingInMemory) {
  CDisplay d(8, 8, 0x565);
  EXPECT_EQ(0, d.Create(nullptr, 640, 480, true, false));
  EXPECT_EQ(8, d.GetWidth());  // Create of the memory display changes nothing
  EXPECT_EQ(0, d.UpdateScreen());
  EXPECT_EQ(0, d.Present());
  EXPECT_EQ(0, d.AdjustGamma(GAMMA_ALL, 3));
  EXPECT_EQ(nullptr, d.GetHWnd());
  EXPECT_EQ(nullptr, d.GetDirectDraw());
  EXPECT_EQ(nullptr, d.GetPrimaryBitmap());
  EXPECT_EQ(nullptr, d.CreateSurfaceBitmap(8, 8, 34));
  EXPECT_EQ(0, d.Reserved64(1, 2, 3, 4));
  EXPECT_EQ(0, d.Reserved126());
  EXPECT_EQ(0, d.Reserved131(1, 2, 3));
}

}  // namespace
