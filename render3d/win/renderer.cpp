/*
 * Sets up Direct3D 9 for a window, runs its frames and makes the objects drawn in them. Create
 * builds the device, its first states, a small vertex buffer and the font; when a step fails
 * everything is released, and calls that need the device return early. A frame runs from
 * BeginScene through the draw calls to EndScene, which also sends the stored matrices to the
 * device and presents the picture. Textures, vertex buffers and meshes are kept in lists and
 * deleted before the device goes.
 */
#include "render3d/win/renderer.h"

#include <mmsystem.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include "core/library_text.h"
#include "render3d/render3d_texts.h"
#include "render3d/render_rules.h"
#include "render3d/vertex_processing.h"
#include "render3d/win/objects.h"
#include "graphics2d/display/win/window_restyle.h"

using zelk::Text;

namespace {

// The SDK version the renderer asks for, whatever the header's constant.
constexpr UINT kSdkVersion = 31;

// Nulling the pointer makes a second release harmless, so ReleasePlatform can run after a failed
// set-up and again in the destructor.
template <typename T>
void ReleaseInto(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

}  // namespace

i3DRender* g_pReal3D = nullptr;

i3DRender::i3DRender() {}
i3DRender::i3DRender(const i3DRender&) {}
i3DRender::~i3DRender() {}
i3DRender& i3DRender::operator=(const i3DRender&) { return *this; }

// The object is returned even when Create fails; it then has no device, and its loaders return
// null. GetReal3D's pointer is not set here.
i3DRender* CreateReal3D(HWND window, int width, int height, int bpp, bool windowed) {
  C3DRender* renderer = new C3DRender;
  renderer->Create(window, width, height, bpp, windowed);
  return renderer;
}

i3DRender* GetReal3D() { return g_pReal3D; }

zelk::FrameStats3D& RendererFrameStats() {
  static zelk::FrameStats3D stats;
  return stats;
}

// Returns a reference, so a caller can put another function in place of Direct3DCreate9 before
// Create runs.
C3DRender::Direct3DFactory& C3DRender::Direct3DCreator() {
  static Direct3DFactory factory = &Direct3DCreate9;
  return factory;
}

// EndScene sends these matrices to the device each frame, so they must hold valid values even if
// the game never sets one.
C3DRender::C3DRender() {
  D3DXMatrixIdentity(&m_world);
  D3DXMatrixIdentity(&m_projection);
  D3DXMatrixIdentity(&m_view);
}

C3DRender::~C3DRender() {
  // The objects use the device: they go first.
  try {
    m_textures.DeleteAll();
    m_mapped.DeleteAll();
    m_meshes.DeleteAll();
    ReleasePlatform();
  } catch (...) {
    Failed(Text(zelk::kReleaseFailed));
  }
  // DeleteAll empties its list itself, so entries remain here only after an exception; they are
  // dropped without another delete.
  m_meshes.Clear();
  m_mapped.Clear();
  m_textures.Clear();
}

// Goes from the dependent objects to what they depend on: sprite, font and buffer, then the
// device, then the Direct3D object that made it.
void C3DRender::ReleasePlatform() {
  ReleaseInto(m_textSprite);
  ReleaseInto(m_font);
  ReleaseInto(m_vertexBuffer);
  ReleaseInto(m_device);
  ReleaseInto(m_direct3D);
}

// Since this nulls m_direct3D as well, Create can be called again after a failed set-up.
HRESULT C3DRender::AbandonSetUp() {
  ReleasePlatform();
  return E_FAIL;
}

HRESULT C3DRender::Create(HWND window, int width, int height, int bpp, bool windowed) {
  if (m_direct3D != nullptr) return E_FAIL;  // set up once only
  m_direct3D = Direct3DCreator()(kSdkVersion);
  if (m_direct3D == nullptr) {
    MessageBoxA(window, zelk::kNoDirect3D, zelk::kErrorTitle, MB_OK);
    return E_FAIL;
  }
  // In a window, Present stretches the back buffer to the client area, so the window is fitted to
  // the same size first.
  if (windowed) zelk::RestyleWindowForClient(window, width, height);
  ShowWindow(window, SW_SHOW);

  D3DDISPLAYMODE mode;
  if (FAILED(m_direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return AbandonSetUp();
  m_colorDepth = bpp;
  m_width = width;
  m_height = height;

  D3DPRESENT_PARAMETERS present = {};
  present.BackBufferWidth = static_cast<UINT>(width);
  present.BackBufferHeight = static_cast<UINT>(height);
  present.BackBufferCount = 1;
  present.MultiSampleType = D3DMULTISAMPLE_NONE;
  // This effect leaves the back buffer undefined after Present, so a frame cannot build on the
  // last one; BeginScene clears it whole.
  present.SwapEffect = D3DSWAPEFFECT_DISCARD;
  // With null here, Direct3D presents into the focus window given to CreateDevice.
  present.hDeviceWindow = nullptr;
  present.Windowed = windowed ? TRUE : FALSE;
  present.EnableAutoDepthStencil = TRUE;
  present.AutoDepthStencilFormat = D3DFMT_D16;
  present.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  // The unknown format means the desktop's own and is valid only in a window, so full screen names
  // one below.
  present.BackBufferFormat = D3DFMT_UNKNOWN;
  if (!windowed) {
    if (bpp == 32) {
      present.BackBufferFormat = D3DFMT_X8R8G8B8;
    } else if (bpp == 16) {
      present.BackBufferFormat = D3DFMT_R5G6B5;
    } else {
      MessageBoxA(window, zelk::kOnly16Or32, zelk::kErrorTitle, MB_OK);
    }
  }
  // The lambda stores the device in m_device itself; the returned flags only tell success from 0.
  const uint32_t made = zelk::CreateWithVertexProcessingFallback([&](uint32_t flags) {
    return SUCCEEDED(m_direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, flags, &present,
                                              &m_device)) &&
           m_device != nullptr;
  });
  if (made == 0) return AbandonSetUp();

  // Bytes to megabytes: 268435456 is logged as 256.
  InfoMessage(Text(zelk::kTextureMemory), static_cast<double>(m_device->GetAvailableTextureMem()) / 1048576.0);
  for (const zelk::DeviceState& s : zelk::kInitialDeviceStates) {
    if (s.textureStage) {
      m_device->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(s.state), s.value);
    } else {
      m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(s.state), s.value);
    }
  }

  // Room for four vertices, 4 x 24 = 96 bytes, which DrawOwnVertices refills on each call; a point
  // takes one and a line two.
  if (FAILED(m_device->CreateVertexBuffer(4 * sizeof(tagVertex), 0, FVF_VERTEX, D3DPOOL_DEFAULT, &m_vertexBuffer,
                                          nullptr))) {
    m_vertexBuffer = nullptr;
    Failed(Text(zelk::kOwnVertexBufferFailed));
    return AbandonSetUp();
  }
  m_device->SetStreamSource(0, m_vertexBuffer, 0, sizeof(tagVertex));
  m_device->SetFVF(FVF_VERTEX);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  m_device->SetTransform(D3DTS_WORLD, &identity);
  m_device->SetTransform(D3DTS_VIEW, &identity);
  m_device->SetTransform(D3DTS_PROJECTION, &identity);

  if (FAILED(MakeFont(zelk::kDefaultFace, 12))) {
    Failed(Text(zelk::kFontFailed));
    return AbandonSetUp();
  }
  return 0;
}

// Makes the font and, if there is none yet, the sprite that text is drawn through. m_font is
// overwritten, so the caller releases the old font first. If the sprite fails, the new font goes
// too, and DrawText finds neither.
HRESULT C3DRender::MakeFont(const char* face, int height) {
  // The later D3DX font from the same height and face, every other field 0.
  D3DXFONT_DESCA desc = {};
  desc.Height = height;
  char name[zelk::kFaceNameBytes];
  zelk::CopyFaceName(name, face);
  memcpy(desc.FaceName, name, sizeof name);
  HRESULT result = D3DXCreateFontIndirectA(m_device, &desc, &m_font);
  if (FAILED(result)) {
    m_font = nullptr;
    return result;
  }
  if (m_textSprite == nullptr && FAILED(result = D3DXCreateSprite(m_device, &m_textSprite))) {
    m_textSprite = nullptr;
    ReleaseInto(m_font);
  }
  return result;
}

HRESULT C3DRender::BeginScene() {
  if (m_device == nullptr) return E_FAIL;
  // Depth 1.0 is the farthest value, so nothing left from the last frame can hide what this one
  // draws.
  m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_clearColour, 1.0f, 0);
  // Taken after the clear, and EndScene reads the clock before Present, so the frame's ticks
  // include neither.
  m_frameStart = timeGetTime();
  m_device->BeginScene();
  D3DLIGHT9 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = light.Diffuse.a = 1.0f;
  const D3DXVECTOR3 direction(1.0f, 1.0f, 1.0f);
  // A light's direction should have length 1: (1, 1, 1) becomes about (0.577, 0.577, 0.577).
  D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&light.Direction), &direction);
  light.Range = 1000.0f;
  if (FAILED(m_device->SetLight(0, &light))) Failed(Text(zelk::kLightFailed));
  m_device->LightEnable(0, TRUE);
  return m_device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
}

HRESULT C3DRender::EndScene() {
  if (m_device == nullptr) return E_FAIL;
  zelk::FrameStats3D& stats = RendererFrameStats();
  zelk::StartFrameStats(stats, timeGetTime());
  if (m_showFps) {
    zelk::CountFrame3D(stats, timeGetTime());
    // Text needs the open scene, so this comes before the device's EndScene. The figures are those
    // of the last closed window, not of the one still counting.
    DrawText(5, 5, 0xFF00FF00, zelk::kFrameLine, stats.shownTicks, stats.shownFrames, m_colorDepth);
  }
  // Matrices changed during the frame reach the device here, after this frame's draw calls, so
  // they apply to what is drawn next.
  m_device->SetTransform(D3DTS_WORLD, &m_world);
  m_device->SetTransform(D3DTS_VIEW, &m_view);
  m_device->SetTransform(D3DTS_PROJECTION, &m_projection);
  m_device->EndScene();
  // The unsigned difference survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. With the
  // counter off the sum keeps growing, until a window closes with it on.
  zelk::AddFrameTicks(stats, m_frameStart, timeGetTime());
  return m_device->Present(nullptr, nullptr, nullptr, nullptr);
}

HRESULT C3DRender::SetTextureFilter(bool linear) {
  if (m_device == nullptr) return E_FAIL;
  const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_NONE;
  m_device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  return m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
}

// Only stored; the next BeginScene clears with it. Parts wrap at 256, so (256, 128, 0) gives
// 0xFF008000.
void C3DRender::SetBackgroundColor(int r, int g, int b) { m_clearColour = zelk::ClearColour(r, g, b); }

HRESULT C3DRender::DrawText(int x, int y, D3DCOLOR colour, const char* format, ...) {
  if (m_device == nullptr || m_font == nullptr || m_textSprite == nullptr) return E_FAIL;
  char formatted[zelk::kDrawTextBytes];
  va_list args;
  va_start(args, format);
  zelk::FormatDrawText(formatted, format, args);
  va_end(args);
  char text[zelk::kDrawTextBytes] = {};
  snprintf(text, sizeof text, "%s", formatted);
  // Left- and top-aligned from (x, y) to the back buffer's far edges.
  RECT area = {x, y, m_width, m_height};
  // The font draws into the sprite's batch, which End flushes at the latest, so End's result is
  // the one returned.
  m_textSprite->Begin(D3DXSPRITE_ALPHABLEND);
  m_font->DrawTextA(m_textSprite, text, static_cast<INT>(strlen(text)), &area, DT_LEFT | DT_TOP, colour);
  return m_textSprite->End();
}

// The old font goes before the new one is made. If that fails there is no font, and DrawText
// returns E_FAIL until a later call succeeds.
HRESULT C3DRender::SetFont(const char* face, int height) {
  if (m_device == nullptr) return E_FAIL;
  ReleaseInto(m_font);
  return MakeFont(face, height);
}

// Replaces the whole world matrix, so turns about two axes do not add up. The angle is in radians,
// and an axis other than 0, 1 or 2 changes nothing. The pointer is to the member, so a caller's
// writes through it reach the device in EndScene.
D3DXMATRIX* C3DRender::SetWorldRotation(int axis, float angle) {
  switch (axis) {
    case 0:
      D3DXMatrixRotationX(&m_world, angle);
      break;
    case 1:
      D3DXMatrixRotationY(&m_world, angle);
      break;
    case 2:
      D3DXMatrixRotationZ(&m_world, angle);
      break;
    default:
      break;
  }
  return &m_world;
}

// A null argument leaves the view as it was. Because up is fixed to +y, the target must not lie
// straight above or below the eye, nor coincide with it.
D3DXMATRIX* C3DRender::LookAt(const D3DXVECTOR3* eye, const D3DXVECTOR3* at) {
  if (eye == nullptr || at == nullptr) return &m_view;
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&m_view, eye, at, &up);
  return &m_view;
}

// The near plane is fixed at 1.0, so zFar must be greater than that.
D3DXMATRIX* C3DRender::SetPerspective(float zFar) {
  // pi / 8 vertically, 4:3 whatever the back buffer's size.
  D3DXMatrixPerspectiveFovLH(&m_projection, 0.39269909f, 1.3333334f, 1.0f, zFar);
  return &m_projection;
}

// The caller checks the device, and then either lists the result or deletes it. The texture has a
// single level, so there are no smaller copies to fill.
CTexture* C3DRender::MakeTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool) {
  IDirect3DTexture9* texture = nullptr;
  if (m_device->CreateTexture(width, height, 1, 0, format, pool, &texture, nullptr) != 0 || texture == nullptr)
    return nullptr;
  CTexture* made = new CTexture;
  made->Attach(texture, static_cast<int>(width), static_cast<int>(height));
  return made;
}

iTexture* C3DRender::CreateTexture(UINT width, UINT height, D3DPOOL pool) {
  if (m_device == nullptr) return nullptr;
  CTexture* texture =
      MakeTexture(width, height, static_cast<D3DFORMAT>(zelk::TextureFormatForDepth(m_colorDepth)), pool);
  if (texture != nullptr) AddTexture(texture);
  return texture;
}

iTexture* C3DRender::LoadTexture(const char* file, D3DPOOL pool) {
  if (m_device == nullptr || file == nullptr) return nullptr;
  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info = {};
  if (D3DXCreateTextureFromFileExA(m_device, file, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                   static_cast<D3DFORMAT>(zelk::TextureFormatForDepth(m_colorDepth)), pool,
                                   D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &texture) != 0 ||
      texture == nullptr)
    return nullptr;
  CTexture* made = new CTexture;
  // D3DX rounds the texture's sides up to powers of two, and without a filter the picture is not
  // stretched. The size kept is the file's own: a 100 x 60 picture in a 128 x 64 texture reports
  // 100 x 60.
  made->Attach(texture, static_cast<int>(info.Width), static_cast<int>(info.Height));
  AddTexture(made);
  return made;
}

// The common path of the BMP, TGA and JPG loaders: the reader unpacks the file into memory, and
// the pixels are converted straight into the locked texture. The format is A4R4G4B4 at every
// colour depth, as the conversion writes no other.
iTexture* C3DRender::LoadConverted(void (*reader)(char*, GRAPHICS_FILE*, iFilePackage*), zelk::ImageLayout layout,
                                   char* file, D3DPOOL pool, iFilePackage* package) {
  if (m_device == nullptr || file == nullptr) return nullptr;
  GRAPHICS_FILE image = {};
  reader(file, &image, package);
  if (image.pixels == nullptr) return nullptr;
  // Takes the reader's array over at once, so that each return below frees it.
  std::unique_ptr<unsigned char[]> pixels(image.pixels);
  // Both sides must be powers of two from 2 to 1024: 256 x 64 passes, 100 x 64 is refused.
  if (!zelk::IsValidTextureSize(image.width) || !zelk::IsValidTextureSize(image.height)) {
    Failed(Text(zelk::kTextureSizeRefused));
    return nullptr;
  }
  // A texture that cannot be made or written is not listed and not returned.
  CTexture* texture = MakeTexture(static_cast<UINT>(image.width), static_cast<UINT>(image.height),
                                  D3DFMT_A4R4G4B4, pool);
  if (texture == nullptr) return nullptr;
  // This lock also records the pitch that the conversion needs. A D3DPOOL_DEFAULT texture made
  // without dynamic usage cannot be locked, so that pool ends in null here.
  void* rows = texture->Lock();
  if (rows == nullptr) {
    delete texture;
    return nullptr;
  }
  zelk::ConvertToA4R4G4B4(layout, pixels.get(), image.width, image.height, image.hasAlpha != 0,
                          static_cast<uint8_t*>(rows), texture->GetPitch());
  texture->Unlock();
  AddTexture(texture);
  return texture;
}

iTexture* C3DRender::LoadTextureFromBMP(char* file, D3DPOOL pool, iFilePackage* package) {
  return LoadConverted(&LoadFromBMP, zelk::ImageLayout::kBmp, file, pool, package);
}

iTexture* C3DRender::LoadTextureFromTGA(char* file, D3DPOOL pool, iFilePackage* package) {
  return LoadConverted(&LoadFromTGA, zelk::ImageLayout::kTga, file, pool, package);
}

// The layout has to match the reader: a JPEG row of 2 pixels takes 8 bytes, not 6, because its
// rows are padded.
iTexture* C3DRender::LoadTextureFromJPG(char* file, D3DPOOL pool, iFilePackage* package) {
  return LoadConverted(&LoadFromJPG, zelk::ImageLayout::kJpeg, file, pool, package);
}

// Null means no device or a count without a valid size; 100 vertices ask for 2400 bytes. If the
// device refuses the buffer, the object still comes back, and its Lock returns null.
iMapped* C3DRender::CreateMapped(int vertexCount) {
  UINT bytes = 0;
  if (m_device == nullptr || !zelk::VertexBufferBytes(vertexCount, &bytes)) return nullptr;
  CMapped* mapped = new CMapped(this, vertexCount, bytes);
  AddMapped(mapped);
  return mapped;
}

// Listed before loading, so the renderer owns it whatever Load does. A mesh that is not found
// still gives an object, whose Draw returns 0.
iMesh* C3DRender::LoadMesh(const char* file, const char* folder) {
  if (m_device == nullptr) return nullptr;
  CMesh* mesh = new CMesh(this);
  AddMesh(mesh);
  mesh->Load(file, folder);
  return mesh;
}

// Draws one primitive from the renderer's own buffer. The count must be what one primitive of the
// type takes, and at most the four vertices the buffer holds.
void C3DRender::DrawOwnVertices(const tagVertex* vertices, int count, D3DPRIMITIVETYPE type) {
  if (m_device == nullptr || m_vertexBuffer == nullptr) return;
  // A texture left bound by an earlier draw would otherwise colour the point or line.
  m_device->SetTexture(0, nullptr);
  m_device->SetStreamSource(0, m_vertexBuffer, 0, sizeof(tagVertex));
  m_device->SetFVF(FVF_VERTEX);
  void* data = nullptr;
  // Without flags the lock waits until the device is done with earlier draws from this buffer, so
  // refilling it cannot change them.
  if (FAILED(m_vertexBuffer->Lock(0, 0, &data, 0)) || data == nullptr) {
    Failed(Text(zelk::kLockVertexFailed));
    return;
  }
  memcpy(data, vertices, sizeof(tagVertex) * static_cast<size_t>(count));
  m_vertexBuffer->Unlock();
  m_device->DrawPrimitive(type, 0, 1);
}

// Returns 0 even when nothing could be drawn.
int C3DRender::DrawPoint(D3DXVECTOR3 point, D3DCOLOR colour) {
  const tagVertex vertex = {point.x, point.y, point.z, colour, 0.0f, 0.0f};
  DrawOwnVertices(&vertex, 1, D3DPT_POINTLIST);
  return 0;
}

int C3DRender::DrawPoint(float x, float y, float z, D3DCOLOR colour) {
  return DrawPoint(D3DXVECTOR3(x, y, z), colour);
}

int C3DRender::DrawLine(D3DXVECTOR3 from, D3DXVECTOR3 to, D3DCOLOR colour) {
  const tagVertex vertices[2] = {{from.x, from.y, from.z, colour, 0.0f, 0.0f}, {to.x, to.y, to.z, colour, 0.0f, 0.0f}};
  DrawOwnVertices(vertices, 2, D3DPT_LINELIST);
  return 0;
}

int C3DRender::DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, D3DCOLOR colour) {
  return DrawLine(D3DXVECTOR3(x1, y1, z1), D3DXVECTOR3(x2, y2, z2), colour);
}
