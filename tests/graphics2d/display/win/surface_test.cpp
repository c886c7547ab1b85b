// Surface bitmaps and GDI text on Wine's DirectDraw and GDI, on the runner's
// Xvfb screen at 24 bits (a 32-bit desktop) and at 16: surfaces made, loaded
// from image files, filled and blitted, read back by locking them; GDI text
// in a CJK font checked by its measured extent, its colour and its clipping,
// never against a stored picture of its glyphs.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelkGraphics.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/display/win/ddraw_display.h"
#include "tests/core/image_files.h"
#include "tests/core/jpeg_samples.h"
#include "tests/graphics2d/display/win/ddraw_test_support.h"
#include "tests/support/win/test_support.h"

using namespace zelk::test;  // NOLINT

namespace {

// Drops const so that string literals can go to display methods that take a plain char*. The
// callee must only read the text, because writing into a literal is undefined.
char* C(const char* s) { return const_cast<char*>(s); }

// "Zelk 中文" in GBK: a line that needs the CJK font.
const char kLine[] = "Zelk \xd6\xd0\xce\xc4";

// Gives each test its own window, display and font. Bitmaps made through the display stay in its
// list, so a test compares Owned() before and after a call to learn what the call left behind.
class SurfaceTest : public ::testing::Test {
 protected:
  // A fatal assertion here ends the set-up and googletest skips the test body, but TearDown still
  // runs. The null starting values of display_ and font_ are what let it cope with a half-finished
  // set-up.
  void SetUp() override {
    depth_ = DesktopDepth();
    window_.reset(new TestWindow(WS_POPUP | WS_VISIBLE, kX, kY, kW, kH));
    // A static_cast of a null pointer stays null, so the assertion below still catches a display
    // that could not be made.
    display_ = static_cast<CDDrawDisplay*>(CreatePlane2D(window_->hwnd(), kW, kH, true, false));
    ASSERT_NE(nullptr, display_);
    // The negative height asks for 16-pixel characters rather than a 16-pixel cell. Without
    // smoothing every glyph pixel is fully on or off, which the exact two-colour checks below
    // depend on. GDI substitutes another font when the face is not installed, so a non-null handle
    // does not prove that this face is in use.
    font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "WenQuanYi Zen Hei");
    ASSERT_NE(nullptr, font_);
  }
  // The display goes first, while its window still exists: window_ is destroyed only with the
  // fixture, after this method.
  void TearDown() override {
    delete display_;
    if (font_) DeleteObject(font_);
  }
  // A desktop depth of 32 gives 4; every other depth is taken as 16-bit and gives 2.
  int Bytes() const { return depth_ == 32 ? 4 : 2; }
  // A COLORREF as GDI writes it into a surface: X8R8G8B8, or 565.
  uint32_t Gdi(COLORREF c) const {
    const uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    // A COLORREF keeps red in its lowest byte, so red and blue change places here. RGB(255, 255,
    // 0) is 0x0000FFFF as a COLORREF and becomes 0x00FFFF00 at 32 bits, or 31 << 11 | 63 << 5 =
    // 0xFFE0 at 16 bits.
    return Bytes() == 4 ? (r << 16 | g << 8 | b) : ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
  }
  size_t Owned() const { return display_->OwnedBitmaps().size(); }
  // The text's size in the font, as GDI measures it on the screen.
  SIZE Extent(const char* text) const {
    HDC dc = GetDC(nullptr);
    // The old font must be selected back before the context is released, since TearDown deletes
    // font_ and a GDI object should not be deleted while a context holds it.
    HGDIOBJ old = SelectObject(dc, font_);
    // Stays 0 x 0 if the measuring fails.
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
  }
  // A 16-bit memory bitmap of the display, every pixel `fill`.
  iBitmapX* Memory(int w, int h, uint16_t fill) {
    iBitmapX* b = display_->CreateBitmap(w, h, false);
    auto* px = static_cast<uint16_t*>(b->GetBuffer());
    // The pitch counts 16-bit pixels, not bytes. Any padding past the width is filled too, so
    // tests that scan rows up to the pitch can tell a stray write there from the fill.
    for (int i = 0; i < b->GetPitch() * h; ++i) px[i] = fill;
    return b;
  }

  ScopedTempDir dir_;
  int depth_ = 0;
  std::unique_ptr<TestWindow> window_;
  // Owned by the fixture and deleted in TearDown.
  CDDrawDisplay* display_ = nullptr;
  HFONT font_ = nullptr;
};

// Writes `value(x, y)` into every pixel of a surface through a lock.
template <typename Value>
void PaintSurface(IDirectDrawSurface7* surface, Value value) {
  DDSURFACEDESC2 desc{};
  // DirectDraw checks this size to know which version of the structure it was given, so it must be
  // set before the call.
  desc.dwSize = sizeof desc;
  // A fatal assertion returns only from this helper: a failed lock is recorded as a failure and
  // paints nothing, but the calling test carries on.
  ASSERT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr));
  const int bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
  for (DWORD y = 0; y < desc.dwHeight; ++y)
    for (DWORD x = 0; x < desc.dwWidth; ++x) {
      uint32_t v = value(static_cast<int>(x), static_cast<int>(y));
      // Copies the low bytes of the little-endian value, so a 16-bit surface gets its low word.
      // Rows are stepped by lPitch, which is in bytes and may be larger than width times pixel
      // size.
      memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &v, bytes);
    }
  surface->Unlock(nullptr);
}

// ---- making and filling -------------------------------------------------------------------

// The surface's caps that say what it is and where it lives.
DWORD Placement(IDirectDrawSurface7* surface) {
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  // A failed query gives 0, which equals neither of the placements expected below.
  if (surface->GetSurfaceDesc(&desc) != DD_OK) return 0;
  // Drivers may report further caps, so only the ones that the tests compare are kept.
  return desc.ddsCaps.dwCaps &
         (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY);
}

// Memory kind 34 names no memory, so the driver places the surface: Wine's
// puts it in video memory. Every other kind asks for system memory. Both
// are off-screen surfaces that Direct3D can draw on.
constexpr DWORD kDriverPlaced = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
constexpr DWORD kSystemMemory = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY;
DWORD PlacementOfKind(int kind) { return kind == 34 ? kDriverPlaced : kSystemMemory; }

TEST_F(SurfaceTest, CreateSurfaceBitmapPlacesItByMemoryKindAndStartsItBlack) {
  const size_t before = Owned();
  // 34 beside kinds that share bits with it or neighbour it.
  const int kinds[] = {34, 0, 7, 2, 32, 33, 35, -34};
  // 34 is 32 + 2. A test of single bits would wrongly treat 2, 7, 32, 33 and 35 like it, and one
  // that ignores the sign would do so with -34; only an exact comparison places all eight
  // correctly.
  for (int kind : kinds) {
    iBitmapX* b = display_->CreateSurfaceBitmap(40, 30, kind);
    ASSERT_NE(nullptr, b) << kind;
    EXPECT_EQ(BFMT_SURFACE, b->GetFormat());
    EXPECT_EQ(40, b->GetWidth());
    EXPECT_EQ(30, b->GetHeight());
    EXPECT_EQ(display_, static_cast<CBitmapX*>(b)->GetOwner());
    EXPECT_EQ(PlacementOfKind(kind), Placement(b->GetSurface())) << "kind " << kind;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(DD_OK, b->GetSurface()->GetSurfaceDesc(&desc));
    // The primary's format: 16 or 32 bits as the desktop.
    EXPECT_EQ(static_cast<DWORD>(Bytes() * 8), desc.ddpfPixelFormat.dwRGBBitCount);
    SurfacePixels px = ReadSurface(b->GetSurface());
    // ReadSurface returns no pixels when the lock fails, and the loop below would then pass
    // without checking anything.
    ASSERT_EQ(40 * 30u, px.pixels.size());
    for (uint32_t v : px.pixels) ASSERT_EQ(0u, v) << kind;
  }
  const size_t made = sizeof kinds / sizeof kinds[0];
  EXPECT_EQ(before + made, Owned());
  // A surface that cannot be made: null, nothing kept.
  EXPECT_EQ(nullptr, display_->CreateSurfaceBitmap(0, 10, 0));
  EXPECT_EQ(nullptr, display_->CreateSurfaceBitmap(10, -1, 34));
  EXPECT_EQ(before + made, Owned());
}

TEST_F(SurfaceTest, OnlyASurfaceBitmapWithASurfaceIsTreatedAsOne) {
  // The fill and the blit answer with this code when an argument is not a usable surface bitmap.
  // TextOutSurface answers 0 in the same situation, so for text only the pixels show that nothing
  // was drawn.
  const HRESULT kPointer = static_cast<HRESULT>(0x80004003);
  iBitmapX* surface = display_->CreateSurfaceBitmap(16, 16, 0);
  ASSERT_NE(nullptr, surface);
  iBitmapX* memory = Memory(16, 16, 0x1234);
  // A surface-format bitmap whose surface is gone.
  auto* empty = new CBitmapX;
  // Built by hand to have the surface format and a size but no surface behind them, so a check of
  // the format alone would let it through. The display's list takes it, and the test does not
  // delete it.
  display_->AddBitmap(empty);
  empty->SetFormat(BFMT_SURFACE);
  empty->SetWidth(16);
  empty->SetHeight(16);

  EXPECT_EQ(kPointer, display_->FillSurface(memory, 0));
  EXPECT_EQ(kPointer, display_->FillSurface(empty, 0));
  EXPECT_EQ(kPointer, display_->FillSurface(nullptr, 0));
  EXPECT_EQ(kPointer, display_->BltSurface(0, 0, memory, surface, false));
  EXPECT_EQ(kPointer, display_->BltSurface(0, 0, surface, memory, false));
  EXPECT_EQ(kPointer, display_->BltSurface(0, 0, empty, surface, false));
  EXPECT_EQ(kPointer, display_->BltSurface(0, 0, surface, nullptr, false));
  EXPECT_EQ(0, display_->TextOutSurface(memory, 0, 0, 0, C("x"), 0xFFFFFF));
  EXPECT_EQ(0, display_->TextOutSurface(empty, 0, 0, 0, C("x"), 0xFFFFFF));
  EXPECT_EQ(0, display_->TextOutSurface(surface, 0, 0, 0, nullptr, 0xFFFFFF));
  // The memory bitmap's pixels are untouched.
  auto* px = static_cast<uint16_t*>(memory->GetBuffer());
  for (int i = 0; i < 16 * 16; ++i) ASSERT_EQ(0x1234, px[i]);
  // Still black: the refused blits copied nothing, and null text did not even paint a background
  // box.
  for (uint32_t v : ReadSurface(surface->GetSurface()).pixels) ASSERT_EQ(0u, v);

  // FillSurface takes a raw pixel in the surface's own format, hence one value for each depth. The
  // top byte of the 32-bit value is zero because ReadSurface masks out the unused byte.
  const uint32_t value = Bytes() == 4 ? 0x00123456u : 0x1234u;
  EXPECT_EQ(0, display_->FillSurface(surface, value));
  for (uint32_t v : ReadSurface(surface->GetSurface()).pixels) ASSERT_EQ(value, v);
}

// ---- the surface blit --------------------------------------------------------------------

// Source pixel (x, y): a value that names its column and row.
uint32_t Marked(int x, int y) { return static_cast<uint32_t>(0x0100 + x + 0x80 * (y % 2)); }

TEST_F(SurfaceTest, BltSurfaceCopiesTheVisiblePartOfTheSource) {
  iBitmapX* src = display_->CreateSurfaceBitmap(100, 50, 0);
  iBitmapX* dst = display_->CreateSurfaceBitmap(800, 600, 0);
  ASSERT_NE(nullptr, src);
  ASSERT_NE(nullptr, dst);
  // Column 20 is marked 0x0114 in even rows and 0x0194 in odd ones. With 100 columns the largest
  // mark is 0x01E3, so marks fit in 16 bits, differ between columns and are never the 0 of the
  // cleared destination.
  PaintSurface(src->GetSurface(), Marked);
  struct Case {
    int x, y;
    int firstSrc, lastSrc;  // source columns copied
    int firstDst;           // where the first one lands
  };
  // At -20 the first 20 columns fall off the left edge, so 20 to 99 land at 0 to 79. At 750 only
  // 800 - 750 = 50 columns fit, 0 to 49. At 300 the source is fully visible.
  const Case cases[] = {{-20, 10, 20, 99, 0}, {750, 10, 0, 49, 750}, {300, 10, 0, 99, 300}};
  for (const Case& c : cases) {
    // Cleared for each case, so that pixels of the previous position cannot pass for, or spoil,
    // this one's.
    ASSERT_EQ(0, display_->FillSurface(dst, 0));
    EXPECT_EQ(DD_OK, display_->BltSurface(c.x, c.y, src, dst, false)) << c.x;
    SurfacePixels got = ReadSurface(dst->GetSurface());
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        // Maps a destination pixel back to its source. In the first case x = 79 gives column 99,
        // the last one copied, and x = 80 gives 100, which must be black.
        const int sx = x - c.firstDst + c.firstSrc, sy = y - c.y;
        const bool in = sx >= c.firstSrc && sx <= c.lastSrc && sy >= 0 && sy < 50;
        ASSERT_EQ(in ? Marked(sx, sy) : 0u, got.At(x, y)) << c.x << ": " << x << "," << y;
      }
  }
  // Nothing visible: 0, nothing drawn.
  ASSERT_EQ(0, display_->FillSurface(dst, 0));
  // Both positions are the first with no overlap: column 800 is one past the last, and at -50 the
  // source's bottom row lands on row -1.
  EXPECT_EQ(0, display_->BltSurface(800, 0, src, dst, false));
  EXPECT_EQ(0, display_->BltSurface(0, -50, src, dst, false));
  for (uint32_t v : ReadSurface(dst->GetSurface()).pixels) ASSERT_EQ(0u, v);
}

TEST_F(SurfaceTest, BltSurfaceOfASourceAsWideAsTheDestinationCopiesItWhole) {
  iBitmapX* src = display_->CreateSurfaceBitmap(64, 20, 0);
  iBitmapX* dst = display_->CreateSurfaceBitmap(64, 20, 0);
  PaintSurface(src->GetSurface(), Marked);
  // DD_OK is 0, the same result as for a blit with nothing visible, so only the pixels below show
  // that the copy took place.
  EXPECT_EQ(DD_OK, display_->BltSurface(0, 0, src, dst, false));
  SurfacePixels got = ReadSurface(dst->GetSurface());
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(Marked(x, y), got.At(x, y)) << x << "," << y;
}

TEST_F(SurfaceTest, BltSurfaceWithKeyLeavesTheKeyColouredPixels) {
  iBitmapX* src = display_->CreateSurfaceBitmap(8, 4, 0);
  iBitmapX* dst = display_->CreateSurfaceBitmap(16, 8, 0);
  // Grey is 0x8410 at 16 bits and 0x00808080 at 32. It differs from both source colours and from
  // black, so a pixel left alone is recognisable.
  const uint32_t magenta = Gdi(RGB(255, 0, 255)), green = OnSurface(0x07E0, Bytes()),
                 grey = OnSurface(0x8410, Bytes());
  PaintSurface(src->GetSurface(), [&](int x, int) { return x % 2 ? magenta : green; });
  // The key is given as a COLORREF but has to match the stored pixels, 0x00FF00FF or 0xF81F. It
  // stays set in both passes, so the blit's last argument alone decides whether it applies.
  src->SetSurfaceColorKey(RGB(255, 0, 255));
  for (bool key : {true, false}) {
    PaintSurface(dst->GetSurface(), [&](int, int) { return grey; });
    EXPECT_EQ(DD_OK, display_->BltSurface(2, 2, src, dst, key));
    SurfacePixels got = ReadSurface(dst->GetSurface());
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool in = x >= 2 && x < 10 && y >= 2 && y < 6;
        // Destination column 3 takes source column 1, which is magenta: it stays grey with the key
        // and turns magenta without it. Column 2 takes column 0 and is green either way.
        const uint32_t want = !in ? grey : (x - 2) % 2 == 0 ? green : key ? grey : magenta;
        ASSERT_EQ(want, got.At(x, y)) << key << ": " << x << "," << y;
      }
  }
}

// ---- the loaders ---------------------------------------------------------------------------

TEST_F(SurfaceTest, LoadersWriteDisplayColoursAsTheScreenCopyWould) {
  // 3 x 2 images: red, green, blue / white, black, (200, 100, 50).
  const uint8_t rgb[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {200, 100, 50}};
  std::string bmpRows, tgaData;
  for (int y = 1; y >= 0; --y) {  // BMP rows bottom up, B, G, R, padded to 4 bytes
    for (int x = 0; x < 3; ++x) bmpRows += std::string{char(rgb[y * 3 + x][2]), char(rgb[y * 3 + x][1]), char(rgb[y * 3 + x][0])};
    // Three pixels take 9 bytes, so 3 more bring the row to 12.
    bmpRows += std::string(3, '\0');
  }
  for (int y = 0; y < 2; ++y)  // TGA rows top down (descriptor 0x28), B, G, R, A
    for (int x = 0; x < 3; ++x)
      tgaData += std::string{char(rgb[y * 3 + x][2]), char(rgb[y * 3 + x][1]), char(rgb[y * 3 + x][0]), char(0x80)};
  ASSERT_TRUE(WriteFileBytes("a.bmp", Bmp(3, 2, 24, "", bmpRows)));
  ASSERT_TRUE(WriteFileBytes("a.tga", Tga(2, 32, 3, 2, 0x28, tgaData)));
  for (int kind : {0, 34}) {
    // Both loaders share one signature, so a member pointer runs them through the same checks and
    // also picks the file name.
    for (auto load : {&iDisplay::LoadSurfaceBMP, &iDisplay::LoadSurfaceTGA}) {
      const size_t before = Owned();
      iBitmapX* b = (display_->*load)(C(load == &iDisplay::LoadSurfaceBMP ? "a.bmp" : "a.tga"), kind, nullptr);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(before + 1, Owned());
      EXPECT_EQ(BFMT_SURFACE, b->GetFormat());
      EXPECT_EQ(3, b->GetWidth());
      EXPECT_EQ(2, b->GetHeight());
      // The memory kind reaches the surface.
      EXPECT_EQ(PlacementOfKind(kind), Placement(b->GetSurface())) << kind;
      SurfacePixels got = ReadSurface(b->GetSurface());
      ASSERT_EQ(Bytes(), got.bytes);
      // The expected colour goes through 565 even on a 32-bit surface: 0xFFFF is awaited as
      // 0x00F8FCF8, not 0x00FFFFFF. Index 5 is pixel (2, 1), the mixed colour.
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(OnSurface(display_->RGBToColor(rgb[i][0], rgb[i][1], rgb[i][2]), Bytes()), got.At(i % 3, i / 3))
            << kind << " pixel " << i;
    }
  }
}

TEST_F(SurfaceTest, LoadSurfaceJpgSkipsTheDecodedRowPadding) {
  // 5 x 3, every pixel R 200 G 100 B 50: one padding byte after each decoded row.
  ASSERT_TRUE(WriteFileBytes("photo.jpg", std::string(reinterpret_cast<const char*>(rgb5x3_jpg), rgb5x3_jpg_len)));
  for (int kind : {0, 34}) {
    iBitmapX* b = display_->LoadSurfaceJPG(C("photo.jpg"), kind, nullptr);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(PlacementOfKind(kind), Placement(b->GetSurface())) << kind;
    EXPECT_EQ(5, b->GetWidth());
    EXPECT_EQ(3, b->GetHeight());
    SurfacePixels got = ReadSurface(b->GetSurface());
    // A decoded row is 15 bytes plus 1 of padding. Reading the rows as if they were contiguous
    // would start the second one a byte early and mix up the channels, which an image of one
    // colour reveals in every shifted pixel.
    for (uint32_t v : got.pixels) ASSERT_EQ(OnSurface(display_->RGBToColor(200, 100, 50), Bytes()), v) << kind;
  }
}

TEST_F(SurfaceTest, LoadersGiveNullForAFileWithoutPixels) {
  ASSERT_TRUE(WriteFileBytes("bad.bmp", "BM not an image"));
  const size_t before = Owned();
  {
    // The readers report a missing file through Failed: answered with Cancel.
    BoxAnswerer answer(kFatalTitle, IDCANCEL, 3);
    EXPECT_EQ(nullptr, display_->LoadSurfaceBMP(C("missing.bmp"), 0, nullptr));
    EXPECT_EQ(nullptr, display_->LoadSurfaceTGA(C("missing.tga"), 0, nullptr));
    EXPECT_EQ(nullptr, display_->LoadSurfaceJPG(C("missing.jpg"), 0, nullptr));
    const std::vector<BoxSeen>& seen = answer.Wait();
    // One box for each missing file, in the order of the loads, so the first names missing.bmp.
    ASSERT_EQ(3u, seen.size());
    // "文件〈missing.bmp〉无法打开!"
    EXPECT_NE(std::string::npos, seen[0].text.find("\xce\xc4\xbc\xfe\xa1\xb4missing.bmp\xa1\xb5"));
  }
  // Runs after the answerer's scope has ended: a file that exists but holds no image is expected
  // to give null without showing a box.
  EXPECT_EQ(nullptr, display_->LoadSurfaceBMP(C("bad.bmp"), 0, nullptr));
  EXPECT_EQ(before, Owned());
}

// ---- text surfaces ---------------------------------------------------------------------------

TEST_F(SurfaceTest, CreateTextSurfaceIsExactlyTheTextsExtentInItsTwoColours) {
  const SIZE size = Extent(kLine);
  ASSERT_GT(size.cx, 0);
  const size_t before = Owned();
  iBitmapX* b = display_->CreateTextSurface(font_, C(kLine), RGB(0, 0, 255), RGB(255, 255, 0));
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(before + 1, Owned());
  EXPECT_EQ(BFMT_SURFACE, b->GetFormat());
  EXPECT_EQ(size.cx, b->GetWidth());
  EXPECT_EQ(size.cy, b->GetHeight());
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  b->GetSurface()->GetSurfaceDesc(&desc);
  EXPECT_EQ(static_cast<DWORD>(size.cx), desc.dwWidth);
  EXPECT_EQ(static_cast<DWORD>(size.cy), desc.dwHeight);
  EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
  // Unsmoothed text: every pixel is the background or the text colour, and both occur.
  const uint32_t blue = Gdi(RGB(0, 0, 255)), yellow = Gdi(RGB(255, 255, 0));
  int text = 0;
  // Exact equality works because font_ is unsmoothed. Blue and yellow also change value when red
  // and blue are swapped, so a wrong byte order fails here.
  for (uint32_t v : ReadSurface(b->GetSurface()).pixels) {
    ASSERT_TRUE(v == blue || v == yellow) << std::hex << v;
    text += v == yellow;
  }
  // Guards against a surface that holds nothing but background.
  EXPECT_GT(text, 10);
  // Null text, or a text with no extent: no surface.
  EXPECT_EQ(nullptr, display_->CreateTextSurface(font_, nullptr, 0, 0));
  EXPECT_EQ(nullptr, display_->CreateTextSurface(font_, C(""), 0, 0));
  EXPECT_EQ(before + 1, Owned());
}

TEST_F(SurfaceTest, TextOutSurfaceDrawsOnMagentaInsideTheTextsExtentOnly) {
  iBitmapX* b = display_->CreateSurfaceBitmap(80, 40, 0);
  ASSERT_NE(nullptr, b);
  HDC dc = nullptr;
  ASSERT_EQ(DD_OK, b->GetSurface()->GetDC(&dc));
  // The context's current font is what the text goes out in: the system's.
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, "Zelk", 4, &size);
  // A surface stays locked while its device context is out, so the context must be given back
  // before the text is drawn and the pixels are read.
  b->GetSurface()->ReleaseDC(dc);
  EXPECT_EQ(0, display_->TextOutSurface(b, 5, 6, 12345, C("Zelk"), RGB(255, 255, 255)));
  SurfacePixels got = ReadSurface(b->GetSurface());
  const uint32_t magenta = Gdi(RGB(255, 0, 255)), white = Gdi(RGB(255, 255, 255));
  int text = 0, back = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      const uint32_t v = got.At(x, y);
      const bool in = x >= 5 && x < 5 + size.cx && y >= 6 && y < 6 + size.cy;
      if (!in) {
        ASSERT_EQ(0u, v) << x << "," << y;
        continue;
      }
      // Other colours inside the box are let pass, because this text is not drawn in the
      // unsmoothed font_ and its edges may be blended.
      text += v == white;
      back += v == magenta;
    }
  EXPECT_GT(text, 4);
  EXPECT_GT(back, text);
}

// ---- GDI text into 16-bit bitmaps --------------------------------------------------------------

TEST_F(SurfaceTest, DrawGdiTextWritesOnlyTheColourInsideTheTextAndGivesBackItsSurface) {
  const SIZE size = Extent(kLine);
  // At (7, 3) the whole text fits, with 13 columns free on its right and 7 rows below, so a write
  // outside its extent has somewhere to show.
  iBitmapX* dst = Memory(size.cx + 20, size.cy + 10, 0x1234);
  const size_t before = Owned();
  // The colour is a 565 pixel here and is expected in the bitmap unchanged, unlike the COLORREF
  // that the text surfaces take.
  EXPECT_EQ(0, display_->DrawGdiText(dst, 7, 3, font_, C(kLine), 0x07E0));
  EXPECT_EQ(before, Owned());
  auto* px = static_cast<uint16_t*>(dst->GetBuffer());
  const int pitch = dst->GetPitch();
  int text = 0;
  // Columns run up to the pitch, so writes into the row padding are caught as well.
  for (int y = 0; y < dst->GetHeight(); ++y)
    for (int x = 0; x < pitch; ++x) {
      const uint16_t v = px[y * pitch + x];
      const bool in = x >= 7 && x < 7 + size.cx && y >= 3 && y < 3 + size.cy;
      if (!in) ASSERT_EQ(0x1234, v) << x << "," << y;
      else ASSERT_TRUE(v == 0x1234 || v == 0x07E0) << x << "," << y;
      text += v == 0x07E0;
    }
  EXPECT_GT(text, 20);
}

TEST_F(SurfaceTest, DrawGdiTextFDrawsTheFormattedTextAsDrawGdiTextDoes) {
  const SIZE size = Extent(kLine);
  iBitmapX* formatted = Memory(size.cx + 20, size.cy + 10, 0x1234);
  iBitmapX* plain = Memory(size.cx + 20, size.cy + 10, 0x1234);
  const size_t before = Owned();
  // kLine + 5 skips "Zelk " and leaves the two CJK characters, so the formatted result is byte for
  // byte the text of kLine.
  EXPECT_EQ(0, display_->DrawGdiTextF(formatted, 7, 3, font_, 0x07E0, "%s %s", "Zelk", kLine + 5));
  EXPECT_EQ(before, Owned());
  display_->DrawGdiText(plain, 7, 3, font_, C(kLine), 0x07E0);
  auto stored = [](iBitmapX* b) {
    const auto* p = static_cast<const uint16_t*>(b->GetBuffer());
    return std::vector<uint16_t>(p, p + b->GetPitch() * b->GetHeight());
  };
  EXPECT_EQ(stored(plain), stored(formatted));
  int text = 0;
  for (uint16_t v : stored(formatted)) text += v == 0x07E0;
  EXPECT_GT(text, 20);
  // What the arguments hold is text, never a format.
  iBitmapX* a = Memory(120, 24, 0);
  iBitmapX* b = Memory(120, 24, 0);
  // Formatting the result a second time would make %d and %s ask for arguments that were not
  // passed. DrawGdiText takes its text literally and so provides the expected picture.
  display_->DrawGdiTextF(a, 0, 0, font_, 0xFFFF, "%s", "100%d%s");
  display_->DrawGdiText(b, 0, 0, font_, C("100%d%s"), 0xFFFF);
  EXPECT_EQ(stored(b), stored(a));
}

TEST_F(SurfaceTest, DrawGdiTextIsClippedAtEveryEdge) {
  const SIZE size = Extent(kLine);
  // The reference: the text whole at (0, 0).
  iBitmapX* whole = Memory(size.cx, size.cy, 0);
  display_->DrawGdiText(whole, 0, 0, font_, C(kLine), 0xFFFF);
  auto pixel = [](iBitmapX* b, int x, int y) { return static_cast<uint16_t*>(b->GetBuffer())[y * b->GetPitch() + x]; };
  struct Case {
    int x, y, w, h;
  };
  // The first case cuts the left and top edges, the second the right and bottom, and the third the
  // left, right and bottom together. The last is a 6 x 5 window that shows only text columns 0 to
  // 2 and rows 4 to 8.
  const Case cases[] = {{-9, -5, size.cx, size.cy},      {size.cx / 2, size.cy / 2, size.cx, size.cy},
                        {-5, 2, size.cx / 2, size.cy / 2}, {3, -4, 6, 5}};
  for (const Case& c : cases) {
    iBitmapX* dst = Memory(c.w, c.h, 0);
    const size_t before = Owned();
    EXPECT_EQ(0, display_->DrawGdiText(dst, c.x, c.y, font_, C(kLine), 0xFFFF));
    EXPECT_EQ(before, Owned());
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < dst->GetPitch(); ++x) {
        const int sx = x - c.x, sy = y - c.y;
        const bool in = x < c.w && sx >= 0 && sx < size.cx && sy >= 0 && sy < size.cy;
        // The reference comes from the same method, so this shows that clipping hides pixels
        // without moving or changing the others, whatever the glyphs look like. Padding past c.w
        // must stay 0.
        ASSERT_EQ(in ? pixel(whole, sx, sy) : 0, pixel(dst, x, y)) << c.x << "," << c.y << ": " << x << "," << y;
      }
  }
}

TEST_F(SurfaceTest, DrawGdiTextDrawsNothingWhereItHasNothingToDraw) {
  iBitmapX* dst = Memory(40, 20, 0x1234);
  iBitmapX* surface = display_->CreateSurfaceBitmap(40, 20, 0);
  const size_t before = Owned();
  EXPECT_EQ(0, display_->DrawGdiText(dst, 0, 0, font_, C(""), 0xFFFF));
  EXPECT_EQ(0, display_->DrawGdiText(dst, 0, 0, font_, nullptr, 0xFFFF));
  // Far beyond the right edge, then far above the top: the text is valid but no pixel of it falls
  // inside the bitmap.
  EXPECT_EQ(0, display_->DrawGdiText(dst, 4000, 0, font_, C(kLine), 0xFFFF));
  EXPECT_EQ(0, display_->DrawGdiText(dst, 0, -4000, font_, C(kLine), 0xFFFF));
  // Not a 16-bit memory bitmap: a surface bitmap, or none.
  EXPECT_EQ(0, display_->DrawGdiText(surface, 0, 0, font_, C(kLine), 0xFFFF));
  EXPECT_EQ(0, display_->DrawGdiText(nullptr, 0, 0, font_, C(kLine), 0xFFFF));
  EXPECT_EQ(before, Owned());
  auto* px = static_cast<uint16_t*>(dst->GetBuffer());
  for (int i = 0; i < 40 * 20; ++i) ASSERT_EQ(0x1234, px[i]);
  for (uint32_t v : ReadSurface(surface->GetSurface()).pixels) ASSERT_EQ(0u, v);
}

TEST_F(SurfaceTest, ColorRefAndRgbTextTakeRedFromTheLowestByte) {
  const SIZE size = Extent(kLine);
  const uint16_t red = display_->RGBToColor(255, 0, 0);
  iBitmapX* a = Memory(size.cx, size.cy, 0);
  iBitmapX* b = Memory(size.cx, size.cy, 0);
  // 0x0000FF is red when the lowest byte holds red, but would be blue if read as 0xRRGGBB. Both
  // methods turn it into a 565 pixel, so the bitmaps must hold exactly what RGBToColor gives for
  // red.
  EXPECT_EQ(0, display_->DrawGdiTextColorRef(a, 0, 0, font_, C(kLine), 0x0000FF));
  EXPECT_EQ(0, display_->DrawGdiTextRGB(b, 0, 0, font_, C(kLine), 0x0000FF));
  auto* pa = static_cast<uint16_t*>(a->GetBuffer());
  auto* pb = static_cast<uint16_t*>(b->GetBuffer());
  int text = 0;
  for (int i = 0; i < a->GetPitch() * size.cy; ++i) {
    ASSERT_TRUE(pa[i] == 0 || pa[i] == red) << i;
    ASSERT_EQ(pa[i], pb[i]) << i;
    text += pa[i] == red;
  }
  // Two blank bitmaps would pass the comparisons above, so some red must have been drawn.
  EXPECT_GT(text, 20);
}

}  // namespace
