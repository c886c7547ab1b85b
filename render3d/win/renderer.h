// C3DRender: the renderer on Direct3D 9 and D3DX.
#ifndef ZELK_RENDER3D_WIN_RENDERER_H
#define ZELK_RENDER3D_WIN_RENDERER_H

#include <d3dx9.h>

#include "ZelkRender3D.h"
#include "render3d/frame_stats.h"
#include "render3d/owned_list.h"
#include "render3d/texture_rules.h"

class CTexture;

class C3DRender : public i3DRender {
 public:
  C3DRender();
  ~C3DRender() override;

  HRESULT Create(HWND window, int width, int height, int bpp, bool windowed) override;
  IDirect3DDevice9* GetDevice() override { return m_device; }
  IDirect3DVertexBuffer9* GetVertexBuffer() override { return m_vertexBuffer; }
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT SetTextureFilter(bool linear) override;
  void SetBackgroundColor(int r, int g, int b) override;
  HRESULT DrawText(int x, int y, D3DCOLOR colour, const char* format, ...) override;
  HRESULT SetFont(const char* face, int height) override;
  D3DXMATRIX* SetWorldRotation(int axis, float angle) override;
  D3DXMATRIX* LookAt(const D3DXVECTOR3* eye, const D3DXVECTOR3* at) override;
  D3DXMATRIX* SetPerspective(float zFar) override;
  iTexture* CreateTexture(UINT width, UINT height, D3DPOOL pool) override;
  iTexture* LoadTexture(const char* file, D3DPOOL pool) override;
  iTexture* LoadTextureFromBMP(char* file, D3DPOOL pool, iFilePackage* package) override;
  iTexture* LoadTextureFromTGA(char* file, D3DPOOL pool, iFilePackage* package) override;
  iTexture* LoadTextureFromJPG(char* file, D3DPOOL pool, iFilePackage* package) override;
  iMapped* CreateMapped(int vertexCount) override;
  iMesh* LoadMesh(const char* file, const char* folder) override;
  int DrawPoint(D3DXVECTOR3 point, D3DCOLOR colour) override;
  int DrawPoint(float x, float y, float z, D3DCOLOR colour) override;
  int DrawLine(D3DXVECTOR3 from, D3DXVECTOR3 to, D3DCOLOR colour) override;
  int DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, D3DCOLOR colour) override;
  void AddTexture(iTexture* texture) override { m_textures.Add(texture); }
  void ReleaseTexture(iTexture* texture) override { m_textures.Release(texture); }
  void AddMapped(iMapped* mapped) override { m_mapped.Add(mapped); }
  void ReleaseMapped(iMapped* mapped) override { m_mapped.Release(mapped); }
  void AddMesh(iMesh* mesh) override { m_meshes.Add(mesh); }
  void ReleaseMesh(iMesh* mesh) override { m_meshes.Release(mesh); }
  void ShowFPS(bool show) override { m_showFps = show; }

  // For the tests: what the renderer holds.
  D3DCOLOR GetClearColor() const { return m_clearColour; }
  int GetColorDepth() const { return m_colorDepth; }
  const D3DXMATRIX& GetWorld() const { return m_world; }
  const D3DXMATRIX& GetView() const { return m_view; }
  const D3DXMATRIX& GetProjection() const { return m_projection; }
  const std::vector<iTexture*>& Textures() const { return m_textures.Items(); }
  const std::vector<iMapped*>& MappedBuffers() const { return m_mapped.Items(); }
  const std::vector<iMesh*>& Meshes() const { return m_meshes.Items(); }

  // Direct3DCreate9 as Create calls it; a test may stand in one that fails.
  typedef IDirect3D9*(WINAPI* Direct3DFactory)(UINT sdkVersion);
  static Direct3DFactory& Direct3DCreator();

 private:
  // Releases what a failed set-up made, so the renderer is left without a device.
  HRESULT AbandonSetUp();
  void ReleasePlatform();
  HRESULT MakeFont(const char* face, int height);
  // A texture of this device, unlisted; null when it cannot be made.
  CTexture* MakeTexture(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool);
  iTexture* LoadConverted(void (*reader)(char*, GRAPHICS_FILE*, iFilePackage*), zelk::ImageLayout layout,
                          char* file, D3DPOOL pool, iFilePackage* package);
  // Draws count vertices of the own buffer as one primitive of the type.
  void DrawOwnVertices(const tagVertex* vertices, int count, D3DPRIMITIVETYPE type);

  D3DCOLOR m_clearColour = 0xFF000000;
  IDirect3D9* m_direct3D = nullptr;
  IDirect3DDevice9* m_device = nullptr;
  IDirect3DVertexBuffer9* m_vertexBuffer = nullptr;
  ID3DXFont* m_font = nullptr;
  ID3DXSprite* m_textSprite = nullptr;  // the font draws through it, blended
  D3DXMATRIX m_world;
  D3DXMATRIX m_projection;
  D3DXMATRIX m_view;
  zelk::OwnedList<iTexture> m_textures;
  zelk::OwnedList<iMapped> m_mapped;
  zelk::OwnedList<iMesh> m_meshes;
  int m_colorDepth = 32;
  bool m_showFps = true;
  DWORD m_frameStart = 0;
  int m_width = 0;
  int m_height = 0;
};

// The frame statistics of every renderer of the process.
zelk::FrameStats3D& RendererFrameStats();

#endif
