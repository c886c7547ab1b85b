// The renderer on Wine's Direct3D 9 (Mesa's software GL), windowed on the
// Xvfb screen: set-up, states, the frame, light, matrices, points, lines,
// text, fonts and the frame counter, read back from the device, the window
// and the font; the failing device calls reached through hooks on single
// operations of the real objects.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render3d/win/renderer.h"
#include "tests/render3d/win/render3d_test_support.h"

using namespace zelk::test;  // NOLINT

namespace {

// Tests build a renderer on a window of this size, act through it or its device, then compare
// pixels, device state or recorded calls. The size enters many expected values: the 4/3 aspect of
// the projection, the centre pixel (160, 120), and row 60 for y 0.5, since (1 - 0.5) / 2 * 240 =
// 60. The hook functions below keep their state in globals, so one hook of a kind can be in use at
// a time.
constexpr int kW = 320, kH = 240;

// The destructor's body deletes the renderer before the window member is destroyed, so the device
// goes while its window still exists. device() reads through the renderer and gives null when the
// set-up failed, which is why tests assert on it before going further.
struct Made {
  GameWindow window;
  i3DRender* renderer = nullptr;
  Made(int bpp = 32) { renderer = CreateReal3D(window.hwnd(), kW, kH, bpp, true); }
  ~Made() { delete renderer; }
  IDirect3DDevice9* device() const { return renderer->GetDevice(); }
};

// Walks the sixteen floats from _11 on as one row-major run: element i is row i / 4, column i % 4,
// so element 14 is _43, the z translation. The reference to an array of 16 makes the compiler
// refuse a table of another length.
void ExpectMatrix(const float (&expected)[16], const D3DMATRIX& actual, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], (&actual._11)[i], 1e-5) << what << " element " << i;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Looks for an exact colour in the 3 x 3 block round (cx, cy), because rasterising may put a point
// or line one pixel off. At() does not check its arguments, so the centre must lie at least one
// pixel inside a back buffer that was really read.
bool AnyNear(const BackBuffer& back, int cx, int cy, uint32_t colour) {
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = cx - 1; x <= cx + 1; ++x)
      if (back.At(x, y) == colour) return true;
  return false;
}

// Rows holding any pixel other than `background`.
int InkRows(const BackBuffer& back, uint32_t background = 0) {
  int rows = 0;
  for (int y = 0; y < back.height; ++y)
    for (int x = 0; x < back.width; ++x)
      if (back.At(x, y) != background) {
        // Leaving the row at its first differing pixel counts each row once, so the result
        // measures the height of the text and not its area. An empty back buffer has height 0 and
        // gives 0.
        ++rows;
        break;
      }
  return rows;
}

DWORD RenderState(IDirect3DDevice9* d, D3DRENDERSTATETYPE state) {
  // Stays in the result if the device writes nothing, so that a failed read is not taken for a
  // state of 0.
  DWORD v = 0xDEADBEEF;
  d->GetRenderState(state, &v);
  return v;
}

IDirect3DBaseTexture9* StageTexture(IDirect3DDevice9* d) {
  // The address 1 marks "not written": a null result then means that the device itself reported an
  // empty stage.
  IDirect3DBaseTexture9* texture = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  d->GetTexture(0, &texture);
  // GetTexture adds a reference, given back here. The pointer returned therefore carries none and
  // serves for comparison.
  if (texture != nullptr && texture != reinterpret_cast<IDirect3DBaseTexture9*>(1)) texture->Release();
  return texture;
}

// ---- hooks on the real objects ------------------------------------------------

typedef HRESULT(WINAPI* SetRenderStateFn)(IDirect3DDevice9*, D3DRENDERSTATETYPE, DWORD);
// A vtable function gets no data beyond the operation's own arguments, so the real operation waits
// here. It must be filled from SlotHook::Original() after the hook is placed and before anything
// sets a render state, or the hook calls through a null or stale pointer.
SetRenderStateFn g_setRenderState;
// Sets the state, then answers the ambient one with a code of its own.
HRESULT WINAPI AmbientNotAvailable(IDirect3DDevice9* self, D3DRENDERSTATETYPE state, DWORD value) {
  // The real call comes first, so the device ends in the same state as without the hook and only
  // the answer differs. Other states pass their true result on, so D3DERR_NOTAVAILABLE points to
  // the ambient call.
  const HRESULT real = g_setRenderState(self, state, value);
  return state == D3DRS_AMBIENT ? D3DERR_NOTAVAILABLE : real;
}

typedef HRESULT(WINAPI* SetSamplerStateFn)(IDirect3DDevice9*, DWORD, D3DSAMPLERSTATETYPE, DWORD);
SetSamplerStateFn g_setSamplerState;
// Sets the state; the min and mag filters answer with codes of their own.
HRESULT WINAPI FiltersAnswerApart(IDirect3DDevice9* self, DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  const HRESULT real = g_setSamplerState(self, sampler, type, value);
  // Two different codes tell which call's result the renderer passes on: had it returned the min
  // filter's, the test would see D3DERR_WRONGTEXTUREFORMAT.
  if (type == D3DSAMP_MINFILTER) return D3DERR_WRONGTEXTUREFORMAT;
  if (type == D3DSAMP_MAGFILTER) return D3DERR_UNSUPPORTEDFACTORVALUE;
  return real;
}

// Neither presents nor passes the call on, so unlike the hooks above it needs no saved original.
HRESULT WINAPI PresentLost(IDirect3DDevice9*, const RECT*, const RECT*, HWND, const RGNDATA*) {
  return D3DERR_DEVICELOST;
}

typedef HRESULT(WINAPI* SpriteEndFn)(ID3DXSprite*);
SpriteEndFn g_spriteEnd;
HRESULT WINAPI EndNotAvailable(ID3DXSprite* self) {
  // The real End still runs, which keeps the sprite's Begin and End paired and draws what was
  // batched; only its result is replaced.
  g_spriteEnd(self);
  return D3DERR_NOTAVAILABLE;
}

// D3DX asks the device for its display mode when it makes a font: without
// one it makes none.
HRESULT WINAPI NoDisplayMode(IDirect3DDevice9*, UINT, D3DDISPLAYMODE*) { return D3DERR_INVALIDCALL; }

HRESULT WINAPI NoLight(IDirect3DDevice9*, DWORD, const D3DLIGHT9*) { return D3DERR_INVALIDCALL; }

// What one ID3DXFont::DrawTextA was given.
struct FontCall {
  // Held without a reference: it may be used only while the renderer still keeps that font, unless
  // the test adds a reference of its own.
  ID3DXFont* font;
  // A copy, because the caller's text buffer need not outlive the call.
  std::string text;
  INT count;
  // All four sides are -1 when the call came without a rectangle.
  RECT rect;
  DWORD format;
  D3DCOLOR colour;
};
// Shared by RecordDrawText and FontCalls. Each new FontCalls empties it, so two of them must not
// be alive together.
std::vector<FontCall> g_fontCalls;
typedef INT(WINAPI* FontDrawTextFn)(ID3DXFont*, ID3DXSprite*, LPCSTR, INT, RECT*, DWORD, D3DCOLOR);
FontDrawTextFn g_fontDrawText;
INT WINAPI RecordDrawText(ID3DXFont* self, ID3DXSprite* sprite, LPCSTR text, INT count, RECT* rect, DWORD format,
                          D3DCOLOR colour) {
  // A negative count means that the text ends at its terminator; otherwise exactly count bytes are
  // taken, with no terminator expected. "FPS=60" with count 6 is stored as those six bytes.
  g_fontCalls.push_back({self, count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count)), count,
                         rect != nullptr ? *rect : RECT{-1, -1, -1, -1}, format, colour});
  // Passing the call on keeps the pixels on the back buffer, so one test can check both the
  // arguments and the ink.
  return g_fontDrawText(self, sprite, text, count, rect, format, colour);
}

// Records what every D3DX font is asked to draw while it lives, and draws it.
class FontCalls {
 public:
  // The renderer's font is out of the tests' reach, so a font made here gives access to the common
  // vtable. Patching one entry there also catches the draws of the renderer's font and of fonts
  // made later.
  explicit FontCalls(IDirect3DDevice9* device) {
    D3DXFONT_DESCA desc = {};
    desc.Height = 12;
    D3DXCreateFontIndirectA(device, &desc, &font_);  // lends the table all fonts share
    hook_.reset(new SlotHook(font_, VtableEntry(&ID3DXFont::DrawTextA), reinterpret_cast<void*>(RecordDrawText)));
    // Must be stored before any font draws, since RecordDrawText calls through it without a check.
    g_fontDrawText = hook_->Original<FontDrawTextFn>();
    g_fontCalls.clear();
  }
  // The entry is put back while the font that lent the table is still alive; left to the members'
  // own destruction, the hook would go only after the Release. Tests declare this object after
  // Made, so it is also gone before the renderer and its device.
  ~FontCalls() {
    hook_.reset();
    font_->Release();
  }
  FontCalls(const FontCalls&) = delete;
  FontCalls& operator=(const FontCalls&) = delete;
  // References to single elements last until the next recorded draw, which may make the vector
  // reallocate. The tests take them after the last frame has ended.
  const std::vector<FontCall>& calls() const { return g_fontCalls; }

 private:
  ID3DXFont* font_ = nullptr;
  std::unique_ptr<SlotHook> hook_;
};

TEST(Renderer, CreateGivesTheWindowACaptionItsClientSizeAndTheMiddleOfTheScreen) {
  ScopedTempDir dir;
  Made m;
  ASSERT_NE(nullptr, m.device());
  const LONG style = GetWindowLongA(m.window.hwnd(), GWL_STYLE);
  EXPECT_EQ(0, style & WS_POPUP);
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
  // non-zero test would pass with a border alone. The styles below are single bits.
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
  EXPECT_EQ(352, outer.left);
  EXPECT_EQ(264, outer.top);
}

// Reads everything back from the device, not from the renderer, right after the set-up and before
// a frame could change it.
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
    // Set anew for each state, because several expected values are the same number: D3DCULL_NONE,
    // TRUE and D3DZB_TRUE are all 1. A read that wrote nothing could otherwise pass on the value
    // left by the state before.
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
  // Room for four vertices: 96 / 24, with the stride of 24 bytes checked on stream 0 below.
  EXPECT_EQ(96u, desc.Size);
  EXPECT_EQ(0x142u, desc.FVF);
  EXPECT_EQ(0u, desc.Usage);
  EXPECT_EQ(D3DPOOL_DEFAULT, desc.Pool);
  IDirect3DVertexBuffer9* stream = nullptr;
  // Starts at a value other than the expected 0, so that the check proves the device wrote it.
  UINT offset = 9, stride = 0;
  d->GetStreamSource(0, &stream, &offset, &stride);
  EXPECT_EQ(own, stream);
  EXPECT_EQ(0u, offset);
  EXPECT_EQ(24u, stride);
  // GetStreamSource adds a reference to the buffer, which has to be given back, or the buffer
  // would outlive the renderer's own release. GetVertexBuffer's pointer is used without one.
  if (stream) stream->Release();
  DWORD fvf = 0;
  d->GetFVF(&fvf);
  EXPECT_EQ(0x142u, fvf);

  // The presentation parameters are read from the implicit swap chain, which keeps those the
  // device was made with. The chain comes with a reference, released as soon as they are copied.
  IDirect3DSwapChain9* chain = nullptr;
  ASSERT_EQ(D3D_OK, d->GetSwapChain(0, &chain));
  D3DPRESENT_PARAMETERS p;
  chain->GetPresentParameters(&p);
  chain->Release();
  EXPECT_EQ(static_cast<UINT>(kW), p.BackBufferWidth);
  EXPECT_EQ(static_cast<UINT>(kH), p.BackBufferHeight);
  EXPECT_EQ(1u, p.BackBufferCount);
  EXPECT_EQ(D3DMULTISAMPLE_NONE, p.MultiSampleType);
  EXPECT_EQ(D3DSWAPEFFECT_DISCARD, p.SwapEffect);
  EXPECT_TRUE(p.Windowed);
  EXPECT_TRUE(p.EnableAutoDepthStencil);
  EXPECT_EQ(D3DFMT_D16, p.AutoDepthStencilFormat);
  // ReadBackBuffer depends on this flag: without it the back buffer cannot be locked and every
  // pixel test would get an empty result.
  EXPECT_EQ(static_cast<DWORD>(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER), p.Flags);
}

TEST(Renderer, CreateLogsTheVertexProcessingAndTheTextureMemory) {
  ScopedTempDir dir;
  // Stands between the folder and the renderer on purpose: the log file is created in the
  // temporary folder, and the log is open before the set-up writes to it.
  TestLog log;
  Made m;
  ASSERT_NE(nullptr, m.device());
  // 可用纹理贴图内存：%f of the byte count in megabytes.
  char memory[64];
  // Bytes divided by 1024 * 1024, in the six decimals of %f: 268435456 bytes give "256.000000".
  snprintf(memory, sizeof memory, "%f", m.device()->GetAvailableTextureMem() / 1048576.0);
  const std::string text = log.Close();
  const std::string hardware = DebugLine("Initialize Hardware vertexprocessing. .............. OK!");
  const std::string texture = "\xbf\xc9\xd3\xc3\xce\xc6\xc0\xed\xcc\xf9\xcd\xbc\xc4\xda\xb4\xe6\xa3\xba" +
                              std::string(memory) + "<br>";
  // The two lines are searched as one string, so they must follow each other with nothing logged
  // between them.
  EXPECT_NE(std::string::npos, text.find(hardware + texture)) << text;
  EXPECT_EQ(std::string::npos, text.find("Mixed")) << "no fall-back once the hardware mode is made";
}

TEST(Renderer, BeginSceneClearsStartsTheSceneAndSetsTheLightAndAmbientAgain) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  // What the game changed through the device since the set-up.
  D3DLIGHT9 lamp = {};
  // Differs from the renderer's light in type, diffuse colour, range and attenuation, so each of
  // those checks below fails if BeginScene leaves light 0 as it was.
  lamp.Type = D3DLIGHT_POINT;
  lamp.Diffuse = {0.5f, 0.0f, 0.0f, 1.0f};
  lamp.Range = 3.0f;
  lamp.Attenuation0 = 1.0f;
  d->SetLight(0, &lamp);
  d->LightEnable(0, FALSE);
  d->SetRenderState(D3DRS_AMBIENT, 0xFF102030);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  // Only the low eight bits of each channel count: 256 gives 0x00, 128 gives 0x80 and -1 gives
  // 0xFF, hence the 0x0080FF looked for below.
  m.renderer->SetBackgroundColor(256, 128, -1);  // 0xFF0080FF
  m.renderer->BeginScene();
  BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  // Samples 35 rows of 64 pixels, 2240 in all, instead of all 76800; the first mismatch ends the
  // test.
  for (int y = 0; y < kH; y += 7)
    for (int x = 0; x < kW; x += 5) ASSERT_EQ(0x0080FFu, back.At(x, y)) << x << "," << y;
  // Direct3D 9 refuses a BeginScene inside an open scene, so this refusal shows that the
  // renderer's own call opened one.
  EXPECT_EQ(D3DERR_INVALIDCALL, d->BeginScene()) << "the device is in the frame's scene";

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
  EXPECT_NEAR(third, light.Direction.x, 1e-6);
  EXPECT_NEAR(third, light.Direction.y, 1e-6);
  EXPECT_NEAR(third, light.Direction.z, 1e-6);
  EXPECT_EQ(1000.0f, light.Range);
  EXPECT_EQ(0.0f, light.Attenuation0);
  BOOL on = FALSE;
  d->GetLightEnable(0, &on);
  EXPECT_TRUE(on);
  EXPECT_EQ(0xFFFFFFFFu, RenderState(d, D3DRS_AMBIENT));
  EXPECT_EQ(static_cast<DWORD>(D3DCULL_CCW), RenderState(d, D3DRS_CULLMODE)) << "set once, at the set-up";
  m.renderer->EndScene();
}

TEST(Renderer, BeginSceneClearsTheDepthBufferToTheFarPlane) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->ShowFPS(false);
  // Lit vertices would take their colour from the light and the material; unlit, the line keeps
  // the exact colour that is compared below.
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  // A near line leaves its depth behind; the next frame's farther line shows
  // only when the clear took that depth away.
  m.renderer->BeginScene();
  m.renderer->DrawLine(-1.0f, 0.0f, 0.3f, 1.0f, 0.0f, 0.3f, 0xFFFF0000);
  m.renderer->EndScene();
  m.renderer->BeginScene();
  // Under the depth test 0.9 lies behind the 0.3 left by the first line, so without a cleared
  // depth buffer these pixels would be rejected and no green would appear.
  m.renderer->DrawLine(-1.0f, 0.0f, 0.9f, 1.0f, 0.0f, 0.9f, 0xFF00FF00);
  // Read before EndScene: the swap chain discards its back buffer on Present, so its contents
  // can't be relied on afterwards. The other pixel tests keep the same order.
  const BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  int green = 0;
  for (int x = 0; x < kW; ++x)
    for (int y = kH / 2 - 1; y <= kH / 2 + 1; ++y) green += back.At(x, y) == 0x00FF00;
  // Two of the 320 columns may be missing, since Direct3D's line rule can leave out an end pixel.
  EXPECT_GE(green, kW - 2);
  m.renderer->EndScene();
}

// A triangle over the middle of the screen with one normal for its three
// corners, drawn lit in the identity transforms of the set-up.
void DrawLitTriangle(IDirect3DDevice9* d, float nx, float ny, float nz) {
  // Each corner is a position followed by the normal, six floats or 24 bytes, as the FVF below
  // declares. The triangle covers the clip-space origin, which is the centre pixel the caller
  // reads.
  const float v[3][6] = {{-1, -1, 0.5f, nx, ny, nz}, {0, 1, 0.5f, nx, ny, nz}, {1, -1, 0.5f, nx, ny, nz}};
  d->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
  // DrawPrimitiveUP leaves stream 0 without a buffer, and the FVF has changed too. The caller has
  // the frame counter off and draws nothing more in that frame.
  d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof v[0]);
}

TEST(Renderer, EveryDrawIsLitByOneWhiteDirectionalLightAndAWhiteAmbient) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->ShowFPS(false);
  m.renderer->SetBackgroundColor(0, 0, 255);
  // The light shines along (1, 1, 1) / sqrt(3): a face lit from the front gets
  // its diffuse times the cosine of the angle; the white ambient adds the
  // material's ambient colour everywhere.
  const float r3 = 0.57735027f;
  struct Case {
    const char* what;
    float nx, ny, nz;
    D3DCOLORVALUE ambient;
    uint32_t expected;
  };
  // Direct3D lights by the cosine between the normal and the reversed light direction. For (0, 0,
  // -1) it is 0.57735, and 255 * 0.57735 = 147 = 0x93; for a normal against the light it is 1, so
  // 255; turned away it is negative and counts as 0. The ambient then gives 0.5 * 255 = 0x80, 0.25
  // * 255 = 0x40 and 0.75 * 255 = 0xBF.
  const Case cases[] = {
      {"facing the viewer: 255 / sqrt(3)", 0, 0, -1, {0, 0, 0, 0}, 0x939393},
      {"facing the light", -r3, -r3, -r3, {0, 0, 0, 0}, 0xFFFFFF},
      {"turned away: the ambient alone", r3, r3, r3, {0.5f, 0.25f, 0.75f, 0}, 0x8040BF},
  };
  for (const Case& c : cases) {
    D3DMATERIAL9 material = {};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = c.ambient;
    d->SetMaterial(&material);
    m.renderer->BeginScene();
    DrawLitTriangle(d, c.nx, c.ny, c.nz);
    const uint32_t got = ReadBackBuffer(d).At(kW / 2, kH / 2);
    // Compares channel by channel, since a difference of one in a low channel could carry into the
    // next if the packed colours were subtracted. One step either way allows for rounding, as in
    // 127.5.
    for (int shift : {0, 8, 16}) {
      const int e = (c.expected >> shift) & 0xFF, a = (got >> shift) & 0xFF;
      EXPECT_LE(abs(e - a), 1) << c.what << ": " << std::hex << got;
    }
    m.renderer->EndScene();
  }
}

TEST(Renderer, EndSceneEndsTheDevicesSceneAndPresentsTheFrameToTheWindow) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->ShowFPS(false);
  // Lets the messages from showing the window run out first, so that a late paint does not disturb
  // the pixels compared below.
  PumpMessages();
  m.renderer->SetBackgroundColor(0x20, 0x80, 0xC0);
  m.renderer->BeginScene();
  ASSERT_NE(0x2080C0u, WindowPixel(m.window.hwnd(), 10, 10)) << "not in the window before it is presented";
  m.renderer->EndScene();
  EXPECT_EQ(D3DERR_INVALIDCALL, d->EndScene()) << "the scene was ended";
  PumpMessages();
  EXPECT_EQ(0x2080C0u, WindowPixel(m.window.hwnd(), 10, 10));
  EXPECT_EQ(0x2080C0u, WindowPixel(m.window.hwnd(), kW - 10, kH - 10));
}

// The blocks form one frame and must stay in this order: the first opens the scene, the second
// draws text in it, the third ends it. Each block's end takes its hook away before the next is
// placed.
TEST(Renderer, FrameOperationsGiveTheResultOfTheirLastPlatformCall) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  {
    SlotHook hook(d, VtableEntry(&IDirect3DDevice9::SetRenderState), reinterpret_cast<void*>(AmbientNotAvailable));
    g_setRenderState = hook.Original<SetRenderStateFn>();
    EXPECT_EQ(D3DERR_NOTAVAILABLE, m.renderer->BeginScene()) << "the ambient state's";
  }
  {
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateSprite(d, &sprite));  // lends the table all sprites share
    SlotHook hook(sprite, VtableEntry(&ID3DXSprite::End), reinterpret_cast<void*>(EndNotAvailable));
    g_spriteEnd = hook.Original<SpriteEndFn>();
    EXPECT_EQ(D3DERR_NOTAVAILABLE, m.renderer->DrawText(5, 5, 0xFFFFFFFF, "%d", 1)) << "the end of the text's";
    // The hook is still in place here and is taken off only at the block's end. That works because
    // it keeps the address of the table entry, which does not go away with the sprite.
    sprite->Release();
  }
  {
    SlotHook hook(d, VtableEntry(&IDirect3DDevice9::Present), reinterpret_cast<void*>(PresentLost));
    // With the counter on, EndScene would draw its line of text as well.
    m.renderer->ShowFPS(false);
    EXPECT_EQ(D3DERR_DEVICELOST, m.renderer->EndScene()) << "the Present's";
  }
  {
    SlotHook hook(d, VtableEntry(&IDirect3DDevice9::SetSamplerState), reinterpret_cast<void*>(FiltersAnswerApart));
    g_setSamplerState = hook.Original<SetSamplerStateFn>();
    EXPECT_EQ(D3DERR_UNSUPPORTEDFACTORVALUE, m.renderer->SetTextureFilter(true)) << "the mag filter's, set last";
  }
}

TEST(Renderer, MatricesReachTheDeviceAtTheNextEndScene) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  const float a = 0.3f, b = 0.7f;
  D3DXMATRIX* world = m.renderer->SetWorldRotation(0, a);
  // The same pointer comes back each time: the renderer keeps one world matrix, and a new rotation
  // replaces the old one instead of being multiplied onto it. The expected result below thus holds
  // no trace of the angle a.
  EXPECT_EQ(world, m.renderer->SetWorldRotation(1, b));
  EXPECT_EQ(world, m.renderer->SetWorldRotation(3, 1.0f)) << "axis 3 changes nothing";
  const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0);
  m.renderer->LookAt(&eye, &at);
  m.renderer->SetPerspective(100.0f);

  m.renderer->BeginScene();
  D3DMATRIX inFrame;
  d->GetTransform(D3DTS_VIEW, &inFrame);
  // The setters have already run, yet the device still has the identity, which shows that it is
  // EndScene that hands the matrices over. A frame is therefore drawn with those of the frame
  // before.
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
  const float projection[16] = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -q, 0};
  d->GetTransform(D3DTS_PROJECTION, &got);
  ExpectMatrix(projection, got, "projection");
}

TEST(Renderer, PointsAndLinesAreDrawnThroughTheOwnBuffer) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->SetBackgroundColor(0, 0, 255);
  // Unlit, so that the vertex colour shows; the transforms are the identity.
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  m.renderer->BeginScene();
  EXPECT_EQ(0, m.renderer->DrawPoint(0.0f, 0.0f, 0.5f, 0xFFFF0000));
  EXPECT_EQ(0, m.renderer->DrawLine(-1.0f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0xFF00FF00));
  BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  EXPECT_TRUE(AnyNear(back, kW / 2, kH / 2, 0xFF0000)) << "the point at the centre";
  // y 0.5 is a quarter of the height from the top.
  int green = 0;
  for (int x = 0; x < kW; ++x)
    for (int y = kH / 4 - 1; y <= kH / 4 + 1; ++y) green += back.At(x, y) == 0x00FF00;
  EXPECT_GE(green, kW - 2) << "the line across";
  EXPECT_EQ(0x0000FFu, back.At(10, 200));
  // Starts as a non-null marker, so null can only have been written by the device. A null texture
  // brings no reference to release.
  IDirect3DBaseTexture9* texture = reinterpret_cast<IDirect3DBaseTexture9*>(1);
  d->GetTexture(0, &texture);
  EXPECT_EQ(nullptr, texture) << "stage 0 is left without a texture";
  m.renderer->EndScene();
}

// Captures the frame-counter line instead of drawing it.
class CountingRenderer : public C3DRender {
 public:
  // EndScene draws its counter through this virtual operation, so overriding it catches the
  // finished line without reading pixels. The position and the colour, in decimal, are put in
  // front of the text to be compared in one go.
  HRESULT DrawText(int x, int y, D3DCOLOR colour, const char* format, ...) override {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    lines.push_back(std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(colour) + " " + text);
    return D3D_OK;
  }
  std::vector<std::string> lines;
};

TEST(Renderer, TheFirstEndSceneShowsOneFrameAndNoTicksAndTheColourDepth) {
  GameWindow window;
  CountingRenderer r;
  // Create is called directly because the renderer is the derived class, which CreateReal3D would
  // not make. The 24 reappears in the counter as the colour depth asked for.
  ASSERT_EQ(0, r.Create(window.hwnd(), kW, kH, 24, true));
  r.BeginScene();
  r.EndScene();
  ASSERT_EQ(1u, r.lines.size());
  // The frame being ended is already counted, hence 1, while no ticks have been summed up yet.
  EXPECT_EQ("5,5 " + std::to_string(0xFF00FF00u) + " Ticks=0/sec  FPS=1/sec  ColorDepth=24bit", r.lines[0]);
  r.ShowFPS(false);
  r.BeginScene();
  r.EndScene();
  EXPECT_EQ(1u, r.lines.size()) << "no line with the counter off";
}

TEST(Renderer, TextIsDrawnFromItsTopLeftCorner) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->ShowFPS(false);
  m.renderer->BeginScene();
  m.renderer->DrawText(100, 150, 0xFF00FF00, "%s=%d", "FPS", 60);
  BackBuffer back = ReadBackBuffer(d);
  ASSERT_EQ(kW, back.width);
  // left and top start past the far edges, so the first green pixel replaces them. If nothing is
  // drawn they stay at 320 and 240 and fail the limits below.
  int inside = 0, outside = 0, left = kW, top = kH;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Blended green on the black clear colour: no red or blue anywhere.
      EXPECT_EQ(0u, back.At(x, y) & 0xFF00FF) << x << "," << y;
      const bool green = back.At(x, y) != 0;
      if (green) left = std::min(left, x), top = std::min(top, y);
      // The sprite's filtering may spread a glyph's edge by a pixel.
      if (x >= 99 && x < 200 && y >= 149 && y < 170)
        inside += green;
      else if (green)
        ++outside, ADD_FAILURE() << "text at " << x << "," << y;
    }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(0, outside) << "nothing above or left of (100, 150) but the edge";
  // The glyphs start at the corner, give or take their bearing and leading.
  EXPECT_LE(left, 102);
  EXPECT_LE(top, 154);
  m.renderer->EndScene();
}

TEST(Renderer, DrawTextHandsTheFontTheFormattedTextCutAt511BytesFromItsCorner) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  FontCalls fonts(d);
  std::string pattern;
  // Two copies give 10000 characters, far beyond the cut. The running alphabet makes a lost or
  // shifted byte visible, which a single repeated letter would not.
  for (int i = 0; i < 5000; ++i) pattern += static_cast<char>('a' + i % 26);
  m.renderer->BeginScene();
  m.renderer->DrawText(100, 150, 0xFF00FF00, "%s=%d", "FPS", 60);
  m.renderer->DrawText(7, 9, 0x80FFFFFF, "%s%s", pattern.c_str(), pattern.c_str());
  m.renderer->EndScene();
  // Then the frame counter at (5, 5), through the same operation.
  ASSERT_EQ(3u, fonts.calls().size());
  const FontCall& shortText = fonts.calls()[0];
  EXPECT_EQ("FPS=60", shortText.text);
  EXPECT_EQ(6, shortText.count) << "its length in bytes";
  EXPECT_EQ(100, shortText.rect.left);
  EXPECT_EQ(150, shortText.rect.top);
  EXPECT_EQ(0u, shortText.format) << "left, top, clipped to the rectangle";
  EXPECT_EQ(0xFF00FF00u, shortText.colour);
  const FontCall& longText = fonts.calls()[1];
  EXPECT_EQ(511, longText.count);
  EXPECT_EQ(pattern.substr(0, 511), longText.text);
  EXPECT_EQ(7, longText.rect.left);
  EXPECT_EQ(9, longText.rect.top);
  EXPECT_EQ(0x80FFFFFFu, longText.colour);
  const FontCall& counter = fonts.calls()[2];
  EXPECT_EQ(0, counter.text.find("Ticks=")) << counter.text;
  EXPECT_EQ(5, counter.rect.left);
  EXPECT_EQ(5, counter.rect.top);
  EXPECT_EQ(0xFF00FF00u, counter.colour);
}

TEST(Renderer, CreateMakesAFontOfHeight12InTheSongTiFaceWithEveryOtherFieldZero) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  FontCalls fonts(d);
  m.renderer->ShowFPS(false);
  m.renderer->BeginScene();
  m.renderer->DrawText(0, 0, 0xFFFFFFFF, "%s", "x");
  m.renderer->EndScene();
  ASSERT_EQ(1u, fonts.calls().size());
  D3DXFONT_DESCA desc;
  // The description comes from the font the renderer really drew with, reached through the
  // recorded call. The renderer still holds that font, so the pointer is valid.
  ASSERT_EQ(D3D_OK, fonts.calls()[0].font->GetDescA(&desc));
  EXPECT_EQ(12, desc.Height);
  EXPECT_EQ("\xcb\xce\xcc\xe5", std::string(desc.FaceName)) << "宋体";
  EXPECT_EQ(0u, desc.Width);
  EXPECT_EQ(0u, desc.Weight);
  EXPECT_EQ(0u, desc.MipLevels);
  EXPECT_FALSE(desc.Italic);
  EXPECT_EQ(0, desc.CharSet);
  EXPECT_EQ(0, desc.OutputPrecision);
  EXPECT_EQ(0, desc.Quality);
  EXPECT_EQ(0, desc.PitchAndFamily);
}

TEST(Renderer, SetFontReplacesTheFontWithOneOfTheHeightAndAtMost31BytesOfTheFace) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  FontCalls fonts(d);
  m.renderer->ShowFPS(false);
  m.renderer->BeginScene();
  m.renderer->DrawText(10, 10, 0xFFFFFFFF, "%s", "W");
  const int small = InkRows(ReadBackBuffer(d));
  m.renderer->EndScene();
  ASSERT_EQ(1u, fonts.calls().size());
  ID3DXFont* old = fonts.calls()[0].font;
  // Keeps the old font alive through SetFont, so that the Release below is made on a valid object.
  // Its result of 0 shows that this was the last reference and the renderer had dropped its own.
  old->AddRef();

  std::string face;
  for (int i = 0; i < 20; ++i) face += "\xcb\xce\xcc\xe5";  // 宋体 twenty times: 80 bytes
  m.renderer->SetFont(face.c_str(), 20);
  EXPECT_EQ(0u, old->Release()) << "the old font was let go";
  m.renderer->BeginScene();
  m.renderer->DrawText(10, 10, 0xFFFFFFFF, "%s", "W");
  const int large = InkRows(ReadBackBuffer(d));
  m.renderer->EndScene();
  ASSERT_EQ(2u, fonts.calls().size());
  D3DXFONT_DESCA desc;
  ASSERT_EQ(D3D_OK, fonts.calls()[1].font->GetDescA(&desc));
  EXPECT_EQ(20, desc.Height);
  const std::string kept = desc.FaceName;
  // The description has 32 bytes for the face, one of them the terminator. The characters here
  // take two bytes each, so a cut at 31 falls inside the sixteenth; dropping that half leaves 15 *
  // 2 = 30.
  EXPECT_LE(kept.size(), 31u);
  EXPECT_GE(kept.size(), 30u) << "no more than a cut character is dropped";
  EXPECT_EQ(face.substr(0, kept.size()), kept);
  EXPECT_GT(small, 0);
  EXPECT_GT(large, small + 2) << "the text is drawn in the new height";
}

TEST(Renderer, AFontThatCannotBeMadeLeavesTheRendererWithoutOneUntilOneIs) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->ShowFPS(false);
  HRESULT refused = D3D_OK, result = D3D_OK;
  {
    SlotHook hook(d, VtableEntry(&IDirect3DDevice9::GetDisplayMode), reinterpret_cast<void*>(NoDisplayMode));
    // What D3DX itself answers then.
    D3DXFONT_DESCA desc = {};
    desc.Height = 16;
    ID3DXFont* none = nullptr;
    // The expected code is learned from D3DX under the same hook instead of being fixed in the
    // test, so whatever it answers must also come out of SetFont.
    refused = D3DXCreateFontIndirectA(d, &desc, &none);
    result = m.renderer->SetFont("Tahoma", 16);
  }
  ASSERT_TRUE(FAILED(refused));
  EXPECT_EQ(refused, result) << "the font creation's result";
  // Has to come after the hook's block: FontCalls makes a font itself, which needs the display
  // mode to work again.
  FontCalls fonts(d);
  m.renderer->BeginScene();
  m.renderer->DrawText(10, 10, 0xFFFFFFFF, "%s", "WWW");
  EXPECT_EQ(0, InkRows(ReadBackBuffer(d))) << "nothing is drawn";
  m.renderer->EndScene();
  // The font operation was not even called, so the empty picture is not the work of a font that
  // drew nothing.
  EXPECT_TRUE(fonts.calls().empty());

  EXPECT_EQ(D3D_OK, m.renderer->SetFont("Tahoma", 16));
  m.renderer->BeginScene();
  m.renderer->DrawText(10, 10, 0xFFFFFFFF, "%s", "WWW");
  EXPECT_GT(InkRows(ReadBackBuffer(d)), 0);
  m.renderer->EndScene();
  EXPECT_EQ(1u, fonts.calls().size());
}

TEST(Renderer, ObjectsLeftOverAreDeletedOnceAndBeforeTheDevice) {
  // A texture without content that reports its own deletion: it counts it and asks the renderer
  // whether the device is still there at that moment. Hence the renderer must still answer
  // GetDevice while it deletes its objects.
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
  // The same object is added twice with a null between: the null must do no harm and the repeated
  // entry must not lead to a second delete.
  r->AddTexture(probe);
  r->AddTexture(nullptr);
  r->AddTexture(probe);
  // Real objects are left to the renderer as well, so its clean-up also runs over things that hold
  // device resources.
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
  EXPECT_EQ(nullptr, r->LoadTextureFromBMP(name, D3DPOOL_MANAGED, nullptr));
  EXPECT_EQ(nullptr, r->LoadTextureFromTGA(name, D3DPOOL_MANAGED, nullptr));
  EXPECT_EQ(nullptr, r->LoadTextureFromJPG(name, D3DPOOL_MANAGED, nullptr));
  EXPECT_EQ(nullptr, r->CreateMapped(3));
  EXPECT_EQ(nullptr, r->LoadMesh("none.x", "."));
  // DrawPoint and DrawLine answer 0 after a successful draw too, so here the point is that they
  // return at all without a device or a vertex buffer.
  EXPECT_EQ(0, r->DrawPoint(0, 0, 0, 0));
  EXPECT_EQ(0, r->DrawLine(0, 0, 0, 1, 1, 1, 0));
  EXPECT_NE(nullptr, r->SetWorldRotation(1, 0.5f)) << "the matrices are the renderer's own";
}

TEST(Renderer, OneNeverSetUpRefusesEveryOperation) {
  ScopedTempDir dir;
  C3DRender r;
  ExpectRefusesEverything(&r);
}

// Answers as Direct3DCreate9 does when it cannot make its object: with null.
IDirect3D9* WINAPI NoDirect3D(UINT) { return nullptr; }

TEST(Renderer, WithoutDirect3DCreateShowsItsBoxAndTheRendererRefusesEverything) {
  ScopedTempDir dir;
  C3DRender::Direct3DFactory real = C3DRender::Direct3DCreator();
  // Direct3DCreator() gives a reference, so this assignment swaps the factory for renderers made
  // from now on.
  C3DRender::Direct3DCreator() = &NoDirect3D;
  GameWindow window;
  // Must be waiting before the creation starts, because a message box blocks the calling thread
  // until it is answered.
  BoxAnswerer answer(kErrorBoxTitle, IDOK);
  i3DRender* r = CreateReal3D(window.hwnd(), kW, kH, 32, true);
  const auto& boxes = answer.Wait();
  // Restored before the first assertion: a failing ASSERT leaves the test at once and would hand
  // the null factory on to later tests.
  C3DRender::Direct3DCreator() = real;
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("This pragrom must DirectX 8.1 or Later version.", boxes[0].text);
  EXPECT_EQ(1u << IDOK, boxes[0].buttons);
  ExpectRefusesEverything(r);
  delete r;
}

TEST(Renderer, ASetUpThatCannotMakeItsVertexBufferOrItsFontReportsItAndFails) {
  ScopedTempDir dir;
  Made first;  // its device lends the table every device shares
  ASSERT_NE(nullptr, first.device());
  struct Case {
    int entry;
    void* hook;
    const char* text;
  };
  const Case cases[] = {
      {VtableEntry(&IDirect3DDevice9::CreateVertexBuffer), reinterpret_cast<void*>(NoVertexBuffer),
       "Create VextexBuffer Error!"},
      {VtableEntry(&IDirect3DDevice9::GetDisplayMode), reinterpret_cast<void*>(NoDisplayMode), "Create D3DX Font!"},
  };
  // Each case gets a new window and a new renderer, since a Create that fails part of the way must
  // be judged from a fresh start. The first renderer stays alive throughout and keeps its own
  // device.
  for (const Case& c : cases) {
    GameWindow window;
    C3DRender r;
    HRESULT result = D3D_OK;
    const std::vector<BoxSeen> boxes = FatalBoxesWithSlot(first.device(), c.entry, c.hook,
                                                          [&] { result = r.Create(window.hwnd(), kW, kH, 32, true); });
    EXPECT_EQ(E_FAIL, result) << c.text;
    ASSERT_EQ(1u, boxes.size()) << c.text;
    EXPECT_EQ(FatalBox(c.text), boxes[0].text);
    // A renderer left with a device would show the loaders' boxes below.
    ASSERT_EQ(nullptr, r.GetDevice()) << c.text;
    // The hook is gone by now, so these refusals come from the renderer's own state and not from
    // the device call that failed.
    ExpectRefusesEverything(&r);
  }
}

TEST(Renderer, ALightThatCannotBeSetIsReportedAndTheFrameGoesOn) {
  ScopedTempDir dir;
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  // Light and ambient are put out of their set-up state first; otherwise the checks below would
  // pass even if BeginScene stopped after the refused light.
  d->LightEnable(0, FALSE);
  d->SetRenderState(D3DRS_AMBIENT, 0xFF102030);
  // Starts as a failure, so the D3D_OK expected below must come from BeginScene.
  HRESULT result = E_FAIL;
  const std::vector<BoxSeen> boxes =
      FatalBoxesWithSlot(d, VtableEntry(&IDirect3DDevice9::SetLight), reinterpret_cast<void*>(NoLight),
                         [&] { result = m.renderer->BeginScene(); });
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(FatalBox("Set Light Error!"), boxes[0].text);
  EXPECT_EQ(D3D_OK, result) << "the ambient state's";
  BOOL on = FALSE;
  d->GetLightEnable(0, &on);
  EXPECT_TRUE(on) << "light 0 is enabled all the same";
  EXPECT_EQ(0xFFFFFFFFu, RenderState(d, D3DRS_AMBIENT));
  EXPECT_EQ(D3DERR_INVALIDCALL, d->BeginScene()) << "the frame's scene is open";
  m.renderer->EndScene();
}

TEST(Renderer, AnOwnBufferThatCannotBeLockedIsReportedAndNothingIsWrittenOrDrawn) {
  ScopedTempDir dir;
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  m.renderer->ShowFPS(false);
  m.renderer->SetBackgroundColor(0, 0, 255);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Something to bind to stage 0, so that finding the stage empty later means the draw emptied it.
  iTexture* texture = m.renderer->CreateTexture(2, 2, D3DPOOL_MANAGED);
  ASSERT_NE(nullptr, texture);
  struct Case {
    const char* what;
    std::function<int(i3DRender*)> draw;
    int x, y;  // a pixel the draw covers
  };
  const Case cases[] = {
      {"point", [](i3DRender* r) { return r->DrawPoint(0.0f, 0.0f, 0.5f, 0xFFFF0000); }, kW / 2, kH / 2},
      {"line", [](i3DRender* r) { return r->DrawLine(-1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 0xFFFF0000); }, kW / 4,
       kH / 2},
  };
  for (const Case& c : cases) {
    // Drawn once first, so that the own buffer holds what the draw shows.
    m.renderer->BeginScene();
    c.draw(m.renderer);
    ASSERT_TRUE(AnyNear(ReadBackBuffer(d), c.x, c.y, 0xFF0000)) << c.what;
    m.renderer->EndScene();

    m.renderer->BeginScene();
    d->SetTexture(0, texture->GetTexture());
    // As long as the own buffer, 96 bytes, and refilled for each case. LockRefused hands out this
    // memory, so a vertex written after the refusal would change the 0xAB pattern.
    g_lockScratch.assign(96, 0xAB);
    int result = -1;
    // The entry is patched in the table of the renderer's own buffer, and the hook ends with this
    // statement, so the pixel check below runs with the real Lock.
    const std::vector<BoxSeen> boxes =
        FatalBoxesWithSlot(m.renderer->GetVertexBuffer(), VtableEntry(&IDirect3DVertexBuffer9::Lock),
                           reinterpret_cast<void*>(LockRefused), [&] { result = c.draw(m.renderer); });
    EXPECT_EQ(0, result) << c.what;
    ASSERT_EQ(1u, boxes.size()) << c.what;
    EXPECT_EQ(FatalBox("can't lock vertex!"), boxes[0].text);
    EXPECT_EQ(std::vector<uint8_t>(96, 0xAB), g_lockScratch) << c.what << ": nothing written";
    const BackBuffer back = ReadBackBuffer(d);
    EXPECT_FALSE(AnyNear(back, c.x, c.y, 0xFF0000)) << c.what << ": nothing drawn";
    // Stricter than the check above: the pixel has the background's exact colour, so nothing was
    // drawn there in another colour either.
    EXPECT_EQ(0x0000FFu, back.At(c.x, c.y)) << c.what;
    EXPECT_EQ(nullptr, StageTexture(d)) << c.what << ": stage 0 was emptied before the lock";
    m.renderer->EndScene();
  }
}

TEST(Renderer, CreateSetsUpOnceOnly) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  // The arguments are those of the successful set-up, so the refusal comes from the renderer being
  // set up already. The unchanged device pointer shows that the refused call did not disturb it.
  EXPECT_EQ(E_FAIL, m.renderer->Create(m.window.hwnd(), kW, kH, 32, true));
  EXPECT_EQ(d, m.device());
}

TEST(Renderer, TheTextureFilterGoesToSamplerZero) {
  Made m;
  IDirect3DDevice9* d = m.device();
  ASSERT_NE(nullptr, d);
  DWORD mip = 0;
  // Read before any change, as the value that must survive both settings.
  d->GetSamplerState(0, D3DSAMP_MIPFILTER, &mip);
  // Linear comes first, so that turning it off is a real change of the device's value from 2
  // (D3DTEXF_LINEAR) to 0 (D3DTEXF_NONE).
  for (bool linear : {true, false}) {
    m.renderer->SetTextureFilter(linear);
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
