// The objects a renderer makes and owns: CTexture, CMapped and CMesh.
#ifndef ZELK_RENDER3D_WIN_OBJECTS_H
#define ZELK_RENDER3D_WIN_OBJECTS_H

#include <d3dx9.h>

#include "ZelkRender3D.h"

class CTexture : public iTexture {
 public:
  CTexture() = default;
  ~CTexture() override;
  void* Lock() override;
  void Unlock() override;
  int GetWidth() override { return m_width; }
  int GetHeight() override { return m_height; }
  IDirect3DTexture9* GetTexture() override { return m_texture; }

  // Takes the platform texture and the size the game sees.
  void Attach(IDirect3DTexture9* texture, int width, int height);
  // Set by the last successful Lock.
  int GetRowPadding() const { return m_rowPadding; }
  int GetPitch() const { return m_pitch; }

 private:
  IDirect3DTexture9* m_texture = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_rowPadding = 0;
  int m_pitch = 0;
};

class CMapped : public iMapped {
 public:
  // Makes the buffer of vertexCount records on the renderer's device
  // (reported when it cannot).
  CMapped(i3DRender* renderer, int vertexCount, UINT bytes);
  ~CMapped() override;
  tagVertex* Lock() override;
  HRESULT Unlock() override;
  HRESULT Draw(iTexture* texture, D3DPRIMITIVETYPE type, UINT primitiveCount) override;
  IDirect3DVertexBuffer9* GetVertexBuffer() override { return m_vertexBuffer; }
  int GetVertexCount() override { return m_vertexCount; }

 private:
  IDirect3DVertexBuffer9* m_vertexBuffer = nullptr;
  i3DRender* m_renderer;
  int m_vertexCount;
};

class CMesh : public iMesh {
 public:
  explicit CMesh(i3DRender* renderer) : m_renderer(renderer) {}
  ~CMesh() override;
  unsigned Draw() override;

  // Loads folder\file and the subsets' textures from folder; reports what
  // cannot be found and stays empty when the mesh itself cannot.
  void Load(const char* file, const char* folder);
  // For the tests.
  ID3DXMesh* GetMesh() const { return m_mesh; }
  const D3DMATERIAL9* GetMaterials() const { return m_materials; }
  IDirect3DTexture9* const* GetTextures() const { return m_textures; }
  DWORD GetSubsetCount() const { return m_subsetCount; }

 private:
  void Clear();

  ID3DXMesh* m_mesh = nullptr;
  D3DMATERIAL9* m_materials = nullptr;
  IDirect3DTexture9** m_textures = nullptr;
  DWORD m_subsetCount = 0;
  i3DRender* m_renderer;
};

#endif
