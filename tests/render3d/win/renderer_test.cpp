// The renderer on Wine's Direct3D 9 (Mesa's software GL), windowed on the
// Xvfb screen: set-up, states, the frame, matrices, points, lines, text and
// the frame counter, read back from the device.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "render3d/win/renderer.h"
#include "tests/render3d/win/render3d_test_support.h"

using namespace zelk::test;  // NOLINT

namespace {

// Runs the renderer on a real window and compares what the device and the window then report with
// values worked out by hand: styles, render states, transforms, pixels, message boxes. Most tests
// build a Made, which owns the window and the renderer, and assert the device before anything goes
// through it. A drawing test calls BeginScene, draws, and reads the back buffer before EndScene
// closes the frame. Tests that need a box answered or the log captured set that up before the
// renderer is created. One test swaps the shared Direct3D factory and has to put it back.
constexpr int kW = 320, kH = 240;

// The destructor body deletes the renderer before the window member is destroyed, so the device
// never outlives the window it was made for.
struct Made {
  GameWindow window;
  i3DRender* renderer = nullptr;
  Made(int bpp = 32) { renderer = CreateReal3D(window.hwnd(), kW, kH, bpp, true); }
  ~Made() { delete renderer; }
  IDirect3DDevice9* device() const { return renderer->GetDevice(); }
};

// Walks sixteen consecutive floats from _11, so `expected` is written row by row: index 14 is row
// 4, column 3, the z translation of a view matrix. The tolerance leaves room for float rounding.
void ExpectMatrix(const float (&expected)[16], const D3DMATRIX& actual, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], (&actual._11)[i], 1e-5) << what << " element " << i;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(Renderer, CreateGivesTheWindowACaptionItsClientSizeAndTheMiddleOfTheScreen) {
  ScopedTempDir dir;
  Made m;
  ASSERT_NE(nullptr, m.device());
  const LONG style = GetWindowLongA(m.window.hwnd(), GWL_STYLE);
  // The window starts as WS_POPUP | WS_VISIBLE, so the missing popup bit and the caption can only
  // come from Create.
  EXPECT_EQ(0, style & WS_POPUP);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask keeps
  // a plain border from passing as a caption.
  EXPECT_EQ(WS_CAPTION, style & WS_CAPTION);
  EXPECT_NE(0, style & WS_SYSMENU);
  EXPECT_NE(0, style & WS_MINIMIZEBOX);
  EXPECT_NE(0, style & WS_VISIBLE);
  RECT client;
  GetClientRect(m.window.hwnd(), &client);
  // A client rectangle starts at (0, 0), so right and bottom are its width and height.
  EXPECT_EQ(kW, client.right);
  EXPECT_EQ(kH, client.bottom);
  // Centred by the client size on the 1024 x 768 screen: ((1024 - 320) / 2, (768 - 240) / 2).
  RECT outer;
  GetWindowRect(m.window.hwnd(), &outer);
  // This is the corner of the outer frame, though the position is worked out from the client size;
  // the frame and caption therefore push the whole window slightly right of and below the true
  // centre.
  EXPECT_EQ(352, outer.left);
  EXPECT_EQ(264, outer.top);
}

TEST(Renderer, CreateSetsTheDeviceStatesTransformsAndOwnVertexBuffer) {
  ScopedTempDir dir;
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  struct State {
    D3DRENDERSTATETYPE state;
    DWORD value;
  };
  const State states[] = {
      {D3DRS_CULLMODE, D3DCULL_NONE},       {D3DRS_ALPHABLENDENABLE, TRUE},   {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_AMBIENT, 0xFFFFFFFF}, {D3DRS_LIGHTING, TRUE},
      {D3DRS_ZENABLE, D3DZB_TRUE},          {D3DRS_LOCALVIEWER, FALSE},
  };
  for (const State& s : states) {
    // Seeded with a value that no state in the table expects, so a call that leaves it unwritten
    // fails the comparison.
    DWORD v = 0xDEAD;
    d->GetRenderState(s.state, &v);
    EXPECT_EQ(s.value, v) << "render state " << s.state;
  }
  DWORD v = 0;
  d->GetTextureStageState(0, D3DTSS_ALPHAOP, &v);
  EXPECT_EQ(static_cast<DWORD>(D3DTOP_MODULATE), v);
  d->GetTextureStageState(0, D3DTSS_ALPHAARG1, &v);
  EXPECT_EQ(static_cast<DWORD>(D3DTA_TEXTURE), v);
  d->GetTextureStageState(0, D3DTSS_ALPHAARG2, &v);
  EXPECT_EQ(static_cast<DWORD>(D3DTA_CURRENT), v);

  for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
    D3DMATRIX matrix;
    d->GetTransform(t, &matrix);
    ExpectMatrix(kIdentity, matrix, "transform");
  }

  IDirect3DVertexBuffer9* own = m.renderer->GetVertexBuffer();
  ASSERT_NE(nullptr, own);
  D3DVERTEXBUFFER_DESC desc;
  own->GetDesc(&desc);
  // With the stride of 24 checked below, 96 bytes hold four vertices.
  EXPECT_EQ(96u, desc.Size);
  EXPECT_EQ(0x142u, desc.FVF);
  EXPECT_EQ(0u, desc.Usage);
  EXPECT_EQ(D3DPOOL_DEFAULT, desc.Pool);
  IDirect3DVertexBuffer9* stream = nullptr;
  // Both start with wrong values, so they match only if the device really fills them in.
  UINT offset = 9, stride = 0;
  d->GetStreamSource(0, &stream, &offset, &stride);
  EXPECT_EQ(own, stream);
  EXPECT_EQ(0u, offset);
  EXPECT_EQ(24u, stride);
  // GetStreamSource adds a reference to the buffer it returns. Kept, it would hold the buffer
  // alive after the renderer has gone.
  if (stream) stream->Release();
  DWORD fvf = 0;
  d->GetFVF(&fvf);
  EXPECT_EQ(0x142u, fvf);

  IDirect3DSwapChain9* chain = nullptr;
  ASSERT_EQ(D3D_OK, d->GetSwapChain(0, &chain));
  D3DPRESENT_PARAMETERS p;
  chain->GetPresentParameters(&p);
  // The swap chain also comes with a reference, given back as soon as the parameters are copied
  // out.
  chain->Release();
  EXPECT_EQ(static_cast<UINT>(kW), p.BackBufferWidth);
  EXPECT_EQ(static_cast<UINT>(kH), p.BackBufferHeight);
  EXPECT_EQ(1u, p.BackBufferCount);
  EXPECT_EQ(D3DMULTISAMPLE_NONE, p.MultiSampleType);
  EXPECT_EQ(D3DSWAPEFFECT_DISCARD, p.SwapEffect);
  EXPECT_TRUE(p.Windowed);
  EXPECT_TRUE(p.EnableAutoDepthStencil);
  EXPECT_EQ(D3DFMT_D16, p.AutoDepthStencilFormat);
  // ReadBackBuffer depends on this flag: without it the lock fails and the pixel tests get an
  // empty picture.
  EXPECT_EQ(static_cast<DWORD>(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER), p.Flags);
}

TEST(Renderer, CreateLogsTheVertexProcessingAndTheTextureMemory) {
  ScopedTempDir dir;
  // Opened after the temporary folder, so that Debug.htm lands there, and before the renderer,
  // because the lines under test are written during Create.
  TestLog log;
  Made m;
  ASSERT_NE(nullptr, m.device());
  // 可用纹理贴图内存：%f of the byte count in megabytes.
  char memory[64];
  // The device reports bytes; 268435456 of them would give "256.000000". The text matches only if
  // the device still reports the amount it had when Create wrote its line.
  snprintf(memory, sizeof memory, "%f", m.device()->GetAvailableTextureMem() / 1048576.0);
  const std::string text = log.Close();
  const std::string hardware = DebugLine("Initialize Hardware vertexprocessing. .............. OK!");
  const std::string texture = "\xbf\xc9\xd3\xc3\xce\xc6\xc0\xed\xcc\xf9\xcd\xbc\xc4\xda\xb4\xe6\xa3\xba" +
                              std::string(memory) + "<br>";
  // Searching for the two lines joined also proves their order and that nothing is logged between
  // them.
  EXPECT_NE(std::string::npos, text.find(hardware + texture)) << text;
  EXPECT_EQ(std::string::npos, text.find("Mixed")) << "no fall-back once the hardware mode is made";
}

TEST(Renderer, BeginSceneClearsToTheBackgroundColourAndLightsTheScene) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  // Each component keeps only its low eight bits and is not clamped: 256 becomes 0x00, 128 stays
  // 0x80 and -1 becomes 0xFF.
  m.renderer->SetBackgroundColor(256, 128, -1);  // 0xFF0080FF
  EXPECT_EQ(D3D_OK, m.renderer->BeginScene());
  BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  // A grid of 35 rows by 64 columns is enough to find a part left uncleared, and the assertion
  // stops at the first wrong pixel.
  for (int y = 0; y < kH; y += 7)
    for (int x = 0; x < kW; x += 5) ASSERT_EQ(0x0080FFu, back.At(x, y)) << x << "," << y;

  D3DLIGHT9 light;
  ASSERT_EQ(D3D_OK, d->GetLight(0, &light));
  EXPECT_EQ(D3DLIGHT_DIRECTIONAL, light.Type);
  EXPECT_EQ(1.0f, light.Diffuse.r);
  EXPECT_EQ(1.0f, light.Diffuse.g);
  EXPECT_EQ(1.0f, light.Diffuse.b);
  EXPECT_EQ(1.0f, light.Diffuse.a);
  EXPECT_EQ(0.0f, light.Specular.r);
  EXPECT_EQ(0.0f, light.Ambient.g);
  const float third = 0.57735027f;  // 1 / sqrt(3)
  // The direction is (1, 1, 1) scaled to length one, so all three parts are equal.
  EXPECT_NEAR(third, light.Direction.x, 1e-6);
  EXPECT_NEAR(third, light.Direction.y, 1e-6);
  EXPECT_NEAR(third, light.Direction.z, 1e-6);
  EXPECT_EQ(1000.0f, light.Range);
  BOOL on = FALSE;
  d->GetLightEnable(0, &on);
  EXPECT_TRUE(on);
  EXPECT_EQ(D3D_OK, m.renderer->EndScene());
}

TEST(Renderer, MatricesReachTheDeviceAtTheNextEndScene) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  const float a = 0.3f, b = 0.7f;
  // The second call replaces the first rotation instead of multiplying onto it, which is why the
  // world matrix expected below holds only `b`. Equal pointers show just that one matrix is
  // reused; that axis 3 leaves it alone is proved by the same check.
  D3DXMATRIX* world = m.renderer->SetWorldRotation(0, a);
  EXPECT_EQ(world, m.renderer->SetWorldRotation(1, b));
  EXPECT_EQ(world, m.renderer->SetWorldRotation(3, 1.0f)) << "axis 3 changes nothing";
  const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0);
  m.renderer->LookAt(&eye, &at);
  m.renderer->SetPerspective(100.0f);

  // The setters only fill the renderer's own matrices. Whatever is drawn in this frame still uses
  // the identity, and the new matrices take effect for the device when EndScene runs.
  ASSERT_EQ(D3D_OK, m.renderer->BeginScene());
  D3DMATRIX inFrame;
  d->GetTransform(D3DTS_VIEW, &inFrame);
  ExpectMatrix(kIdentity, inFrame, "view before the frame ends");
  m.renderer->EndScene();

  // Only the rotation about Y by b: cos b, -sin b in row 1, sin b, cos b in row 3.
  const float c = cosf(b), s = sinf(b);
  const float rotationY[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
  D3DMATRIX got;
  d->GetTransform(D3DTS_WORLD, &got);
  ExpectMatrix(rotationY, got, "world");
  // Looking down +z from (0, 0, -5) with y up: the identity moved 5 along z.
  const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
  d->GetTransform(D3DTS_VIEW, &got);
  ExpectMatrix(view, got, "view");
  // pi/8 vertically, aspect 4/3, near 1, far 100: y scale cot(pi/16).
  const float ys = 5.0273395f, xs = ys / 1.3333334f, q = 100.0f / 99.0f;
  // The last two rows map depth to 0..1. At z = 1 the result is (q - q) / 1 = 0, and at z = 100 it
  // is (100q - q) / 100 = 1.
  const float projection[16] = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -q, 0};
  d->GetTransform(D3DTS_PROJECTION, &got);
  ExpectMatrix(projection, got, "projection");
}

// Looks at the 3 x 3 block round the centre, since rasterising may land a pixel off. At does not
// check its range, so the centre must lie at least one pixel inside the picture.
bool AnyNear(const BackBuffer& back, int cx, int cy, uint32_t colour) {
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = cx - 1; x <= cx + 1; ++x)
      if (back.At(x, y) == colour) return true;
  return false;
}

TEST(Renderer, PointsAndLinesAreDrawnThroughTheOwnBuffer) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->SetBackgroundColor(0, 0, 255);
  // Unlit, so that the vertex colour shows; the transforms are the identity.
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  m.renderer->BeginScene();
  // With identity transforms the coordinates run from -1 to 1 across the window, so (0, 0) falls
  // on pixel (160, 120).
  EXPECT_EQ(0, m.renderer->DrawPoint(0.0f, 0.0f, 0.5f, 0xFFFF0000));
  EXPECT_EQ(0, m.renderer->DrawLine(-1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0xFF00FF00));
  BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  EXPECT_TRUE(AnyNear(back, kW / 2, kH / 2, 0xFF0000)) << "the point at the centre";
  // y 0.5 is a quarter of the height from the top.
  int green = 0;
  for (int x = 0; x < kW; ++x)
    for (int y = kH / 4 - 1; y <= kH / 4 + 1; ++y) green += back.At(x, y) == 0x00FF00;
  // A line one pixel thick gives about one green pixel per column over the three rows searched;
  // two may be missing at the ends.
  EXPECT_GE(green, kW - 2) << "the line across";
  // Far from both shapes, so the background must still show here.
  EXPECT_EQ(0x0000FFu, back.At(10, 200));
  // A non-null marker: if GetTexture left it untouched, the null check would fail. It is never
  // dereferenced.
  IDirect3DBaseTexture9* texture = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  d->GetTexture(0, &texture);
  EXPECT_EQ(nullptr, texture) << "stage 0 is left without a texture";
  m.renderer->EndScene();
}

// Captures the frame-counter line instead of drawing it.
class CountingRenderer : public C3DRender {
 public:
  // EndScene reaches this override through the virtual call, so the finished text can be compared
  // without reading glyphs off the screen. Output past 511 characters is cut by vsnprintf.
  HRESULT DrawText(int x, int y, D3DCOLOR colour, const char* format, ...) override {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lines.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(colour) + " " + text);
    return D3D_OK;
  }
  // One entry for each captured call, as "x,y colour text", with the colour in decimal.
  std::vector<std::string> lines;
};

TEST(Renderer, TheFirstEndSceneShowsOneFrameAndNoTicksAndTheColourDepth) {
  GameWindow window;
  CountingRenderer r;
  // Calls Create directly, because CreateReal3D makes its own renderer and not this subclass. The
  // window is declared first and so is destroyed after the renderer.
  ASSERT_EQ(0, r.Create(window.hwnd(), kW, kH, 24, true));
  r.BeginScene();
  EXPECT_EQ(D3D_OK, r.EndScene());
  ASSERT_EQ(1u, r.lines.size());
  // The colour is opaque green, 4278255360 in decimal, and the depth shown is the 24 passed to
  // Create.
  EXPECT_EQ("5,5 " + std::to_string(0xFF00FF00u) + " Ticks=0/sec  FPS=1/sec  ColorDepth=24bit", r.lines[0]);
  r.ShowFPS(false);
  r.BeginScene();
  r.EndScene();
  // Still the one line from the first frame, so the second frame added none.
  EXPECT_EQ(1u, r.lines.size()) << "no line with the counter off";
}

TEST(Renderer, TextIsDrawnFromItsTopLeftCornerAndLongTextIsCut) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->ShowFPS(false);
  m.renderer->BeginScene();
  EXPECT_EQ(D3D_OK, m.renderer->DrawText(100, 150, 0xFF00FF00, "%s=%d", "FPS", 60));
  BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  // Counts green pixels in a box of x 99 to 199 and y 149 to 169. More than ten must be inside,
  // which proves glyphs were drawn without fixing the font's exact shapes.
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Blended green on the black clear colour: no red or blue anywhere.
      EXPECT_EQ(0u, back.At(x, y) & 0xFF00FF) << x << "," << y;
      const bool green = back.At(x, y) != 0;
      // The sprite's filtering may spread a glyph's edge by a pixel.
      if (x >= 99 && x < 200 && y >= 149 && y < 170)
        inside += green;
      else if (green)
        ++outside, ADD_FAILURE() << "text at " << x << "," << y;
    }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(0, outside) << "nothing above or left of (100, 150) but the edge";
  // Two copies make 10000 characters. Only the return value is checked: overlong text must still
  // be drawn and not be refused.
  const std::string longText(5000, 'W');
  EXPECT_EQ(D3D_OK, m.renderer->DrawText(0, 0, 0xFFFFFFFF, "%s%s", longText.c_str(), longText.c_str()));
  m.renderer->EndScene();
}

TEST(Renderer, SetFontKeepsAFaceOfAtMost31BytesAndGoesOnDrawing) {
  Made m;
  ASSERT_NE(nullptr, m.device());
  std::string face;
  // Each character takes two bytes, so a limit of 31 bytes falls after the first byte of the
  // sixteenth character. The font must still be made from such a cut name.
  for (int i = 0; i < 20; ++i) face += "\xcb\xce\xcc\xe5";  // 宋体 twenty times: 80 bytes
  EXPECT_EQ(D3D_OK, m.renderer->SetFont(face.c_str(), 20));
  m.renderer->BeginScene();
  EXPECT_EQ(D3D_OK, m.renderer->DrawText(5, 5, 0xFF00FF00, "%s", "text"));
  m.renderer->EndScene();
}

TEST(Renderer, ObjectsLeftOverAreDeletedOnceAndBeforeTheDevice) {
  // Records its own deletion in variables of the test, since the object itself is gone when the
  // results are checked.
  struct Probe : iTexture {
    Probe(i3DRender* r, int* deleted, bool* hadDevice) : r(r), deleted(deleted), hadDevice(hadDevice) {}
    ~Probe() override {
      ++*deleted;
      *hadDevice = r->GetDevice() != nullptr;
    }
    void* Lock() override { return nullptr; }
    void Unlock() override {}
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    IDirect3DTexture9* GetTexture() override { return nullptr; }
    i3DRender* r;
    int* deleted;
    bool* hadDevice;
  };
  GameWindow window;
  i3DRender* r = CreateReal3D(window.hwnd(), kW, kH, 32, true);
  ASSERT_NE(nullptr, r->GetDevice());
  int deleted = 0;
  bool hadDevice = false;
  Probe* probe = new Probe(r, &deleted, &hadDevice);
  // The null and the repeated pointer must not add entries to clean up: a probe listed twice would
  // be deleted twice.
  r->AddTexture(probe);
  r->AddTexture(nullptr);
  r->AddTexture(probe);
  // A texture and a mapped object made by the renderer are left behind as well, so its destructor
  // has to clear all of these kinds in one go.
  ASSERT_NE(nullptr, r->CreateTexture(8, 8, D3DPOOL_MANAGED));
  ASSERT_NE(nullptr, r->CreateMapped(4));
  delete r;
  EXPECT_EQ(1, deleted);
  EXPECT_TRUE(hadDevice);
}

// A renderer without a device refuses everything instead of calling through null.
void ExpectRefusesEverything(i3DRender* r) {
  EXPECT_EQ(nullptr, r->GetDevice());
  EXPECT_EQ(E_FAIL, r->BeginScene());
  EXPECT_EQ(E_FAIL, r->EndScene());
  EXPECT_EQ(E_FAIL, r->SetTextureFilter(true));
  EXPECT_EQ(E_FAIL, r->DrawText(0, 0, 0, "%d", 1));
  EXPECT_EQ(E_FAIL, r->SetFont("Arial", 12));
  EXPECT_EQ(nullptr, r->CreateTexture(8, 8, D3DPOOL_MANAGED));
  EXPECT_EQ(nullptr, r->LoadTexture("none.bmp", D3DPOOL_MANAGED));
  char name[] = "none.bmp";
  // The refusal has to come before the file is opened, as no BoxAnswerer waits here for the box
  // that a missing file can bring up.
  EXPECT_EQ(nullptr, r->LoadTextureFromBMP(name, D3DPOOL_MANAGED, nullptr));
  EXPECT_EQ(nullptr, r->LoadTextureFromTGA(name, D3DPOOL_MANAGED, nullptr));
  EXPECT_EQ(nullptr, r->LoadTextureFromJPG(name, D3DPOOL_MANAGED, nullptr));
  EXPECT_EQ(nullptr, r->CreateMapped(3));
  EXPECT_EQ(nullptr, r->LoadMesh("none.x", "."));
  // Zero is also what a successful draw returns, so a caller cannot tell the two apart by the
  // result.
  EXPECT_EQ(0, r->DrawPoint(0, 0, 0, 0));
  EXPECT_EQ(0, r->DrawLine(0, 0, 0, 1, 1, 1, 0));
  EXPECT_NE(nullptr, r->SetWorldRotation(1, 0.5f)) << "the matrices are the renderer's own";
}

TEST(Renderer, OneNeverSetUpRefusesEveryOperation) {
  ScopedTempDir dir;
  C3DRender r;
  ExpectRefusesEverything(&r);
}

// Takes the place of the system's factory and fails as Direct3DCreate9 does, by returning null.
// Signature and calling convention must match Direct3DFactory.
IDirect3D9* WINAPI NoDirect3D(UINT) { return nullptr; }

TEST(Renderer, WithoutDirect3DCreateShowsItsBoxAndTheRendererRefusesEverything) {
  ScopedTempDir dir;
  C3DRender::Direct3DFactory real = C3DRender::Direct3DCreator();
  C3DRender::Direct3DCreator() = &NoDirect3D;
  GameWindow window;
  // Must be running before the renderer is created, because the message box blocks this thread
  // until it is answered.
  BoxAnswerer answer(kErrorBoxTitle, IDOK);
  i3DRender* r = CreateReal3D(window.hwnd(), kW, kH, 32, true);
  const auto& boxes = answer.Wait();
  // Restored before the first ASSERT, which would leave the function on failure and pass the
  // failing factory on to later tests.
  C3DRender::Direct3DCreator() = real;
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("This pragrom must DirectX 8.1 or Later version.", boxes[0].text);
  // The buttons are a bit set indexed by their id, so this value means OK and no other button.
  EXPECT_EQ(1u << IDOK, boxes[0].buttons);
  // CreateReal3D returns an object even when set-up fails, so the caller still has to delete it.
  ExpectRefusesEverything(r);
  delete r;
}

TEST(Renderer, CreateSetsUpOnceOnly) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  // The second call must fail without replacing the device, as the next line checks.
  EXPECT_EQ(E_FAIL, m.renderer->Create(m.window.hwnd(), kW, kH, 32, true));
  EXPECT_EQ(d, m.device());
}

TEST(Renderer, TheTextureFilterGoesToSamplerZero) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  DWORD mip = 0;
  // Read before the filter is changed, as the value to compare with after each switch.
  d->GetSamplerState(0, D3DSAMP_MIPFILTER, &mip);
  // Linear goes first, so that the second pass proves false really resets the filters: 2 is
  // D3DTEXF_LINEAR and 0 is D3DTEXF_NONE.
  for (bool linear : {true, false}) {
    EXPECT_EQ(D3D_OK, m.renderer->SetTextureFilter(linear));
    DWORD v = 99;
    d->GetSamplerState(0, D3DSAMP_MINFILTER, &v);
    EXPECT_EQ(linear ? 2u : 0u, v);
    d->GetSamplerState(0, D3DSAMP_MAGFILTER, &v);
    EXPECT_EQ(linear ? 2u : 0u, v);
    d->GetSamplerState(0, D3DSAMP_MIPFILTER, &v);
    EXPECT_EQ(mip, v) << "the mip filter is not touched";
  }
}

}  // namespace
