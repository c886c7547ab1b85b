// Zelk 3D rendering: the Direct3D 9 renderer with its camera, light, frame
// counter and screen text, and the textures, vertex buffers and meshes it
// makes and owns.
//
// Windows only (the interfaces hand out Direct3D objects). The renderer and
// everything it made run on the game's thread.
#ifndef ZELK_RENDER3D_H
#define ZELK_RENDER3D_H

#include "ZelkCore.h"

#include <d3d9.h>
#include <d3dx9math.h>

// windows.h names DrawText as a macro (DrawTextA here): the renderer's
// operation takes that name in the library and in the game alike.

// ---- The vertex record ---------------------------------------------------------

// One vertex of every vertex buffer the renderer makes: position, diffuse
// colour (ARGB) and one pair of texture coordinates, 24 bytes.
struct tagVertex {
  float x;
  float y;
  float z;
  D3DCOLOR colour;
  float u;
  float v;
};

// D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1
const DWORD FVF_VERTEX = 0x142;

// ---- Textures --------------------------------------------------------------

// A Direct3D texture made and owned by its renderer; give it back with
// i3DRender::ReleaseTexture, never delete it.
class ZELK_API iTexture {
 public:
  iTexture();
  iTexture(const iTexture&);
  virtual ~iTexture();
  iTexture& operator=(const iTexture&);  // copies nothing

  // Locks level 0 whole: its first row, or null. Rows are the lock's pitch
  // apart: for a 16-bit texture, width + (pitch - 2 x width) / 2 pixels.
  virtual void* Lock() = 0;
  virtual void Unlock() = 0;
  // The size asked for, or the image file's size for i3DRender::LoadTexture.
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual IDirect3DTexture9* GetTexture() = 0;
};

// ---- Vertex buffers and meshes ----------------------------------------------

// A vertex buffer of tagVertex records that the game fills (Lock, write,
// Unlock) and draws with one texture. Made and owned by its renderer.
class ZELK_API iMapped {
 public:
  iMapped();
  iMapped(const iMapped&);
  virtual ~iMapped();
  iMapped& operator=(const iMapped&);  // copies nothing

  // The first vertex, or null (no buffer, or the lock failed: reported).
  virtual tagVertex* Lock() = 0;
  virtual HRESULT Unlock() = 0;
  // Draws primitiveCount primitives of the type from vertex 0 with the
  // texture on stage 0 (null: none), between BeginScene and EndScene.
  virtual HRESULT Draw(iTexture* texture, D3DPRIMITIVETYPE type, UINT primitiveCount) = 0;
  virtual IDirect3DVertexBuffer9* GetVertexBuffer() = 0;
  virtual int GetVertexCount() = 0;
};

// A mesh from a DirectX .x file, one material and at most one texture per
// subset. Made and owned by its renderer.
class ZELK_API iMesh {
 public:
  iMesh();
  iMesh(const iMesh&);
  virtual ~iMesh();
  iMesh& operator=(const iMesh&);  // copies nothing

  // Draws every subset with its material and texture; the subset count
  // (0 for a mesh that did not load).
  virtual unsigned Draw() = 0;
};

// ---- The renderer -------------------------------------------------------------

// The Direct3D 9 renderer of one window. It owns every texture, vertex
// buffer and mesh it made (or was given with Add...) and deletes what is
// left when it is destroyed. A renderer whose Create failed has no device:
// it refuses every operation (E_FAIL or null) and may only be destroyed.
class ZELK_API i3DRender {
 public:
  i3DRender();
  i3DRender(const i3DRender&);
  virtual ~i3DRender();
  i3DRender& operator=(const i3DRender&);  // copies nothing

  // Makes the device on the window (windowed: the window gets a caption and
  // the client size, centred); bpp 16 or 32 in full screen. 0 or E_FAIL.
  virtual HRESULT Create(HWND window, int width, int height, int bpp, bool windowed) = 0;
  virtual IDirect3DDevice9* GetDevice() = 0;
  // The renderer's own 4-vertex buffer, used by DrawPoint and DrawLine.
  virtual IDirect3DVertexBuffer9* GetVertexBuffer() = 0;
  // Clears the target and depth buffer, begins the scene and sets the white
  // directional light 0.
  virtual HRESULT BeginScene() = 0;
  // Draws the frame counter, hands the world, view and projection matrices
  // to the device (for the frames that follow), ends the scene and presents.
  virtual HRESULT EndScene() = 0;
  virtual HRESULT SetTextureFilter(bool linear) = 0;
  virtual void SetBackgroundColor(int r, int g, int b) = 0;
  // printf-style text (at most 511 bytes once formatted) at (x, y).
  virtual HRESULT DrawText(int x, int y, D3DCOLOR colour, const char* format, ...) = 0;
  // A new font of the face (at most 31 bytes are kept) and height.
  virtual HRESULT SetFont(const char* face, int height) = 0;
  // axis 0, 1, 2: the world matrix becomes the rotation about X, Y or Z.
  virtual D3DXMATRIX* SetWorldRotation(int axis, float angle) = 0;
  virtual D3DXMATRIX* LookAt(const D3DXVECTOR3* eye, const D3DXVECTOR3* at) = 0;
  virtual D3DXMATRIX* SetPerspective(float zFar) = 0;
  virtual iTexture* CreateTexture(UINT width, UINT height, D3DPOOL pool) = 0;
  virtual iTexture* LoadTexture(const char* file, D3DPOOL pool) = 0;
  // From the library's readers, from package (null: the disk); both sides
  // 2 to 1024, a power of two; made as A4R4G4B4.
  virtual iTexture* LoadTextureFromBMP(char* file, D3DPOOL pool, iFilePackage* package) = 0;
  virtual iTexture* LoadTextureFromTGA(char* file, D3DPOOL pool, iFilePackage* package) = 0;
  virtual iTexture* LoadTextureFromJPG(char* file, D3DPOOL pool, iFilePackage* package) = 0;
  // Null for a count of 0 or less.
  virtual iMapped* CreateMapped(int vertexCount) = 0;
  // folder\file and its textures from folder; a mesh that did not load is
  // reported and returned empty.
  virtual iMesh* LoadMesh(const char* file, const char* folder) = 0;
  virtual int DrawPoint(D3DXVECTOR3 point, D3DCOLOR colour) = 0;
  virtual int DrawPoint(float x, float y, float z, D3DCOLOR colour) = 0;
  virtual int DrawLine(D3DXVECTOR3 from, D3DXVECTOR3 to, D3DCOLOR colour) = 0;
  virtual int DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, D3DCOLOR colour) = 0;
  virtual void AddTexture(iTexture* texture) = 0;
  // Unlists and deletes (null: unlists null entries only).
  virtual void ReleaseTexture(iTexture* texture) = 0;
  virtual void AddMapped(iMapped* mapped) = 0;
  virtual void ReleaseMapped(iMapped* mapped) = 0;
  virtual void AddMesh(iMesh* mesh) = 0;
  virtual void ReleaseMesh(iMesh* mesh) = 0;
  virtual void ShowFPS(bool show) = 0;
};

// Makes a renderer and sets it up (i3DRender::Create); returned even when
// the set-up failed.
ZELK_API i3DRender* CreateReal3D(HWND window, int width, int height, int bpp, bool windowed);
// g_pReal3D, which only the game writes.
ZELK_API i3DRender* GetReal3D();
extern ZELK_API i3DRender* g_pReal3D;

#endif
