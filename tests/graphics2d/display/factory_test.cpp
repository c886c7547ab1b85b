// The display's bitmap factory on a display in memory (565 and 555), natively
// and under Wine: blank and cloned bitmaps, decoded images converted into the
// display's format with their alpha planes, animations from numbered files
// (in a zip package or on the disk) and, under Wine, from a folder and GDI text.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ZelkGraphics.h"
#include "graphics2d/bitmap/animation.h"
#include "graphics2d/display/display.h"
#include "graphics2d/display/image_convert.h"
#include "tests/core/image_files.h"
#include "tests/core/jpeg_samples.h"
#include "tests/core/zip_maker.h"
#include "tests/graphics2d/graphics_test_support.h"

#if defined(_WIN32)
#  include "tests/support/win/test_support.h"
#else
#  include <stdlib.h>
#  include <unistd.h>

#  include "core/host/messages.h"
#endif

using zelk::test::Bytes;
using zelk::test::MakeZip;

namespace {

using zelk::test::TempDir;

char* C(const char* s) { return const_cast<char*>(s); }

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

// A 3 x 2 image, top row first, as R, G, B, A:
//   (255,0,0,255)  (0,255,0,8)   (0,0,255,7)
//   (255,255,255,128) (8,4,8,0)  (7,3,7,255)
struct Px {
  int r, g, b, a;
};
const Px kImage[6] = {{255, 0, 0, 255}, {0, 255, 0, 8},  {0, 0, 255, 7},
                      {255, 255, 255, 128}, {8, 4, 8, 0}, {7, 3, 7, 255}};
// RGBToColor by hand: 565 (r/8)<<11 | (g/4)<<5 | b/8; 555 (r/8)<<10 | (g/8)<<5 | b/8.
const uint16_t k565[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0821, 0x0000};
const uint16_t k555[6] = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0401, 0x0000};
// A >> 3
const uint8_t kAlpha[6] = {31, 1, 0, 16, 0, 31};

// 32-bit TGA, first stored row at the top (descriptor 0x28): B, G, R, A.
std::string Tga32() {
  std::string data;
  for (const Px& p : kImage) data += Bytes({p.b, p.g, p.r, p.a});
  return zelk::test::Tga(2, 32, 3, 2, 0x28, data);
}

// 24-bit TGA, bottom row stored first (descriptor 0).
std::string Tga24() {
  std::string data;
  for (int row : {1, 0})
    for (int x = 0; x < 3; ++x) {
      const Px& p = kImage[row * 3 + x];
      data += Bytes({p.b, p.g, p.r});
    }
  return zelk::test::Tga(2, 24, 3, 2, 0, data);
}

// 24-bit BMP, bottom-up, rows of 9 bytes padded to 12.
std::string Bmp24() {
  std::string rows;
  for (int row : {1, 0}) {
    for (int x = 0; x < 3; ++x) {
      const Px& p = kImage[row * 3 + x];
      rows += Bytes({p.b, p.g, p.r});
    }
    rows += std::string(3, '\0');
  }
  return zelk::test::Bmp(3, 2, 24, "", rows);
}

[[maybe_unused]] std::string Jpeg() { return std::string(reinterpret_cast<const char*>(rgb5x3_jpg), rgb5x3_jpg_len); }

std::vector<uint16_t> Stored(iBitmapX* b) {
  auto* p = static_cast<const uint16_t*>(b->GetBuffer());
  return std::vector<uint16_t>(p, p + static_cast<size_t>(b->GetPitch()) * b->GetHeight());
}

class Factory : public ::testing::TestWithParam<int> {
 protected:
  Factory() : display_(640, 480, GetParam()) {}
  const uint16_t* Expected() const { return GetParam() == 0x565 ? k565 : k555; }
  size_t Owned() const { return display_.OwnedBitmaps().size(); }
  bool Lists(iBitmapX* b) const {
    for (iBitmapX* o : display_.OwnedBitmaps())
      if (o == b) return true;
    return false;
  }
  // The 3 x 2 image with its pad pixels (pitch 4): the pad holds 0.
  void ExpectImage(iBitmapX* b, bool alpha) {
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(3, b->GetWidth());
    EXPECT_EQ(2, b->GetHeight());
    EXPECT_EQ(1, b->GetPitchPad());
    EXPECT_EQ(4, b->GetPitch());
    EXPECT_EQ(alpha ? BFMT_BUFFER16_ALPHA : BFMT_BUFFER16, b->GetFormat());
    EXPECT_EQ(alpha, b->HasAlpha());
    const uint16_t* e = Expected();
    EXPECT_EQ((std::vector<uint16_t>{e[0], e[1], e[2], 0, e[3], e[4], e[5], 0}), Stored(b));
    if (alpha) {
      const BYTE* a = b->GetAlphaBuffer();
      EXPECT_EQ((std::vector<uint8_t>{kAlpha[0], kAlpha[1], kAlpha[2], 0, kAlpha[3], kAlpha[4], kAlpha[5], 0}),
                std::vector<uint8_t>(a, a + 8));
    } else {
      EXPECT_EQ(nullptr, b->GetAlphaBuffer());
    }
    EXPECT_TRUE(Lists(b));
  }

  TempDir dir_;
  CDisplay display_;
};

INSTANTIATE_TEST_SUITE_P(Formats, Factory, ::testing::Values(0x565, 0x555),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 0x565 ? "565" : "555"; });

// ---- blank and cloned bitmaps ------------------------------------------------------

TEST_P(Factory, CreateBitmapLayoutForEveryWidth) {
  struct C {
    int width, pad, pitch;
  } cases[] = {{1, 3, 4}, {2, 2, 4}, {3, 1, 4}, {5, 3, 8}, {4, 0, 4}, {8, 0, 8}, {0, 0, 0}};
  for (const C& c : cases) {
    for (bool alpha : {false, true}) {
      iBitmapX* b = display_.CreateBitmap(c.width, 3, alpha);
      ASSERT_NE(nullptr, b) << c.width;
      EXPECT_EQ(c.width, b->GetWidth());
      EXPECT_EQ(3, b->GetHeight());
      EXPECT_EQ(c.pad, b->GetPitchPad()) << c.width;
      EXPECT_EQ(c.pitch, b->GetPitch()) << c.width;
      EXPECT_EQ(alpha ? BFMT_BUFFER16_ALPHA : BFMT_BUFFER16, b->GetFormat());
      EXPECT_EQ(BTYPE_BITMAP, b->GetType());
      EXPECT_EQ(alpha, b->HasAlpha());
      EXPECT_EQ(0, b->GetColorKey());
      EXPECT_EQ(nullptr, b->GetPalette());
      EXPECT_EQ(0, b->GetDataSize());
      EXPECT_EQ(&display_, static_cast<CBitmapX*>(b)->GetOwner());
      if (c.pitch) {
        for (uint16_t v : Stored(b)) ASSERT_EQ(0, v);
        if (alpha) {
          for (int i = 0; i < c.pitch * 3; ++i) ASSERT_EQ(0, b->GetAlphaBuffer()[i]);  // fully transparent
        }
      }
      EXPECT_TRUE(Lists(b));
      iBitmapX* u = display_.CreateBitmapUncleared(c.width, 3, alpha);
      ASSERT_NE(nullptr, u);
      EXPECT_EQ(c.pitch, u->GetPitch());
      EXPECT_EQ(alpha, u->GetAlphaBuffer() != nullptr);
    }
  }
}

TEST_P(Factory, SizesWithoutALayoutGiveNoBitmap) {
  const size_t before = Owned();
  EXPECT_EQ(nullptr, display_.CreateBitmap(-1, 4, false));
  EXPECT_EQ(nullptr, display_.CreateBitmap(4, -1, false));
  // 65536 x 65536 x 2 bytes does not fit in 2^31.
  EXPECT_EQ(nullptr, display_.CreateBitmap(65536, 65536, false));
  EXPECT_EQ(nullptr, display_.CreateBitmapUncleared(0x7FFFFFFF, 1, true));
  EXPECT_EQ(before, Owned());
}

TEST_P(Factory, CloneCopiesPixelsPadsAndAlphaButNotTheKey) {
  iBitmapX* src = display_.CreateBitmap(3, 2, true);
  auto* p = static_cast<uint16_t*>(src->GetBuffer());
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint16_t>(0x1111 * (i + 1));
  for (int i = 0; i < 8; ++i) src->GetAlphaBuffer()[i] = static_cast<BYTE>(i * 4);
  src->SetColorKey(0x2222);  // pixel 0x2222 -> 0, pads -> 0
  iBitmapX* copy = display_.CloneBitmap(src);
  ASSERT_NE(nullptr, copy);
  EXPECT_NE(src, copy);
  EXPECT_TRUE(Lists(copy));
  EXPECT_EQ(Stored(src), Stored(copy));
  EXPECT_EQ(0, Stored(copy)[1]);  // transparent where the source is
  EXPECT_EQ(BFMT_BUFFER16_ALPHA, copy->GetFormat());
  EXPECT_EQ(0, memcmp(src->GetAlphaBuffer(), copy->GetAlphaBuffer(), 8));
  EXPECT_EQ(0, copy->GetColorKey());
  EXPECT_EQ(BTYPE_BITMAP, copy->GetType());

  iBitmapX* plain = display_.CloneBitmap(display_.CreateBitmap(5, 1, false));
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ(BFMT_BUFFER16, plain->GetFormat());
  EXPECT_EQ(nullptr, plain->GetAlphaBuffer());

  // Nothing to clone: null, an 8-bit bitmap, an animation (no pixels of its own).
  const size_t before = Owned();
  EXPECT_EQ(nullptr, display_.CloneBitmap(nullptr));
  auto* eight = new CBitmapX;
  display_.AddBitmap(eight);
  eight->SetFormat(BFMT_BUFFER8);
  eight->SetWidth(4);
  eight->SetHeight(1);
  eight->SetPitchPad(0);
  eight->SetBuffer(CBitmapX::Allocate(4));
  EXPECT_EQ(nullptr, display_.CloneBitmap(eight));
  EXPECT_EQ(before + 1, Owned());
}

// ---- image loaders -------------------------------------------------------------------

TEST_P(Factory, TgaWithAlphaFromAPackageAndWithoutFromTheDisk) {
  ASSERT_TRUE(MakeZip("art.zip", {{"sprites/Hero.tga", Tga32(), true}}));
  std::unique_ptr<iFilePackage> pack(CreateFilePackage("art.zip"));
  ExpectImage(display_.LoadTGA(C("SPRITES/HERO.TGA"), pack.get()), true);
  Write("wall.tga", Tga24());
  ExpectImage(display_.LoadTGA(C("wall.tga"), nullptr), false);
}

TEST_P(Factory, BmpIsConvertedWithoutAlpha) {
  Write("wall.bmp", Bmp24());
  ExpectImage(display_.LoadBMP(C("wall.bmp"), nullptr), false);
  ASSERT_TRUE(MakeZip("art.zip", {{"wall.bmp", Bmp24(), false}}));
  std::unique_ptr<iFilePackage> pack(CreateFilePackage("art.zip"));
  ExpectImage(display_.LoadBMP(C("wall.bmp"), pack.get()), false);
}

TEST_P(Factory, FilesThatGiveNoPixelsGiveNoBitmap) {
  const size_t before = Owned();
  Write("bad.tga", "not a tga");
  Write("bad.bmp", "BM and nothing");
  EXPECT_EQ(nullptr, display_.LoadTGA(C("bad.tga"), nullptr));
  EXPECT_EQ(nullptr, display_.LoadBMP(C("bad.bmp"), nullptr));
  EXPECT_EQ(before, Owned());
}

TEST_P(Factory, BmpOfNoColumnsAndTheLargestHeightLoadsAtOnce) {
  // 0 x (2^31 - 1): no pixel to convert or copy, so no walk over its rows
  // (which took seconds, found by fuzzing the loaders).
  Write("thin.bmp", zelk::test::Bmp(0, 0x7FFFFFFF, 24, "", ""));
  const auto start = std::chrono::steady_clock::now();
  iBitmapX* thin = display_.LoadBMP(C("thin.bmp"), nullptr);
  ASSERT_NE(nullptr, thin);
  EXPECT_EQ(0, thin->GetWidth());
  EXPECT_EQ(0x7FFFFFFF, thin->GetHeight());
  iBitmapX* copy = display_.CloneBitmap(thin);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0x7FFFFFFF, copy->GetHeight());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST(JpegLayout, DecodedRowsArePaddedByWidthModFour) {
  // 3 bytes a pixel (B, G, R) and width % 4 padding bytes a row: 5 wide -> 15 + 1,
  // 6 wide -> 18 + 2, 8 wide -> 24 + 0.
  EXPECT_EQ(16u * 2, zelk::DecodedBytes(zelk::kJpgLayout, 5, 2));
  EXPECT_EQ(20u * 2, zelk::DecodedBytes(zelk::kJpgLayout, 6, 2));
  EXPECT_EQ(24u * 2, zelk::DecodedBytes(zelk::kJpgLayout, 8, 2));
  CDisplay d(16, 16, 0x565);
  // Two rows of width 5: row 0 blue-ish pixels, a pad byte 0xEE, row 1 red.
  std::vector<uint8_t> rows;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (y == 0) rows.insert(rows.end(), {255, 0, 0});  // B, G, R: pure blue
      else rows.insert(rows.end(), {0, 0, 255});         // pure red
    }
    rows.push_back(0xEE);
  }
  std::vector<uint16_t> out(16, 0xABCD);
  zelk::ConvertDecoded(rows.data(), zelk::kJpgLayout, 5, 2, &d, out.data(), 8, nullptr);
  EXPECT_EQ((std::vector<uint16_t>{0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0, 0, 0, 0xF800, 0xF800, 0xF800, 0xF800,
                                   0xF800, 0, 0, 0}),
            out);
}

#if defined(_WIN32)
TEST_P(Factory, JpegThroughTheJpegLibrary) {
  // Every pixel R 200, G 100, B 50: 565 (25 << 11 | 25 << 5 | 6) = 0xCB26,
  // 555 (25 << 10 | 12 << 5 | 6) = 0x6586.
  const uint16_t want = GetParam() == 0x565 ? 0xCB26 : 0x6586;
  Write("photo.jpg", Jpeg());
  iBitmapX* b = display_.LoadJPG(C("photo.jpg"), nullptr);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(5, b->GetWidth());
  EXPECT_EQ(3, b->GetHeight());
  EXPECT_EQ(8, b->GetPitch());
  EXPECT_EQ(BFMT_BUFFER16, b->GetFormat());
  std::vector<uint16_t> row = {want, want, want, want, want, 0, 0, 0};
  std::vector<uint16_t> all;
  for (int y = 0; y < 3; ++y) all.insert(all.end(), row.begin(), row.end());
  EXPECT_EQ(all, Stored(b));
}
#endif

// ---- numbered-frame animations --------------------------------------------------------

CAnimation* AsAnimation(iBitmapX* b) { return dynamic_cast<CAnimation*>(b); }

TEST_P(Factory, NumberedTgaFramesFromAPackage) {
  ASSERT_TRUE(MakeZip("run.zip", {{"run000.tga", Tga32(), true},
                                  {"run001.tga", Tga24(), true},
                                  {"run002.tga", Tga32(), false},
                                  {"run003.tga", Tga32(), true},
                                  {"run004.tga", Tga24(), true},
                                  {"gap000.tga", Tga32(), true},
                                  {"gap001.tga", Tga32(), true},
                                  {"gap003.tga", Tga32(), true},
                                  {"solo.tga", Tga24(), true},
                                  {"solo000.tga", Tga32(), true}}));
  std::unique_ptr<iFilePackage> pack(CreateFilePackage("run.zip"));

  iBitmapX* run = display_.LoadAnimationTGA("run", pack.get());
  ASSERT_NE(nullptr, run);
  EXPECT_EQ(BTYPE_ANIMATION, run->GetType());
  EXPECT_EQ(5, run->GetFrameCount());
  EXPECT_TRUE(run->IsFirstFrame());
  EXPECT_TRUE(Lists(run));
  // Each frame is a bitmap of its own in the display's list, converted as a
  // single image is, with offsets 0.
  int i = 0;
  for (tagAnimationFrame* f : AsAnimation(run)->Frames()) {
    EXPECT_TRUE(Lists(f->bitmap));
    EXPECT_EQ(0, f->offsetX);
    EXPECT_EQ(0, f->offsetY);
    EXPECT_EQ(i == 1 || i == 4 ? BFMT_BUFFER16 : BFMT_BUFFER16_ALPHA, f->bitmap->GetFormat()) << i;
    ++i;
  }
  ExpectImage(run->GetCurrentFrame(), true);

  // The sequence ends at the first missing number.
  iBitmapX* gap = display_.LoadAnimationTGA("gap", pack.get());
  ASSERT_NE(nullptr, gap);
  EXPECT_EQ(2, gap->GetFrameCount());
  // The single file comes first: a plain bitmap.
  iBitmapX* solo = display_.LoadAnimationTGA("solo", pack.get());
  ASSERT_NE(nullptr, solo);
  EXPECT_EQ(BTYPE_BITMAP, solo->GetType());
  ExpectImage(solo, false);
  // Neither the single file nor frame 000: null, and nothing made.
  const size_t before = Owned();
  EXPECT_EQ(nullptr, display_.LoadAnimationTGA("none", pack.get()));
  EXPECT_EQ(before, Owned());
}

TEST_P(Factory, NumberedFramesThatDoNotDecodeAreLeftOutAndNoneIsNoAnimation) {
  Write("walk000.bmp", Bmp24());
  Write("walk001.bmp", "BM broken");
  Write("walk002.bmp", Bmp24());
  iBitmapX* walk = display_.LoadAnimationBMP("walk", nullptr);
  ASSERT_NE(nullptr, walk);
  EXPECT_EQ(2, walk->GetFrameCount());
  for (tagAnimationFrame* f : AsAnimation(walk)->Frames()) ASSERT_NE(nullptr, f->bitmap);

  Write("dead000.bmp", "BM broken");
  Write("dead001.bmp", "also broken");
  const size_t before = Owned();
  EXPECT_EQ(nullptr, display_.LoadAnimationBMP("dead", nullptr));
  EXPECT_EQ(before, Owned());
}

TEST_P(Factory, BmpNameIsTakenAsGivenAndAPlainNameIsLookedForWithoutExtension) {
  Write("hero.bmp", Bmp24());
  iBitmapX* hero = display_.LoadAnimationBMP("hero.bmp", nullptr);
  ASSERT_NE(nullptr, hero);
  EXPECT_EQ(BTYPE_BITMAP, hero->GetType());
  // "run": a file named run (no extension) before run000.bmp.
  Write("run", Bmp24());
  Write("run000.bmp", Bmp24());
  Write("run001.bmp", Bmp24());
  iBitmapX* run = display_.LoadAnimationBMP("run", nullptr);
  ASSERT_NE(nullptr, run);
  EXPECT_EQ(BTYPE_BITMAP, run->GetType());
  // "hero" has neither a file "hero" nor hero000.bmp.
  EXPECT_EQ(nullptr, display_.LoadAnimationBMP("hero", nullptr));
}

TEST_P(Factory, NamesLongerThanTheNameBufferAreRefused) {
  // 251 bytes + "000.tga" + the zero > 256.
  std::string name(251, 'a');
  EXPECT_EQ(nullptr, display_.LoadAnimationTGA(name.c_str(), nullptr));
  EXPECT_EQ(nullptr, display_.LoadAnimationBMP(nullptr, nullptr));
}

TEST_P(Factory, RemovingAnAnimationTakesItsFramesWithIt) {
  Write("fly000.tga", Tga32());
  Write("fly001.tga", Tga32());
  const size_t before = Owned();
  iBitmapX* fly = display_.LoadAnimationTGA("fly", nullptr);
  ASSERT_NE(nullptr, fly);
  EXPECT_EQ(before + 3, Owned());  // two frames, then the animation
  EXPECT_EQ(fly, display_.OwnedBitmaps().back());
  display_.RemoveBitmap(fly);
  EXPECT_EQ(before, Owned());
}

#if defined(_WIN32)
// ---- folders and GDI text (Windows) -------------------------------------------------------

TEST_P(Factory, FolderOfTgaBeforeBmpAndNoneIsLoggedAndNull) {
  CreateDirectoryA("mixed", nullptr);
  Write("mixed\\b.tga", Tga32());
  Write("mixed\\a.tga", Tga24());
  Write("mixed\\c.bmp", Bmp24());
  CreateDirectoryA("mixed\\sub.tga", nullptr);  // a folder is no image
  iBitmapX* mixed = display_.LoadAnimationFolder("mixed");
  ASSERT_NE(nullptr, mixed);
  EXPECT_EQ(2, mixed->GetFrameCount());
  EXPECT_TRUE(mixed->IsFirstFrame());

  CreateDirectoryA("bmps", nullptr);
  Write("bmps\\one.bmp", Bmp24());
  iBitmapX* bmps = display_.LoadAnimationFolder("bmps");
  ASSERT_NE(nullptr, bmps);
  EXPECT_EQ(1, bmps->GetFrameCount());
  ExpectImage(bmps->GetCurrentFrame(), false);

  CreateDirectoryA("jpegs", nullptr);
  Write("jpegs\\p.jpg", Jpeg());
  iBitmapX* jpegs = display_.LoadAnimationFolder("jpegs");
  ASSERT_NE(nullptr, jpegs);
  EXPECT_EQ(5, jpegs->GetCurrentFrame()->GetWidth());

  // Files that match but do not decode: no animation.
  CreateDirectoryA("broken", nullptr);
  Write("broken\\x.tga", "junk");
  EXPECT_EQ(nullptr, display_.LoadAnimationFolder("broken"));

  CreateDirectoryA("empty", nullptr);
  CreateDebugMessageOutput();
  const size_t before = Owned();
  EXPECT_EQ(nullptr, display_.LoadAnimationFolder("empty"));
  ReleaseDebugMessageOutput();
  EXPECT_EQ(before, Owned());
  // 错误信息: 沒找到要載入的圖像數據！<br>
  EXPECT_NE(std::string::npos,
            zelk::test::ReadFileBytes("Debug.htm")
                .find("\xb4\xed\xce\xf3\xd0\xc5\xcf\xa2: \x9b]\xd5\xd2\xb5\xbd\xd2\xaa\xdd" "d\xc8\xeb\xb5\xc4\x88"
                      "D\xcf\xf1\x94\xb5\x93\xfe\xa3\xa1<br>"));
}

TEST_P(Factory, TextBitmapHasTheTextsExtentAndItsTwoColours) {
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  SIZE extent;
  GetTextExtentPoint32A(dc, "Zelk 1", 6, &extent);
  DeleteDC(dc);
  // Blue background (COLORREF 0xFF0000), yellow text (0x00FFFF).
  iBitmapX* b = display_.CreateTextBitmap(font, "Zelk 1", RGB(0, 0, 255), RGB(255, 255, 0));
  ASSERT_NE(nullptr, b);
  EXPECT_TRUE(Lists(b));
  EXPECT_EQ(extent.cx, b->GetWidth());
  EXPECT_EQ(extent.cy, b->GetHeight());
  EXPECT_EQ((4 - extent.cx % 4) % 4, b->GetPitchPad());
  const uint16_t blue = display_.RGBToColor(0, 0, 255), yellow = display_.RGBToColor(255, 255, 0);
  int texts = 0;
  auto* p = static_cast<const uint16_t*>(b->GetBuffer());
  for (int y = 0; y < b->GetHeight(); ++y)
    for (int x = 0; x < b->GetPitch(); ++x) {
      uint16_t v = p[y * b->GetPitch() + x];
      if (x >= b->GetWidth()) {
        ASSERT_EQ(0, v);  // pad
      } else {
        ASSERT_TRUE(v == blue || v == yellow) << std::hex << v;
        texts += v == yellow;
      }
    }
  EXPECT_GT(texts, 10);
  EXPECT_EQ(blue, b->GetPixel(0, 0));  // the text cell starts with background
  // Without a font the context's own font draws it; an empty text has no width.
  iBitmapX* none = display_.CreateTextBitmap(nullptr, "", 0, 0);
  ASSERT_NE(nullptr, none);
  EXPECT_EQ(0, none->GetWidth());
}
#endif

}  // namespace
