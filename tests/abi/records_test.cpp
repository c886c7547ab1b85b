// The records that cross the library's boundary: field order, offsets and
// sizes on the 32-bit build, the platform records the display hands out,
// and what the exported assignment operators copy.
#include <gtest/gtest.h>

#include <stddef.h>
#include <string.h>

#include "Zelk.h"

namespace {

// A decoded image: width, height, the alpha byte, then the pixel pointer on
// its 4-byte boundary.
static_assert(offsetof(GRAPHICS_FILE, width) == 0, "GRAPHICS_FILE layout");
static_assert(offsetof(GRAPHICS_FILE, height) == 4, "GRAPHICS_FILE layout");
static_assert(offsetof(GRAPHICS_FILE, hasAlpha) == 8, "GRAPHICS_FILE layout");
static_assert(sizeof(GRAPHICS_FILE::hasAlpha) == 1, "GRAPHICS_FILE layout");
static_assert(offsetof(GRAPHICS_FILE, pixels) == 12, "GRAPHICS_FILE layout");
static_assert(sizeof(GRAPHICS_FILE) == 16, "GRAPHICS_FILE layout");

// The font record: six 32-bit sizes (0..23), the glyph pointer (24), 40
// reserved bytes (28..67), then fileLength, spacing, the two spare values,
// mode and blendAlpha (68..91) and the 16-bit second colour (92), padded to 96.
static_assert(offsetof(tagFont, kind) == 0, "tagFont layout");
static_assert(offsetof(tagFont, wideWidth) == 4, "tagFont layout");
static_assert(offsetof(tagFont, height) == 8, "tagFont layout");
static_assert(offsetof(tagFont, narrowWidth) == 12, "tagFont layout");
static_assert(offsetof(tagFont, narrowSize) == 16, "tagFont layout");
static_assert(offsetof(tagFont, wideSize) == 20, "tagFont layout");
static_assert(offsetof(tagFont, glyphs) == 24, "tagFont layout");
static_assert(offsetof(tagFont, reserved) == 28 && sizeof(tagFont::reserved) == 40, "tagFont layout");
static_assert(offsetof(tagFont, fileLength) == 68, "tagFont layout");
static_assert(offsetof(tagFont, spacing) == 72, "tagFont layout");
static_assert(offsetof(tagFont, spare1) == 76, "tagFont layout");
static_assert(offsetof(tagFont, spare2) == 80, "tagFont layout");
static_assert(offsetof(tagFont, mode) == 84, "tagFont layout");
static_assert(offsetof(tagFont, blendAlpha) == 88, "tagFont layout");
static_assert(offsetof(tagFont, colour2) == 92 && sizeof(tagFont::colour2) == 2, "tagFont layout");
static_assert(sizeof(tagFont) == 96, "tagFont layout");

// A palette: the count and 256 16-bit colours, 4 + 512 = 516 bytes.
static_assert(offsetof(tagPalette, count) == 0, "tagPalette layout");
static_assert(offsetof(tagPalette, colors) == 4, "tagPalette layout");
static_assert(sizeof(tagPalette::colors) == 512, "tagPalette layout");
static_assert(sizeof(tagPalette) == 516, "tagPalette layout");

// One frame of an animation: its bitmap, then offsetX and offsetY.
static_assert(offsetof(tagAnimationFrame, bitmap) == 0, "tagAnimationFrame layout");
static_assert(offsetof(tagAnimationFrame, offsetX) == 4, "tagAnimationFrame layout");
static_assert(offsetof(tagAnimationFrame, offsetY) == 8, "tagAnimationFrame layout");
static_assert(sizeof(tagAnimationFrame) == 12, "tagAnimationFrame layout");

// A mouse event: x, y and the event code.
static_assert(offsetof(tagMouseKey, x) == 0 && offsetof(tagMouseKey, y) == 4 &&
                  offsetof(tagMouseKey, key) == 8 && sizeof(tagMouseKey) == 12,
              "tagMouseKey layout");

// The packet head on the wire: the marker byte, then the signed 32-bit
// payload length at offset 1, 5 bytes with no padding; the payload follows.
static_assert(offsetof(tagNetPackageHead, marker) == 0 && offsetof(tagNetPackageHead, length) == 1 &&
                  sizeof(tagNetPackageHead) == 5,
              "tagNetPackageHead layout");
static_assert(offsetof(NetPackage, head) == 0 && offsetof(NetPackage, payload) == 5, "NetPackage layout");
static_assert(NET_PACKAGE_MARKER == 0xA0 && NET_PACKAGE_HEAD_SIZE == 5, "packet head");

// The mouse event codes (code 1 is not used).
static_assert(MOUSEKEY_NONE == 0 && MOUSEKEY_LBUTTONDOWN == 2 && MOUSEKEY_LBUTTONUP == 3 &&
                  MOUSEKEY_RBUTTONDOWN == 4 && MOUSEKEY_RBUTTONUP == 5 && MOUSEKEY_LBUTTONDBLCLK == 6 &&
                  MOUSEKEY_RBUTTONDBLCLK == 7 && MOUSEKEY_MBUTTONDOWN == 8 && MOUSEKEY_MBUTTONUP == 9 &&
                  MOUSEKEY_MBUTTONDBLCLK == 10,
              "mouse event codes");
static_assert(KEY_RELEASE_OFFSET == 128, "key release offset");

// The platform records the display hands out or takes: the driver caps of
// 380 bytes and the gamma ramp of 3 x 256 16-bit entries, red first.
static_assert(sizeof(DDCAPS) == 380, "DDCAPS as the display keeps it");
static_assert(sizeof(DDGAMMARAMP) == 1536, "DDGAMMARAMP");
static_assert(offsetof(DDGAMMARAMP, red) == 0 && offsetof(DDGAMMARAMP, green) == 512 &&
                  offsetof(DDGAMMARAMP, blue) == 1024,
              "DDGAMMARAMP");
// The vertex record as the device reads it, and its vertex format.
static_assert(offsetof(tagVertex, x) == 0 && offsetof(tagVertex, y) == 4 && offsetof(tagVertex, z) == 8,
              "tagVertex position");
static_assert(offsetof(tagVertex, colour) == 12 && sizeof(tagVertex::colour) == 4, "tagVertex colour");
static_assert(offsetof(tagVertex, u) == 16 && offsetof(tagVertex, v) == 20, "tagVertex texture coordinates");
static_assert(sizeof(tagVertex) == 24, "tagVertex");
static_assert(FVF_VERTEX == (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1) && FVF_VERTEX == 0x142, "FVF_VERTEX");
static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16, "POINT and RECT");

// The constants the operations branch on.
static_assert(BFMT_COMOBJECT == 0x10 && BFMT_SURFACE == 0x20 && BFMT_BUFFER16 == 0x30 &&
                  BFMT_BUFFER16_ALPHA == 0x35 && BFMT_RLE16 == 0x40 && BFMT_RLE16_LITERAL == 0x45 &&
                  BFMT_BUFFER8 == 0x70 && BFMT_RLE8 == 0x80 && BFMT_RLE8_LITERAL == 0x90,
              "bitmap formats");
static_assert(BTYPE_BITMAP == 0x100 && BTYPE_ANIMATION == 0x200, "bitmap types");
static_assert(RLE_RUN == 0x11 && RLE_LITERAL == 0x21 && RLE_END_ROW == 0x31 && RLE_SKIP == 0x41,
              "run-length records");
static_assert(GAMMA_ALL == 16 && GAMMA_RED == 32 && GAMMA_GREEN == 48 && GAMMA_BLUE == 64,
              "gamma channels");
static_assert(DRAW_COPYKEY == 1 && DRAW_COPY == 2 && DRAW_ALPHA == 16 && DRAW_ALPHACHANNEL == 32 &&
                  DRAW_ADD == 48 && DRAW_SUB == 64,
              "draw kinds of the dirty-cell grid");

TEST(RecordAssignment, GraphicsFileCopiesEveryField) {
  unsigned char pixels[4] = {};
  GRAPHICS_FILE from{7, -3, 1, pixels};
  GRAPHICS_FILE to{0, 0, 0, nullptr};
  GRAPHICS_FILE& result = (to = from);
  EXPECT_EQ(&to, &result);
  EXPECT_EQ(7, to.width);
  EXPECT_EQ(-3, to.height);
  EXPECT_EQ(1, to.hasAlpha);
  EXPECT_EQ(pixels, to.pixels);
}

// "Copies all of it": the reserved bytes too, so every byte of the 94 that
// hold fields arrives.
TEST(RecordAssignment, FontCopiesTheWholeRecord) {
  tagFont from;
  memset(static_cast<void*>(&from), 0, sizeof from);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&from);
  for (size_t i = 0; i < offsetof(tagFont, colour2) + 2; ++i) bytes[i] = static_cast<unsigned char>(i + 1);
  tagFont to;
  memset(static_cast<void*>(&to), 0, sizeof to);
  tagFont& result = (to = from);
  EXPECT_EQ(&to, &result);
  EXPECT_EQ(0, memcmp(&from, &to, offsetof(tagFont, colour2) + 2));
}

TEST(RecordAssignment, MouseKeyCopiesItsThreeFields) {
  tagMouseKey from{-5, 70000, MOUSEKEY_MBUTTONDBLCLK};
  tagMouseKey to{0, 0, 0};
  tagMouseKey& result = (to = from);
  EXPECT_EQ(&to, &result);
  EXPECT_EQ(-5, to.x);
  EXPECT_EQ(70000, to.y);
  EXPECT_EQ(MOUSEKEY_MBUTTONDBLCLK, to.key);
}

TEST(RecordAssignment, PaletteCopiesAll516Bytes) {
  tagPalette from;
  from.count = 200;
  for (int i = 0; i < 256; ++i) from.colors[i] = static_cast<WORD>(0x8000 | i * 97);
  tagPalette to;
  memset(static_cast<void*>(&to), 0, sizeof to);
  tagPalette& result = (to = from);
  EXPECT_EQ(&to, &result);
  EXPECT_EQ(0, memcmp(&from, &to, sizeof(tagPalette)));
}

// The interfaces' assignment copies nothing and gives back the target: run
// on two blocks of different bytes, it leaves the target's bytes as they were.
template <typename Interface>
void ExpectAssignmentCopiesNothing() {
  alignas(void*) unsigned char target[16];
  alignas(void*) unsigned char source[16];
  memset(target, 0x11, sizeof target);
  memset(source, 0x22, sizeof source);
  Interface& to = *reinterpret_cast<Interface*>(target);
  Interface& result = to.Interface::operator=(*reinterpret_cast<Interface*>(source));
  EXPECT_EQ(&to, &result);
  for (unsigned char byte : target) EXPECT_EQ(0x11, byte);
}

TEST(RecordAssignment, InterfaceAssignmentCopiesNothing) {
  ExpectAssignmentCopiesNothing<iBitmapX>();
  ExpectAssignmentCopiesNothing<iDisplay>();
}

TEST(RecordAssignment, PackageAndIniAssignmentCopiesNothing) {
  iFilePackage* one = CreateFilePackage();
  iFilePackage* two = CreateFilePackage();
  EXPECT_EQ(one, &(one->iFilePackage::operator=(*two)));
  EXPECT_STREQ("", one->GetPackageName());
  delete one;
  delete two;

  iIniFile* first = CreateIniFile();
  iIniFile* second = CreateIniFile();
  second->WriteString(const_cast<char*>("A"), const_cast<char*>("k"), const_cast<char*>("1"));
  EXPECT_EQ(first, &(first->iIniFile::operator=(*second)));
  EXPECT_EQ(nullptr, first->GetData());
  delete first;
  delete second;
}

}  // namespace
