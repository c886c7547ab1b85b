// Vertex buffers and meshes on Wine's Direct3D 9: buffer sizes and counts,
// a triangle filled and drawn with a texture, a buffer that cannot be made
// or locked (through hooks on the real device and buffer), and a text .x
// mesh with two materials and a texture, drawn, with its missing file and
// texture reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render3d/win/objects.h"
#include "render3d/win/renderer.h"
#include "tests/render3d/win/render3d_test_support.h"

using namespace zelk::test;  // NOLINT

namespace {

constexpr int kW = 160, kH = 120;

// A renderer with the window and folder it needs. The destructor body runs before the members are
// destroyed, so the renderer goes while its window still exists; the folder, declared first, goes
// last. The cast to C3DRender gives the tests the lists that they inspect.
struct Made {
  ScopedTempDir dir;
  GameWindow window;
  C3DRender* renderer = nullptr;
  Made() { renderer = static_cast<C3DRender*>(CreateReal3D(window.hwnd(), kW, kH, 32, true)); }
  ~Made() { delete renderer; }
  IDirect3DDevice9* device() const { return renderer->GetDevice(); }
};

TEST(Mapped, CountsOfZeroOrLessGiveNullAndListNothing) {
  Made m;
  ASSERT_NE(nullptr, m.device());
  // The last count's 24-byte records would pass 4 GiB.
  for (int count : {0, -5, 178956971, 0x7FFFFFFF}) EXPECT_EQ(nullptr, m.renderer->CreateMapped(count)) << count;
  // A refused count must not leave a null entry in the list.
  EXPECT_TRUE(m.renderer->MappedBuffers().empty());
}

TEST(Mapped, ABufferOfThreeVerticesHolds72Bytes) {
  Made m;
  iMapped* mapped = m.renderer->CreateMapped(3);
  ASSERT_NE(nullptr, mapped);
  EXPECT_EQ(std::vector<iMapped*>{mapped}, m.renderer->MappedBuffers());
  EXPECT_EQ(3, mapped->GetVertexCount());
  ASSERT_NE(nullptr, mapped->GetVertexBuffer());
  D3DVERTEXBUFFER_DESC desc;
  mapped->GetVertexBuffer()->GetDesc(&desc);
  EXPECT_EQ(72u, desc.Size);
  // 0x142 is position, diffuse colour and one texture coordinate set: 12 + 4 + 8 = 24 bytes a
  // vertex, so three take 72. It has to match the field order of tagVertex.
  EXPECT_EQ(0x142u, desc.FVF);
  EXPECT_EQ(0u, desc.Usage);
  EXPECT_EQ(D3DPOOL_DEFAULT, desc.Pool);
  m.renderer->ReleaseMapped(mapped);
  EXPECT_TRUE(m.renderer->MappedBuffers().empty());
}

// The renderer lights every draw; a white ambient material lets the
// texture's colour through unchanged.
void WhiteAmbientMaterial(IDirect3DDevice9* d) {
  // Zeroed first, so specular, emissive and power add nothing to the colours checked later.
  D3DMATERIAL9 material = {};
  material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  d->SetMaterial(&material);
}

TEST(Mapped, ATriangleIsFilledLockedAndDrawnWithItsTexture) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  iTexture* green = m.renderer->CreateTexture(2, 2, D3DPOOL_MANAGED);
  ASSERT_NE(nullptr, green);
  auto* rows = static_cast<uint8_t*>(green->Lock());
  ASSERT_NE(nullptr, rows);
  // Rows are stepped by the pitch, since the driver may make them wider than the 8 bytes that two
  // pixels take.
  const int pitch = static_cast<CTexture*>(green)->GetPitch();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      const uint32_t p = 0xFF00FF00;  // A8R8G8B8 at depth 32
      memcpy(rows + y * pitch + 4 * x, &p, 4);
    }
  green->Unlock();

  iMapped* mapped = m.renderer->CreateMapped(3);
  ASSERT_NE(nullptr, mapped);
  tagVertex* v = mapped->Lock();
  ASSERT_NE(nullptr, v);
  // Clip-space corners: bottom left, top middle, bottom right. Pixel (80, 60) falls at about (0,
  // 0), inside; pixel (2, 2) falls near (-0.98, 0.97), outside the slanted left edge.
  v[0] = {-1.0f, -1.0f, 0.5f, 0xFFFFFFFF, 0.0f, 1.0f};
  v[1] = {0.0f, 1.0f, 0.5f, 0xFFFFFFFF, 0.5f, 0.0f};
  v[2] = {1.0f, -1.0f, 0.5f, 0xFFFFFFFF, 1.0f, 1.0f};
  EXPECT_EQ(D3D_OK, mapped->Unlock());

  m.renderer->SetBackgroundColor(0, 0, 255);
  WhiteAmbientMaterial(d);
  m.renderer->BeginScene();
  EXPECT_EQ(D3D_OK, mapped->Draw(green, D3DPT_TRIANGLELIST, 1));
  BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  EXPECT_EQ(0x00FF00u, back.At(kW / 2, kH / 2)) << "the centre is inside the triangle";
  EXPECT_EQ(0x0000FFu, back.At(2, 2)) << "the top-left corner is not";
  IDirect3DBaseTexture9* bound = nullptr;
  // GetTexture adds a reference, which the Release below gives back; otherwise the texture would
  // outlive its owner.
  d->GetTexture(0, &bound);
  EXPECT_EQ(static_cast<IDirect3DBaseTexture9*>(green->GetTexture()), bound);
  if (bound) bound->Release();
  // Without a texture the triangle is drawn untextured: white.
  EXPECT_EQ(D3D_OK, mapped->Draw(nullptr, D3DPT_TRIANGLELIST, 1));
  back = ReadBackBuffer(d);
  EXPECT_EQ(0xFFFFFFu, back.At(kW / 2, kH / 2));
  d->GetTexture(0, &bound);
  // Drawing with null has to clear stage 0; a texture left bound there would colour the next
  // untextured draw.
  EXPECT_EQ(nullptr, bound);
  m.renderer->EndScene();
}

// ---- a buffer that cannot be made or locked -------------------------------------

// A triangle over the middle of the screen in white, unlit.
void FillTriangle(iMapped* mapped) {
  tagVertex* v = mapped->Lock();
  ASSERT_NE(nullptr, v);
  v[0] = {-1.0f, -1.0f, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f};
  v[1] = {0.0f, 1.0f, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f};
  v[2] = {1.0f, -1.0f, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f};
  mapped->Unlock();
}

TEST(Mapped, ABufferThatCannotBeMadeIsReportedAndTheObjectIsKeptWithoutOne) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  iMapped* bare = nullptr;
  const std::vector<BoxSeen> boxes =
      FatalBoxesWithSlot(d, VtableEntry(&IDirect3DDevice9::CreateVertexBuffer), reinterpret_cast<void*>(NoVertexBuffer),
                         [&] { bare = m.renderer->CreateMapped(3); });
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FatalBox("Create VextexBuffer Error! (CMapped)"), boxes[0].text);
  ASSERT_NE(nullptr, bare);
  EXPECT_EQ(std::vector<iMapped*>{bare}, m.renderer->MappedBuffers());
  EXPECT_EQ(nullptr, bare->GetVertexBuffer());
  EXPECT_EQ(3, bare->GetVertexCount());
  {
    BoxAnswerer answer(kFatalTitle, IDCANCEL, 1, 1000);
    EXPECT_EQ(nullptr, bare->Lock());
    EXPECT_TRUE(answer.Wait().empty()) << "a buffer that is not there is not reported again";
  }

  // A triangle that the device draws once leaves its buffer in stream 0:
  // drawing the bare object must not draw it again.
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  m.renderer->ShowFPS(false);
  m.renderer->SetBackgroundColor(0, 0, 255);
  iMapped* triangle = m.renderer->CreateMapped(3);
  ASSERT_NE(nullptr, triangle);
  FillTriangle(triangle);
  m.renderer->BeginScene();
  triangle->Draw(nullptr, D3DPT_TRIANGLELIST, 1);
  ASSERT_EQ(0xFFFFFFu, ReadBackBuffer(d).At(kW / 2, kH / 2));
  m.renderer->EndScene();
  m.renderer->BeginScene();
  EXPECT_TRUE(FAILED(bare->Draw(nullptr, D3DPT_TRIANGLELIST, 1))) << "nothing was drawn";
  EXPECT_EQ(0x0000FFu, ReadBackBuffer(d).At(kW / 2, kH / 2));
  m.renderer->EndScene();

  m.renderer->ReleaseMapped(bare);
  EXPECT_EQ(std::vector<iMapped*>{triangle}, m.renderer->MappedBuffers());
  // One more left to the renderer's destructor.
  SlotHook hook(d, VtableEntry(&IDirect3DDevice9::CreateVertexBuffer), reinterpret_cast<void*>(NoVertexBuffer));
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  EXPECT_NE(nullptr, m.renderer->CreateMapped(1));
  EXPECT_EQ(1u, answer.Wait().size());
}

TEST(Mapped, ABufferThatCannotBeLockedIsReportedAndNothingIsWritten) {
  Made m;
  iMapped* mapped = m.renderer->CreateMapped(2);
  ASSERT_NE(nullptr, mapped);
  g_lockScratch.assign(48, 0xAB);
  tagVertex* locked = reinterpret_cast<tagVertex*>(1);
  const std::vector<BoxSeen> boxes =
      FatalBoxesWithSlot(mapped->GetVertexBuffer(), VtableEntry(&IDirect3DVertexBuffer9::Lock),
                         reinterpret_cast<void*>(LockRefused), [&] { locked = mapped->Lock(); });
  EXPECT_EQ(nullptr, locked);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FatalBox("can't lock vertex!"), boxes[0].text);
  EXPECT_EQ(std::vector<uint8_t>(48, 0xAB), g_lockScratch);
  EXPECT_NE(nullptr, mapped->Lock()) << "the buffer locks again once the device lets it";
  mapped->Unlock();
}

// A text .x file: two quads side by side at depth 0.5 across the whole
// clip space, the left one of material 0 (red, textured with texture0), the
// right one of material 1 (green, textured with texture1; "" for none).
std::string QuadMesh(const std::string& texture0, const std::string& texture1) {
  // The fields follow the .x order: diffuse colour, power, specular, emissive, then the texture's
  // name. The format has no ambient field, so the loader must supply that itself.
  auto material = [](const char* colour, const std::string& texture) {
    return std::string("Material {\n") + colour + ";;\n0.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\nTextureFilename { \"" +
           texture + "\"; }\n}\n";
  };
  // Six vertices serve both quads, which share the middle edge of vertices 2 and 3. The material
  // list reads: two materials, two faces, face 0 uses material 0 and face 1 uses material 1.
  return "xof 0303txt 0032\n"
         "Mesh quads {\n6;\n-1.0;-1.0;0.5;,\n-1.0;1.0;0.5;,\n0.0;1.0;0.5;,\n0.0;-1.0;0.5;,\n1.0;1.0;0.5;,\n"
         "1.0;-1.0;0.5;;\n2;\n4;0,1,2,3;,\n4;3,2,4,5;;\n"
         "MeshMaterialList {\n2;\n2;\n0,\n1;;\n" +
         material("1.0;0.0;0.0;1.0", texture0) + material("0.0;1.0;0.0;1.0", texture1) + "}\n}\n";
}

// Compares red, green and blue separately, each allowed to be off by one for rounding in the
// blend; the top byte is ignored. 0x7F0000 passes for 0x800000, but 0x7E0000 does not. The
// channels are ints, so the differences can go negative.
bool Near(uint32_t expected, uint32_t actual) {
  for (int shift : {0, 8, 16}) {
    const int e = (expected >> shift) & 0xFF, a = (actual >> shift) & 0xFF;
    if (e - a > 1 || a - e > 1) return false;
  }
  return true;
}

TEST(Mesh, TwoMaterialsTakeTheirAmbientFromTheirDiffuseAndTheTextureFromTheMeshFolder) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  ASSERT_TRUE(CreateDirectoryA("models", nullptr));
  ASSERT_TRUE(WriteFileBytes("models\\quads.x", QuadMesh("skin.bmp", "")));
  ASSERT_TRUE(WriteFileBytes("models\\skin.bmp", SolidBmp(2, 2, 128, 255, 255)));
  TestLog log;
  BoxAnswerer answer(kFatalTitle, IDCANCEL, 1, 2000);
  iMesh* mesh = m.renderer->LoadMesh("quads.x", "models");
  const auto& boxes = answer.Wait();
  // The text after << is evaluated only when the check fails, so boxes[0] is not touched while the
  // list is empty.
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;
  ASSERT_NE(nullptr, mesh);
  EXPECT_EQ(std::vector<iMesh*>{mesh}, m.renderer->Meshes());
  auto* loaded = static_cast<CMesh*>(mesh);
  ASSERT_EQ(2u, loaded->GetSubsetCount());
  ASSERT_NE(nullptr, loaded->GetMesh());
  const D3DMATERIAL9* materials = loaded->GetMaterials();
  // Red's diffuse (1, 0, 0, 1) must reappear as ambient, alpha included. Without the copy, a mesh
  // lit by ambient light alone would come out black.
  EXPECT_EQ(1.0f, materials[0].Ambient.r);
  EXPECT_EQ(0.0f, materials[0].Ambient.g);
  EXPECT_EQ(1.0f, materials[0].Ambient.a);
  EXPECT_EQ(0.0f, materials[1].Ambient.r);
  EXPECT_EQ(1.0f, materials[1].Ambient.g);
  EXPECT_NE(nullptr, loaded->GetTextures()[0]);
  EXPECT_EQ(nullptr, loaded->GetTextures()[1]) << "an empty name is no texture";

  m.renderer->SetBackgroundColor(0, 0, 255);
  m.renderer->BeginScene();
  // The return value counts the subsets drawn.
  EXPECT_EQ(2u, mesh->Draw());
  BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  // Lit by the white ambient alone: red x the texture (128, 255, 255) on the
  // left, green on the right.
  EXPECT_TRUE(Near(0x800000, back.At(kW / 4, kH / 2))) << std::hex << back.At(kW / 4, kH / 2);
  EXPECT_EQ(0x00FF00u, back.At(3 * kW / 4, kH / 2));
  // Draw leaves the last subset's material on the device, so green in both colours shows that
  // material 1 was set second.
  D3DMATERIAL9 last;
  d->GetMaterial(&last);
  EXPECT_EQ(1.0f, last.Diffuse.g);
  EXPECT_EQ(1.0f, last.Ambient.g);
  // Starts as a non-null marker, so a null afterwards must have been written by GetTexture. The
  // marker is never dereferenced.
  IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  d->GetTexture(0, &bound);
  EXPECT_EQ(nullptr, bound) << "the last subset has none";
  m.renderer->EndScene();
  EXPECT_EQ(std::string::npos, log.Close().find(kErrorLinePrefix)) << "nothing is reported";
}

TEST(Mesh, AMissingFileIsReportedByItsNameAndTheMeshStaysEmptyAndListed) {
  Made m;
  ASSERT_NE(nullptr, m.device());
  // Set up before LoadMesh, because the box appears during that call and needs its answer then.
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  iMesh* mesh = m.renderer->LoadMesh("none.x", "models");
  const auto& boxes = answer.Wait();
  ASSERT_NE(nullptr, mesh);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FatalBox("3DModule: Could not find none.x !"), boxes[0].text);
  EXPECT_EQ(std::vector<iMesh*>{mesh}, m.renderer->Meshes());
  m.renderer->BeginScene();
  // A failed load still returns an object that can be drawn: it has no subsets, so Draw gives 0.
  EXPECT_EQ(0u, mesh->Draw());
  m.renderer->EndScene();
}

TEST(Mesh, APathLongerThan255BytesIsNotFound) {
  Made m;
  ASSERT_NE(nullptr, m.device());
  // 250 + 1 + 7 = 258 bytes, over the limit of 255. The report names the file as passed, without
  // the folder.
  const std::string folder(250, 'f');
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  iMesh* mesh = m.renderer->LoadMesh("quads.x", folder.c_str());
  const auto& boxes = answer.Wait();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FatalBox("3DModule: Could not find quads.x !"), boxes[0].text);
  EXPECT_EQ(0u, mesh->Draw());
}

TEST(Mesh, AMissingTextureIsReportedAndItsSubsetDrawnWithout) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  ASSERT_TRUE(WriteFileBytes("quads.x", QuadMesh("lost.bmp", "")));
  BoxAnswerer answer(kFatalTitle, IDCANCEL);
  iMesh* mesh = m.renderer->LoadMesh("quads.x", ".");
  const auto& boxes = answer.Wait();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FatalBox("3DModule: Could not find lost.bmp texture map"), boxes[0].text);
  EXPECT_EQ(nullptr, static_cast<CMesh*>(mesh)->GetTextures()[0]);
  m.renderer->BeginScene();
  // Both subsets count as drawn: a missing texture costs the first one its texture, not its place.
  EXPECT_EQ(2u, mesh->Draw());
  // White ambient light times the material's red gives full red, with no texture to darken it.
  EXPECT_EQ(0xFF0000u, ReadBackBuffer(d).At(kW / 4, kH / 2)) << "red, untextured";
  m.renderer->EndScene();
}

}  // namespace
