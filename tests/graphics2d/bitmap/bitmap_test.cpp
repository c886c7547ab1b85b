// CBitmapX: colour keys, pixel reads, content bounds and cropping, grey
// conversion, destruction. Runs natively and under Wine through Zelk.dll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::FailedBoxOf;
using zelk::test::Image16;
using zelk::test::MakeBitmap16;
using zelk::test::MakeBitmap8;
using zelk::test::MakeFilled16;
using zelk::test::Stored16;

namespace {

using Pixels = std::vector<uint16_t>;

// ---- fields -------------------------------------------------------------------------

TEST(BitmapFields, FreshBitmapAndThePitchRule) {
  CDisplay d(8, 8, 0x565);
  auto* b = new CBitmapX;
  // The display takes the bitmap over and destroys it, so the tests delete none themselves.
  d.AddBitmap(b);
  EXPECT_EQ(0, b->GetWidth());
  EXPECT_EQ(0, b->GetPitch());
  EXPECT_EQ(BFMT_BUFFER16, b->GetFormat());
  EXPECT_EQ(BTYPE_BITMAP, b->GetType());
  EXPECT_EQ(nullptr, b->GetBuffer());
  EXPECT_EQ(nullptr, b->GetAlphaBuffer());
  EXPECT_FALSE(b->HasAlpha());
  EXPECT_EQ(0, b->GetColorKey());
  b->SetWidth(10);
  b->SetHeight(3);
  b->SetPitchPad(2);
  // Pitch is width plus pad at the moment of the SetPitchPad call: 10 + 2 = 12 here, and 13 + 3 =
  // 16 below.
  EXPECT_EQ(12, b->GetPitch());
  b->SetWidth(13);
  EXPECT_EQ(12, b->GetPitch()) << "the pitch follows the width only through SetPitchPad";
  b->SetPitchPad(3);
  EXPECT_EQ(16, b->GetPitch());
  EXPECT_EQ(3, b->GetPitchPad());
  // The animation operations of a plain bitmap.
  EXPECT_EQ(0, b->GetFrameCount());
  EXPECT_EQ(nullptr, b->GetCurrentFrame());
  // A plain bitmap is at its first frame and at its end at once. The two calls that close this
  // test only have to return without harm.
  EXPECT_TRUE(b->IsFirstFrame());
  EXPECT_TRUE(b->IsEnd());
  EXPECT_EQ(0, b->GetFrameOffsetX());
  b->NextFrame();
  b->SeekFrame(3);
}

TEST(BitmapFields, GetPixelReadsOnlyStoredPixelsOfBuffer16) {
  CDisplay d(8, 8, 0x565);
  // Three pixels a row are stored with a pitch of 4, so column 3 is the pad and column 4 is the
  // first one outside.
  CBitmapX* b = MakeBitmap16(d, 3, 2, {1, 2, 3, 4, 5, 6}, 0x0F0F);
  EXPECT_EQ(6, b->GetPixel(2, 1));
  EXPECT_EQ(0x0F0F, b->GetPixel(3, 0)) << "a pad pixel is stored";
  // In the last pair y times the pitch is 2^32, too large for an int, so the coordinates must be
  // checked before an index is computed from them.
  for (auto xy : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {4, 0}, {0, 2}, {1 << 30, 1 << 30}})
    EXPECT_EQ(0, b->GetPixel(xy.first, xy.second)) << xy.first << "," << xy.second;
  b->SetFormat(BFMT_BUFFER16_ALPHA);
  EXPECT_EQ(0, b->GetPixel(0, 0));
  // The format goes back to what the buffer really holds before the display destroys the bitmap.
  b->SetFormat(BFMT_BUFFER16);
}

// ---- colour keys ---------------------------------------------------------------------

TEST(ColorKey, Sixteen_KeyBecomesZeroBlackBecomesOnePadsBecomeZero) {
  for (int32_t code : {0x565, 0x555}) {
    CDisplay d(8, 8, code);
    CBitmapX* b = MakeBitmap16(d, 3, 2, {0xF81F, 0, 5, 5, 0xF81F, 0}, 0xBEEF);
    b->SetColorKey(0xF81F);
    // Zero marks a transparent pixel, so real black has to move to 1 to stay visible. Row 0 goes
    // from F81F, 0, 5, pad to 0, 1, 5, 0.
    EXPECT_EQ((Pixels{0, 1, 5, 0, 5, 0, 1, 0}), Stored16(b));
    // The pixels now carry the transparency themselves, so the key reads 0 afterwards.
    EXPECT_EQ(0, b->GetColorKey());
  }
}

TEST(ColorKey, KeyZeroChangesOnlyPads) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = MakeBitmap16(d, 2, 1, {0, 7}, 0xBEEF);
  b->SetColorKey(0);
  // With key 0 black is itself the transparent colour and is not raised to 1; only the two 0xBEEF
  // pads are cleared.
  EXPECT_EQ((Pixels{0, 7, 0, 0}), Stored16(b));
  // The alpha form is keyed the same way.
  CBitmapX* a = MakeBitmap16(d, 2, 1, {3, 0}, 0xBEEF, true);
  a->SetColorKey(3);
  EXPECT_EQ((Pixels{0, 1, 0, 0}), Stored16(a));
}

TEST(ColorKey, OtherFormatsOnlyStoreTheKey) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = MakeBitmap16(d, 2, 1, {0x1234, 0});
  // Only the format label changes here. The buffer still holds plain pixels, so a keying pass that
  // ignored the format would show in the final comparison.
  b->SetFormat(BFMT_RLE16);
  b->SetColorKey(0x1234);
  EXPECT_EQ(0x1234, b->GetColorKey());
  b->SetFormat(BFMT_BUFFER16);
  EXPECT_EQ((Pixels{0x1234, 0}), Image16(b));
}

TEST(ColorKey, EightBit_KeyColourMovesToIndexZero) {
  CDisplay d(8, 8, 0x565);
  tagPalette palette{};
  palette.count = 16;
  for (int i = 0; i < 16; ++i) palette.colors[i] = static_cast<WORD>(0x100 + i);
  palette.colors[7] = 0xF81F;
  // 3 x 2, pitch 4: the pad bytes hold 7 and 0 too, and are swapped as well.
  CBitmapX* b = MakeBitmap8(d, 3, 2, {7, 0, 3, 0, 7, 7}, &palette, 7);
  auto* bytes = static_cast<uint8_t*>(b->GetBuffer());
  bytes[7] = 0;
  b->SetColorKey(0xF81F);
  // Indices 0 and 7 trade places in the pixels and in the palette together, so each pixel keeps
  // its colour: row 0 goes from 7, 0, 3, 7 to 0, 7, 3, 0.
  EXPECT_EQ((std::vector<uint8_t>{0, 7, 3, 0, 7, 0, 0, 7}), std::vector<uint8_t>(bytes, bytes + 8));
  EXPECT_EQ(0xF81F, palette.colors[0]);
  EXPECT_EQ(0x100, palette.colors[7]);
  EXPECT_EQ(0xF81F, b->GetColorKey());
}

TEST(ColorKey, EightBit_KeyMissingAtIndexZeroOrNoPalette) {
  CDisplay d(8, 8, 0x565);
  tagPalette palette{};
  palette.count = 4;
  for (int i = 0; i < 256; ++i) palette.colors[i] = static_cast<WORD>(i);
  const tagPalette before = palette;
  CBitmapX* b = MakeBitmap8(d, 2, 1, {0, 2}, &palette);
  b->SetColorKey(9);  // held at index 9, beyond the count of 4: not found
  b->SetColorKey(0);  // at index 0: nothing to move
  for (int i = 0; i < 256; ++i) ASSERT_EQ(before.colors[i], palette.colors[i]);
  // The second call stored its key although no entry moved.
  EXPECT_EQ(0, b->GetColorKey());
  auto* bytes = static_cast<uint8_t*>(b->GetBuffer());
  EXPECT_EQ(2, bytes[1]);
  // Without a palette there is nothing to search: only the key is stored.
  b->SetPalette(nullptr);
  b->SetColorKey(2);
  EXPECT_EQ(2, b->GetColorKey());
  EXPECT_EQ(2, bytes[1]);
  // A count beyond the record searches no further than its 256 colours.
  palette.count = 100000;
  palette.colors[255] = 0xEEEE;
  b->SetPalette(&palette);
  b->SetColorKey(0xEEEE);
  EXPECT_EQ(0xEEEE, palette.colors[0]);
  // The bitmap points at this local palette, which goes out of scope before the display does, so
  // it is detached first.
  b->SetPalette(nullptr);
}

// ---- content bounds and cropping -------------------------------------------------------

struct Bounds {
  // All four edges are inclusive, so width is right - left + 1 and height is bottom - top + 1:
  // columns 3 to 8 give 6.
  int left, right, top, bottom, width, height;
};

Bounds BoundsOf(iBitmapX* b) {
  return {b->GetContentLeft(), b->GetContentRight(), b->GetContentTop(), b->GetContentBottom(),
          b->GetContentWidth(), b->GetContentHeight()};
}

// Compares field by field so that a failure tells which edge or size is wrong.
void ExpectBounds(const Bounds& want, iBitmapX* b) {
  Bounds got = BoundsOf(b);
  EXPECT_EQ(want.left, got.left);
  EXPECT_EQ(want.right, got.right);
  EXPECT_EQ(want.top, got.top);
  EXPECT_EQ(want.bottom, got.bottom);
  EXPECT_EQ(want.width, got.width);
  EXPECT_EQ(want.height, got.height);
}

// A keyed w x h bitmap, 0 everywhere but at the given points (value 100 + index).
CBitmapX* Sparse(CDisplay& d, int w, int h, std::vector<std::pair<int, int>> points) {
  Pixels p(static_cast<size_t>(w * h), 0);
  for (size_t i = 0; i < points.size(); ++i) p[points[i].second * w + points[i].first] = static_cast<uint16_t>(100 + i);
  // The pads are non-zero on purpose: a scan that ran past the width into them would report
  // content there.
  return MakeBitmap16(d, w, h, p, 0x5555);
}

TEST(Content, BoundsAndTrim) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = Sparse(d, 10, 7, {{3, 2}, {8, 5}});
  // The two points are opposite corners of the box. After the crop (3, 2) lands on (0, 0) and (8,
  // 5) on (5, 3).
  ExpectBounds({3, 8, 2, 5, 6, 4}, b);
  b->TrimToContent();
  EXPECT_EQ(6, b->GetWidth());
  EXPECT_EQ(4, b->GetHeight());
  EXPECT_EQ(2, b->GetPitchPad());
  EXPECT_EQ(8, b->GetPitch());
  EXPECT_EQ(100, b->GetPixel(0, 0));
  EXPECT_EQ(101, b->GetPixel(5, 3));
  Pixels all = Stored16(b);
  // Four rows at a pitch of 8 make 32 pixels. The loop also covers the two pads of each row, which
  // must be zero although the source's pads were 0x5555.
  ASSERT_EQ(32u, all.size());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      if (!(x == 0 && y == 0) && !(x == 5 && y == 3)) {
        EXPECT_EQ(0, all[y * 8 + x]) << x << "," << y;
      }
}

TEST(Content, LastColumnAndEmptyBitmaps) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* last = Sparse(d, 5, 3, {{4, 1}});
  // Column 4 is the last one before the pads, so the scan must include it and still stop there.
  ExpectBounds({4, 4, 1, 1, 1, 1}, last);
  CBitmapX* empty = Sparse(d, 6, 3, {});
  // Without content left stays at the width, 6, and right at 0, so the width comes out as 0 - 6 +
  // 1 = -5. The height is still 1, so only the width tells that a bitmap is empty.
  ExpectBounds({6, 0, 0, 0, 1 - 6, 1}, empty);
  // Nothing to crop to: the bitmap stays as it was.
  void* buffer = empty->GetBuffer();
  empty->TrimToContent();
  EXPECT_EQ(6, empty->GetWidth());
  EXPECT_EQ(3, empty->GetHeight());
  EXPECT_EQ(8, empty->GetPitch());
  // The same pointer shows that the buffer was not even reallocated.
  EXPECT_EQ(buffer, empty->GetBuffer());
}

TEST(Content, OnlyBuffer16HasContent) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = Sparse(d, 4, 4, {{1, 1}});
  for (int format : {BFMT_BUFFER16_ALPHA, BFMT_RLE16, BFMT_BUFFER8, BFMT_SURFACE}) {
    b->SetFormat(format);
    // Any other format answers -1 for all six values, unlike an empty BFMT_BUFFER16 bitmap.
    ExpectBounds({-1, -1, -1, -1, -1, -1}, b);
    b->TrimToContent();
    EXPECT_EQ(4, b->GetWidth());
  }
  // The loop ends on BFMT_SURFACE, whose buffer is released as a COM object on destruction; these
  // are plain pixels, so the format must go back first.
  b->SetFormat(BFMT_BUFFER16);
}

TEST(Content, TrimCarriesTheAlphaPlane) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = Sparse(d, 6, 2, {{2, 1}, {4, 1}});
  b->SetAlphaFlag(true);
  // The plane has one byte per pixel and the same pitch of 8 as the pixels. It comes from
  // CBitmapX::Allocate because the bitmap frees it.
  auto* alpha = static_cast<BYTE*>(CBitmapX::Allocate(8 * 2));
  for (int i = 0; i < 16; ++i) alpha[i] = static_cast<BYTE>(i);
  b->SetAlphaBuffer(alpha);
  b->TrimToContent();  // 3 x 1 from (2, 1), pitch 4
  ASSERT_NE(nullptr, b->GetAlphaBuffer());
  const BYTE* a = b->GetAlphaBuffer();
  // The byte for (2, 1) is 1 * 8 + 2 = 10. The fourth byte is the new row's pad, cleared rather
  // than copied from the source's 13.
  EXPECT_EQ((std::vector<BYTE>{10, 11, 12, 0}), std::vector<BYTE>(a, a + 4));
  // The flag without a plane: nothing to copy, and nothing read from nowhere.
  CBitmapX* c = Sparse(d, 6, 2, {{2, 1}});
  c->SetAlphaFlag(true);
  c->TrimToContent();
  EXPECT_EQ(1, c->GetWidth());
  EXPECT_EQ(nullptr, c->GetAlphaBuffer());
}

// ---- grey -------------------------------------------------------------------------------

struct GreyCase {
  int32_t code;
  uint16_t in, out;
};

// v = trunc(r x 0.39f + g x 0.5f + b x 0.11f), then RGBToColor(v, v, v):
//   565 0xFFFF -> (248, 252, 248) -> 249.99... -> 249 -> 31<<11 | 62<<5 | 31 = 0xFFDF
//   565 0x8410 -> (128, 128, 128) -> 127.99... -> 127 -> 15<<11 | 31<<5 | 15 = 0x7BEF
//   565 0x64B9 -> (96, 148, 200)  -> 133.44   -> 133 -> 16<<11 | 33<<5 | 16 = 0x8430
//   555 0x7FFF -> (248, 248, 248) -> 247.99... -> 247 -> 30<<10 | 30<<5 | 30 = 0x7BDE
//   0 stays 0; the dimmest blue 1 -> (0, 0, 8) -> 0.88 -> 0, kept visible as 1;
//   565 0x0821 -> (8, 4, 8) -> 5.99... -> 5 -> 0 << 11 | 1 << 5 | 0 = 0x0020 (green's finer step);
//   565 0x0020 -> (0, 4, 0) -> 2 -> 0, kept as 1.
const GreyCase kGrey[] = {
    {0x565, 0xFFFF, 0xFFDF}, {0x565, 0x8410, 0x7BEF}, {0x565, 0x64B9, 0x8430}, {0x565, 0, 0},
    {0x565, 1, 1},           {0x565, 0x0821, 0x0020}, {0x565, 0x0020, 1},      {0x555, 0x7FFF, 0x7BDE}, {0x555, 1, 1},
};

TEST(Grey, WorkedValuesTruncateAndStayVisible) {
  for (const GreyCase& c : kGrey) {
    // The split into red, green and blue follows the display's format code, so each case needs a
    // display of its own.
    CDisplay d(8, 8, c.code);
    CBitmapX* b = MakeBitmap16(d, 1, 1, {c.in}, 0x4444);
    b->ConvertGrey();
    EXPECT_EQ(c.out, b->GetPixel(0, 0)) << std::hex << c.code << " " << c.in;
    EXPECT_EQ(0x4444, b->GetPixel(1, 0)) << "pads are untouched";
  }
}

TEST(Grey, OtherFormatsAreRefusedWithFailed) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = MakeBitmap16(d, 2, 1, {0xFFFF, 0xFFFF}, 0, true);  // BFMT_BUFFER16_ALPHA
  // The expected text below is broken before "CBitmap" because a hex escape takes in every hex
  // digit that follows, and C is one.
  std::string box = FailedBoxOf([&] { b->ConvertGrey(); });
  // "试图修改非缓冲型数据！来源于CBitmap::ConvertGrey()..."
  EXPECT_NE(std::string::npos, box.find("\xca\xd4\xcd\xbc\xd0\xde\xb8\xc4\xb7\xc7\xbb\xba\xb3\xe5\xd0\xcd\xca\xfd"
                                        "\xbe\xdd\xa3\xa1\xc0\xb4\xd4\xb4\xd3\xda" "CBitmap::ConvertGrey()..."))
      << box;
  b->SetFormat(BFMT_BUFFER16);
  // Grey conversion would turn 0xFFFF into 0xFFDF, so unchanged values show that the refusal came
  // before any pixel was written.
  EXPECT_EQ((Pixels{0xFFFF, 0xFFFF}), Image16(b));
}

// A width set past the pitch (SetWidth without SetPitchPad) would walk off
// the rows: the pixel operations leave such a bitmap alone.
TEST(BitmapFields, WidthPastThePitchIsNotWalked) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = MakeBitmap16(d, 4, 2, {1, 0, 1, 0, 1, 0, 1, 0});
  // The pitch stays 4 and only 8 pixels are stored, so a walk over 40 columns would leave row 0,
  // then the buffer.
  b->SetWidth(40);
  // Keying would swap the pattern, since 1 is the key and 0 is black, so the comparison at the end
  // would catch it.
  b->SetColorKey(1);
  b->ConvertGrey();
  b->TrimToContent();
  EXPECT_EQ(-1, b->GetContentLeft());
  b->CompressRLE();
  EXPECT_EQ(BFMT_BUFFER16, b->GetFormat());
  b->SetWidth(4);
  EXPECT_EQ((Pixels{1, 0, 1, 0, 1, 0, 1, 0}), Image16(b));
}

// ---- destruction ----------------------------------------------------------------------

// A COM object that counts its releases.
struct CountedObject : IUnknown {
  // The object lives on the test's stack, so Release only counts and does not delete.
  int releases = 0;
#if defined(_WIN32)
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(++releases); }
#else
  // These signatures must match the IUnknown of a build without the Windows headers, or override
  // fails to compile.
  HRESULT QueryInterface(const void*, void**) override { return -1; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return static_cast<ULONG>(++releases); }
#endif
};

TEST(BitmapLifetime, ComFormatsReleaseTheirObjectOnce) {
  for (int format : {BFMT_COMOBJECT, BFMT_SURFACE}) {
    CountedObject object;
    {
      // The inner block destroys the display, and the bitmap with it, while the object is still
      // alive to be asked for its count.
      CDisplay d(8, 8, 0x565);
      auto* b = new CBitmapX;
      d.AddBitmap(b);
      b->SetFormat(format);
      // The buffer is an untyped pointer that is later used as an interface, so it must hold the
      // address of the IUnknown part; hence the cast.
      b->SetBuffer(static_cast<IUnknown*>(&object));
      b->SetAlphaBuffer(static_cast<BYTE*>(CBitmapX::Allocate(4)));  // freed as well
      EXPECT_EQ(static_cast<void*>(static_cast<IUnknown*>(&object)), static_cast<void*>(b->GetSurface()));
    }
    EXPECT_EQ(1, object.releases) << format;
  }
}

TEST(BitmapLifetime, SetBufferNeitherFreesNorReleases) {
  CDisplay d(8, 8, 0x565);
  CBitmapX* b = MakeFilled16(d, 4, 1, 9);
  void* old = b->GetBuffer();
  // Eight bytes are one row of four 16-bit pixels, the size the bitmap's fields still describe.
  void* other = CBitmapX::Allocate(8);
  b->SetBuffer(other);
  EXPECT_EQ(other, b->GetBuffer());
  // The bitmap now owns the new buffer and frees that one when it is destroyed. The old one is no
  // longer reachable through it, so it is freed here, exactly once.
  CBitmapX::Free(old);  // still the caller's to free
}

}  // namespace
