// The display's transforms against the per-pixel path they replaced
// (per_pixel_transforms.h): every stretched, scaled, rotated and tiled pixel
// through the display's PutPixel, GetPixel and BltMMX. Random sources,
// sizes, positions (clipped on every side) and angles; the whole stored
// destination, pads included, must be the same.
#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "tests/graphics2d/blit/per_pixel_transforms.h"
#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::MakeBitmap16;
using zelk::test::ReferenceRotate;
using zelk::test::ReferenceRotated;
using zelk::test::ReferenceScaled;
using zelk::test::ReferenceStretch;
using zelk::test::ReferenceTile;
using zelk::test::Stored16;

namespace {

// ---- fixtures ------------------------------------------------------------------

class Transforms : public ::testing::TestWithParam<int32_t> {
 protected:
  // The suite's parameter is the pixel format, so a test body written once runs on a 565 display
  // and again on a 555 one.
  Transforms() : display_(640, 480, GetParam()) {}

  // Random pixels, one in four 0 (transparent), pads random too.
  CBitmapX* RandomBitmap(int32_t w, int32_t h, bool alpha = false) {
    std::vector<uint16_t> px((size_t)w * h);
    // A second number is drawn only when the first does not choose 0, so how far rng_ advances
    // depends on the values it gives. Any extra draw added here shifts all the sizes and positions
    // that follow in the test.
    for (uint16_t& p : px) p = (rng_() & 3) == 0 ? 0 : (uint16_t)rng_();
    return MakeBitmap16(display_, w, h, px, (uint16_t)rng_(), alpha);
  }
  // Both ends are included: Between(-2, 90) takes the remainder by 93 and gives -2 to 90. hi must
  // not be below lo, as hi = lo - 1 would divide by zero.
  int32_t Between(int32_t lo, int32_t hi) { return lo + (int32_t)(rng_() % (uint32_t)(hi - lo + 1)); }

  // Two copies of one random destination.
  struct Pair {
    // Receives the per-pixel path's drawing; its twin below receives the display's own.
    CBitmapX* reference;
    CBitmapX* drawn;
  };
  Pair Destinations(int32_t w, int32_t h) {
    std::vector<uint16_t> px((size_t)w * h);
    for (uint16_t& p : px) p = (uint16_t)rng_();
    // The pad value is drawn once and given to both bitmaps. Stored16 compares pads too, so two
    // separate draws would make the pair differ before anything is drawn.
    const uint16_t pad = (uint16_t)rng_();
    return {MakeBitmap16(display_, w, h, px, pad), MakeBitmap16(display_, w, h, px, pad)};
  }
  // Takes the base type so that bitmaps from the helpers and from the display's Create calls fit
  // in one list. The loops call it on each pass to keep hundreds of bitmaps from piling up in the
  // display; a failed ASSERT returns before it.
  void Release(std::initializer_list<iBitmapX*> bitmaps) {
    for (iBitmapX* b : bitmaps) display_.RemoveBitmap(b);
  }

  CDisplay display_;
  // The seed is fixed and gtest builds a new fixture for each test, so a test sees the same
  // numbers whichever tests ran before it.
  std::mt19937 rng_{20261226};
};

INSTANTIATE_TEST_SUITE_P(Formats, Transforms, ::testing::Values(kPixelFormat565, kPixelFormat555),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                           // Ends the test names in /565 or /555 instead of an index. The
                           // std::string on one arm gives both arms, and so the lambda, that type.
                           return i.param == kPixelFormat565 ? std::string("565") : "555";
                         });

TEST_P(Transforms, StretchMatchesThePerPixelPath) {
  for (int n = 0; n < 300; ++n) {
    const bool alpha = n % 10 == 9;  // GetPixel reads those as 0
    CBitmapX* src = RandomBitmap(Between(1, 40), Between(1, 40), alpha);
    const int32_t dw = Between(1, 70), dh = Between(1, 50);
    Pair dst = Destinations(dw, dh);
    // Sizes from -2 up bring in zero and negative areas, for which StretchDraw must still return 0
    // and leave the same pixels as the reference.
    const int32_t w = Between(-2, 90), h = Between(-2, 90);
    // The corner runs from 5 pixels past the left or top edge to 5 past the right or bottom. With
    // w = 20 and dw = 50, x lies in -25 to 55, and at both ends the area misses the destination.
    const int32_t x = Between(-w - 5, dw + 5), y = Between(-h - 5, dh + 5);
    ReferenceStretch(display_, x, y, w, h, src, dst.reference);
    EXPECT_EQ(display_.StretchDraw(x, y, w, h, src, dst.drawn, 0), 0);
    ASSERT_EQ(Stored16(dst.drawn), Stored16(dst.reference))
        << src->GetWidth() << " x " << src->GetHeight() << " over " << w << " x " << h << " at ("
        << x << ", " << y << ") on " << dw << " x " << dh;
    Release({src, dst.reference, dst.drawn});
  }
}

// A visible row wider than one strip of the column map.
TEST_P(Transforms, WideStretchMatchesThePerPixelPath) {
  CBitmapX* src = RandomBitmap(301, 3);
  Pair dst = Destinations(2500, 4);
  // A stretch writes one column and one row fewer than its size: 2599 columns from -7 reach past
  // 2500, so whole rows are written, and 4 rows fill the height. Those rows sample floor(3(j + 1)
  // / 5) = 0, 1, 1, 2, which uses all three source rows.
  ReferenceStretch(display_, -7, 0, 2600, 5, src, dst.reference);
  display_.StretchDraw(-7, 0, 2600, 5, src, dst.drawn, 0);
  EXPECT_EQ(Stored16(dst.drawn), Stored16(dst.reference));
}

TEST_P(Transforms, ScaledCopyMatchesThePerPixelPath) {
  for (int n = 0; n < 100; ++n) {
    CBitmapX* src = RandomBitmap(Between(1, 30), Between(1, 30), n % 10 == 9);
    const int32_t w = Between(1, 70), h = Between(1, 70);
    iBitmapX* reference = ReferenceScaled(display_, w, h, src);
    iBitmapX* made = display_.CreateScaledBitmap(w, h, src);
    ASSERT_NE(made, nullptr);
    // The whole stored image is compared, so a pixel that the scaling does not write must hold the
    // same value in both bitmaps as well.
    ASSERT_EQ(Stored16(made), Stored16(reference)) << w << " x " << h;
    Release({src, reference, made});
  }
}

TEST_P(Transforms, RotationMatchesThePerPixelPathAtEveryAngle) {
  for (int32_t degrees = -360; degrees <= 360; ++degrees) {
    CBitmapX* src = RandomBitmap(Between(1, 24), Between(1, 24));
    const int32_t dw = Between(1, 60), dh = Between(1, 60);
    Pair dst = Destinations(dw, dh);
    const int32_t x = Between(-30, dw), y = Between(-30, dh);
    // True for odd angles, negative ones included, and false for even ones; 90, 180 and 270
    // degrees therefore run with false here.
    const bool skipZero = (degrees & 1) != 0;
    ReferenceRotate(display_, x, y, degrees, src, dst.reference, skipZero);
    EXPECT_EQ(display_.RotateDraw(x, y, degrees, src, dst.drawn, skipZero), 0);
    ASSERT_EQ(Stored16(dst.drawn), Stored16(dst.reference))
        << degrees << " degrees, " << src->GetWidth() << " x " << src->GetHeight() << " at (" << x
        << ", " << y << ") on " << dw << " x " << dh;
    iBitmapX* reference = ReferenceRotated(display_, degrees, src);
    iBitmapX* made = display_.CreateRotatedBitmap(degrees, src);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(Stored16(made), Stored16(reference)) << degrees << " degrees";
    Release({src, dst.reference, dst.drawn, reference, made});
  }
}

// Larger sources at odd angles and angles of many turns.
TEST_P(Transforms, LargeRotationsMatchThePerPixelPath) {
  // 3613 is ten full turns and 13 degrees, and -1000 points the same way as 80. The pairs around
  // 90, 180 and 270 lie where the sine or cosine is near zero and changes sign.
  for (int32_t degrees : {1, 7, 30, 45, 89, 91, 135, 179, 181, 269, 271, 359, 3600 + 13, -1000}) {
    CBitmapX* src = RandomBitmap(Between(60, 130), Between(60, 130));
    Pair dst = Destinations(180, 170);
    ReferenceRotate(display_, -11, -9, degrees, src, dst.reference, true);
    display_.RotateDraw(-11, -9, degrees, src, dst.drawn, true);
    ASSERT_EQ(Stored16(dst.drawn), Stored16(dst.reference)) << degrees << " degrees";
    Release({src, dst.reference, dst.drawn});
  }
}

TEST_P(Transforms, TileMatchesTheWorkAreaPath) {
  for (int n = 0; n < 200; ++n) {
    CBitmapX* tile = RandomBitmap(Between(1, 12), Between(1, 12));
    const int32_t dw = Between(1, 50), dh = Between(1, 40);
    Pair dst = Destinations(dw, dh);
    const int32_t w = Between(1, 70), h = Between(1, 60);
    const int32_t x = Between(-w, dw), y = Between(-h, dh);
    const bool key = (n & 1) != 0;
    // Counted before both paths run: whatever work bitmap either one makes must be gone from the
    // display when it returns.
    const size_t owned = display_.OwnedBitmaps().size();
    ReferenceTile(display_, x, y, w, h, tile, dst.reference, key);
    EXPECT_EQ(display_.TileDraw(x, y, w, h, tile, dst.drawn, key), 0);
    EXPECT_EQ(display_.OwnedBitmaps().size(), owned);
    ASSERT_EQ(Stored16(dst.drawn), Stored16(dst.reference))
        << tile->GetWidth() << " x " << tile->GetHeight() << " over " << w << " x " << h
        << " at (" << x << ", " << y << ") key " << key;
    Release({tile, dst.reference, dst.drawn});
  }
}

// A bitmap tiled over itself takes its copies from what it held before.
TEST_P(Transforms, TileOverItselfMatchesTheWorkAreaPath) {
  for (bool key : {false, true}) {
    CBitmapX* reference = RandomBitmap(13, 11);
    CBitmapX* drawn = MakeBitmap16(display_, 13, 11, zelk::test::Image16(reference));
    // Pixel (4, 2) must receive what (2, 1) held at the start, although (2, 1) is itself
    // overwritten by the tiling. Reading the bitmap while writing it would smear the copies.
    ReferenceTile(display_, 2, 1, 30, 30, reference, reference, key);
    display_.TileDraw(2, 1, 30, 30, drawn, drawn, key);
    // Image16 rather than Stored16, because the pads differ: random in reference, the helper's
    // default in drawn.
    EXPECT_EQ(zelk::test::Image16(drawn), zelk::test::Image16(reference)) << key;
  }
}

// A bitmap stretched or turned into itself reads what the per-pixel draw
// read, pixels it has already written included.
TEST_P(Transforms, DrawsIntoTheSourceItselfMatchThePerPixelPath) {
  for (int n = 0; n < 40; ++n) {
    CBitmapX* reference = RandomBitmap(Between(2, 30), Between(2, 30));
    CBitmapX* drawn = MakeBitmap16(display_, reference->GetWidth(), reference->GetHeight(),
                                   zelk::test::Image16(reference));
    const std::vector<uint16_t> stored = Stored16(reference);  // the pads too
    // MakeBitmap16 was given the pixels without the pads. A rotation samples pad columns too, so
    // the stored image is copied over whole; equal sizes make the two buffers equally long.
    memcpy(drawn->GetBuffer(), stored.data(), stored.size() * 2);
    const int32_t x = Between(-10, 10), y = Between(-10, 10);
    // Even passes stretch and odd ones rotate; of the rotations, every second one (n = 1, 5, 9 and
    // so on) passes true for the last argument.
    if (n % 2 == 0) {
      const int32_t w = Between(2, 60), h = Between(2, 60);
      ReferenceStretch(display_, x, y, w, h, reference, reference);
      display_.StretchDraw(x, y, w, h, drawn, drawn, 0);
    } else {
      const int32_t degrees = Between(-180, 180);
      ReferenceRotate(display_, x, y, degrees, reference, reference, n % 4 == 1);
      display_.RotateDraw(x, y, degrees, drawn, drawn, n % 4 == 1);
    }
    ASSERT_EQ(Stored16(drawn), Stored16(reference)) << n;
    Release({reference, drawn});
  }
}

}  // namespace
