// Textures on Wine's Direct3D 9: the formats by colour depth, the lock's row
// padding, textures from any image file through D3DX, and the library's own
// BMP, TGA and JPEG readers converted to A4R4G4B4, from the disk and from a
// package, with the sizes they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render3d/win/objects.h"
#include "render3d/win/renderer.h"
#include "tests/core/zip_maker.h"
#include "tests/core/jpeg_samples.h"
#include "tests/render3d/win/render3d_test_support.h"

using namespace zelk::test;  // NOLINT

namespace {

// Checks the textures that the renderer creates or loads by their format, size, texels and place
// in its list. Every test builds a Made, writes the image files it needs into that object's
// temporary folder, and reads texels back through a lock. Textures belong to the renderer, which
// deletes those still listed when Made goes. Where a message box is expected, a BoxAnswerer starts
// before the call that shows it. The cast here only lets string literals reach loaders that take a
// char*, so the text must never be written to.
char* C(const char* s) { return const_cast<char*>(s); }

// The renderer is deleted in the destructor body, then the window goes, and the folder last. The
// cast to C3DRender gives the tests access to the texture list.
struct Made {
  ScopedTempDir dir;
  GameWindow window;
  C3DRender* renderer = nullptr;
  explicit Made(int bpp = 32) {
    renderer = static_cast<C3DRender*>(CreateReal3D(window.hwnd(), 64, 64, bpp, true));
  }
  ~Made() { delete renderer; }
  bool Listed(iTexture* t) const {
    const auto& list = renderer->Textures();
    return std::find(list.begin(), list.end(), t) != list.end();
  }
};

TEST(Textures, CreateTextureMakesTheDepthsFormatAndListsIt) {
  struct Case {
    int bpp;
    D3DFORMAT format;
  };
  // Only depth 32 gets eight bits a channel; 24 shares the 16-bit format with depth 16.
  for (Case c : {Case{32, D3DFMT_A8R8G8B8}, Case{16, D3DFMT_A4R4G4B4}, Case{24, D3DFMT_A4R4G4B4}}) {
    Made m(c.bpp);
    ASSERT_NE(nullptr, m.renderer->GetDevice());
    iTexture* t = m.renderer->CreateTexture(16, 8, D3DPOOL_MANAGED);
    ASSERT_NE(nullptr, t) << c.bpp;
    EXPECT_EQ(c.format, LevelFormat(t->GetTexture())) << c.bpp;
    EXPECT_EQ(1u, t->GetTexture()->GetLevelCount());
    EXPECT_EQ(16, t->GetWidth());
    EXPECT_EQ(8, t->GetHeight());
    EXPECT_TRUE(m.Listed(t));
  }
}

TEST(Textures, LockGivesTheFirstRowAndSetsTheRowPadding) {
  // Depth 16 gives two bytes a texel, which the offsets below rely on.
  Made m(16);
  iTexture* t = m.renderer->CreateTexture(4, 4, D3DPOOL_MANAGED);
  ASSERT_NE(nullptr, t);
  auto* rows = static_cast<uint8_t*>(t->Lock());
  ASSERT_NE(nullptr, rows);
  const int pitch = static_cast<CTexture*>(t)->GetPitch();
  // The padding is counted in texels, not bytes. A row of four takes 8 bytes, so a pitch of 16
  // would give (16 - 8) / 2 = 4.
  EXPECT_EQ((pitch - 8) / 2, static_cast<CTexture*>(t)->GetRowPadding());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Every texel is different: x = 2, y = 1 gives 0xF012. A swapped axis or a wrong pitch
      // therefore shows up.
      const uint16_t p = static_cast<uint16_t>(0xF000 | (y << 4) | x);
      memcpy(rows + y * pitch + 2 * x, &p, 2);
    }
  t->Unlock();
  const std::vector<uint16_t> got = ReadTexture16(t->GetTexture(), 4, 4);
  ASSERT_EQ(16u, got.size());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(0xF000 | (y << 4) | x, got[y * 4 + x]) << x << "," << y;
}

TEST(Textures, ATextureThatCannotBeMadeOrLockedGivesNull) {
  Made m(32);
  EXPECT_EQ(nullptr, m.renderer->CreateTexture(0, 0, D3DPOOL_MANAGED));
  // A failed creation must not leave a null entry in the list.
  EXPECT_TRUE(m.renderer->Textures().empty());
  // A texture in the default pool cannot be locked.
  iTexture* t = m.renderer->CreateTexture(8, 8, D3DPOOL_DEFAULT);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(nullptr, t->Lock());
  EXPECT_EQ(0, static_cast<CTexture*>(t)->GetRowPadding());
  // Unlock has to put up with a lock that was never obtained.
  t->Unlock();
}

TEST(Textures, LoadTextureTakesTheImageFilesSize) {
  Made m(16);
  // Neither side is a power of two, so the size reported must be that of the image, even if the
  // device needs a larger texture.
  ASSERT_TRUE(WriteFileBytes("wide.bmp", SolidBmp(100, 60, 255, 0, 0)));
  iTexture* t = m.renderer->LoadTexture("wide.bmp", D3DPOOL_MANAGED);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(100, t->GetWidth());
  EXPECT_EQ(60, t->GetHeight());
  EXPECT_EQ(D3DFMT_A4R4G4B4, LevelFormat(t->GetTexture()));
  EXPECT_GT(t->GetTexture()->GetLevelCount(), 1u) << "a full chain of levels";
  EXPECT_TRUE(m.Listed(t));
  // A missing file gives null here without a box, and the list keeps its one entry.
  EXPECT_EQ(nullptr, m.renderer->LoadTexture("missing.bmp", D3DPOOL_MANAGED));
  EXPECT_EQ(1u, m.renderer->Textures().size());
}

TEST(Textures, BmpFilesBecomeOpaqueA4R4G4B4EvenAtDepth32) {
  Made m(32);
  // 2 x 2, top row first: (0x12, 0x34, 0x56) (0xFF, 0x0F, 0xF0) / (0, 0, 0) (0xC8, 0x64, 0x32).
  ASSERT_TRUE(WriteFileBytes("four.bmp", Bmp24(2, 2, {0x12, 0x34, 0x56, 0xFF, 0x0F, 0xF0, 0, 0, 0, 0xC8, 0x64, 0x32})));
  iTexture* t = m.renderer->LoadTextureFromBMP(C("four.bmp"), D3DPOOL_MANAGED, nullptr);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(D3DFMT_A4R4G4B4, LevelFormat(t->GetTexture()));
  // Each channel keeps its upper four bits under an alpha of F: (0x12, 0x34, 0x56) becomes 0xF135.
  // The 0x0F in the second pixel becomes 0, so the value is cut and not rounded. The order also
  // shows that the bottom-up file is turned the right way up.
  EXPECT_EQ((std::vector<uint16_t>{0xF135, 0xFF0F, 0xF000, 0xFC63}), ReadTexture16(t->GetTexture(), 2, 2));
  EXPECT_EQ(2, t->GetWidth());
  EXPECT_TRUE(m.Listed(t));
}

TEST(Textures, TgaFilesKeepTheirAlphaOnlyWhenTheyHaveOne) {
  Made m(32);
  // 32-bit, 2 x 2, top row first (descriptor 0x20): B, G, R, A stored.
  const std::string withAlpha = Tga(2, 32, 2, 2, 0x28,
                                    Bytes({0x56, 0x34, 0x12, 0x80, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x10, 1, 2, 3, 0xFF}));
  ASSERT_TRUE(WriteFileBytes("alpha.tga", withAlpha));
  iTexture* t = m.renderer->LoadTextureFromTGA(C("alpha.tga"), D3DPOOL_MANAGED, nullptr);
  ASSERT_NE(nullptr, t);
  // Alpha is cut in the same way: 0x80 becomes 8 and 0x10 becomes 1. The second pixel stays fully
  // transparent, and the last one, with colours below 16, is opaque black.
  EXPECT_EQ((std::vector<uint16_t>{0x8135, 0x0000, 0x1FFF, 0xF000}), ReadTexture16(t->GetTexture(), 2, 2));
  // 24-bit, 256 x 64: every pixel opaque.
  std::string data;
  // Stored as B, G, R, so red is 0x80 and the texel becomes 0xF842.
  for (int i = 0; i < 256 * 64; ++i) data += Bytes({0x20, 0x40, 0x80});
  ASSERT_TRUE(WriteFileBytes("wide.tga", Tga(2, 24, 256, 64, 0x20, data)));
  iTexture* w = m.renderer->LoadTextureFromTGA(C("wide.tga"), D3DPOOL_MANAGED, nullptr);
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(256, w->GetWidth());
  EXPECT_EQ(64, w->GetHeight());
  const std::vector<uint16_t> px = ReadTexture16(w->GetTexture(), 256, 64);
  ASSERT_EQ(256u * 64u, px.size());
  for (uint16_t p : px) ASSERT_EQ(0xF842, p);
}

TEST(Textures, JpegFilesOfWidthTwoSkipTheirRowPadding) {
  Made m(16);
  // At three bytes a pixel a row is 6 bytes, which is not a multiple of four. Padding taken for
  // pixels would shift the second row.
  ASSERT_TRUE(WriteFileBytes("two.jpg", std::string(reinterpret_cast<const char*>(kJpeg2x2), sizeof kJpeg2x2)));
  iTexture* t = m.renderer->LoadTextureFromJPG(C("two.jpg"), D3DPOOL_MANAGED, nullptr);
  ASSERT_NE(nullptr, t);
  // (200, 100, 50) and (50, 100, 200) in four bits a channel.
  EXPECT_EQ((std::vector<uint16_t>{0xFC63, 0xFC63, 0xF36C, 0xF36C}), ReadTexture16(t->GetTexture(), 2, 2));
}

TEST(Textures, FileTexturesComeFromAPackageWhenOneIsGiven) {
  Made m(32);
  ASSERT_TRUE(MakeZip("art.zip", {{"tex/red.bmp", SolidBmp(4, 4, 0xF0, 0, 0), true}}));
  // The package belongs to the test. The texture holds its own texels once loaded, and the package
  // is deleted while the texture is still listed.
  iFilePackage* package = CreateFilePackage("art.zip");
  iTexture* t = m.renderer->LoadTextureFromBMP(C("tex/red.bmp"), D3DPOOL_MANAGED, package);
  ASSERT_NE(nullptr, t);
  for (uint16_t p : ReadTexture16(t->GetTexture(), 4, 4)) EXPECT_EQ(0xFF00, p);
  delete package;
}

TEST(Textures, SizesOutsideTheListAreRefusedWithTheirMessage) {
  Made m(32);
  struct Case {
    int w, h;
  };
  // One bad side is enough: 4 x 4 loads in other tests, so 4 x 3 is refused for its height alone.
  for (Case c : {Case{300, 256}, Case{1, 1}, Case{4, 3}, Case{2048, 2}}) {
    ASSERT_TRUE(WriteFileBytes("odd.bmp", SolidBmp(c.w, c.h, 1, 2, 3)));
    // Made anew for each size, since every refusal shows a box of its own.
    BoxAnswerer answer(kFatalTitle, IDCANCEL);
    EXPECT_EQ(nullptr, m.renderer->LoadTextureFromBMP(C("odd.bmp"), D3DPOOL_MANAGED, nullptr)) << c.w;
    const auto& boxes = answer.Wait();
    ASSERT_EQ(1u, boxes.size()) << c.w << "x" << c.h;
    EXPECT_EQ(FatalBox("Texture From File Error, Width or Height can't identify"), boxes[0].text);
  }
  EXPECT_TRUE(m.renderer->Textures().empty());
}

TEST(Textures, AFileTextureThatCannotBeLockedIsNotListed) {
  Made m(32);
  ASSERT_TRUE(WriteFileBytes("red.bmp", SolidBmp(4, 4, 255, 0, 0)));
  // The file itself is good, but a texture in the default pool cannot be locked to receive the
  // texels, so the loader must give it up before it is listed.
  EXPECT_EQ(nullptr, m.renderer->LoadTextureFromBMP(C("red.bmp"), D3DPOOL_DEFAULT, nullptr));
  EXPECT_TRUE(m.renderer->Textures().empty());
}

TEST(Textures, AMissingFileIsReportedByTheReader) {
  Made m(32);
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  EXPECT_EQ(nullptr, m.renderer->LoadTextureFromTGA(C("none.tga"), D3DPOOL_MANAGED, nullptr));
  const auto& boxes = answer.Wait();
  // Exactly one box: the loader returns null without adding a message to the one about the file.
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FatalBox(MissingFileText("none.tga")), boxes[0].text);
}

TEST(Textures, ReleaseTextureUnlistsAndDeletes) {
  Made m(32);
  iTexture* a = m.renderer->CreateTexture(8, 8, D3DPOOL_MANAGED);
  iTexture* b = m.renderer->CreateTexture(8, 8, D3DPOOL_MANAGED);
  ASSERT_NE(nullptr, b);
  m.renderer->AddTexture(nullptr);
  m.renderer->ReleaseTexture(nullptr);
  // Adding or releasing null changes nothing, and the list keeps the order of creation.
  EXPECT_EQ((std::vector<iTexture*>{a, b}), m.renderer->Textures());
  IDirect3DTexture9* platform = a->GetTexture();
  // An extra reference keeps the platform texture valid after its owner is deleted. The later
  // Release returns 0 only if this was the last reference left.
  platform->AddRef();
  m.renderer->ReleaseTexture(a);
  EXPECT_EQ(std::vector<iTexture*>{b}, m.renderer->Textures());
  EXPECT_EQ(0u, platform->Release()) << "the texture let its platform texture go";
}

}  // namespace
