/*
 * Wraps Direct3D 9 resources in objects that release them in their destructors. A texture is
 * handed its platform object through Attach, while the vertex buffer and the mesh ask their
 * renderer for the device on each use, so the renderer must outlive them. An object whose resource
 * could not be made still exists, and its calls return null, zero or E_FAIL.
 */
#include "render3d/win/objects.h"

#include <new>

#include "core/library_text.h"
#include "render3d/render3d_texts.h"
#include "render3d/render_rules.h"
#include "render3d/texture_rules.h"

using zelk::Text;

iTexture::iTexture() {}
iTexture::iTexture(const iTexture&) {}
iTexture::~iTexture() {}
iTexture& iTexture::operator=(const iTexture&) { return *this; }
iMapped::iMapped() {}
iMapped::iMapped(const iMapped&) {}
iMapped::~iMapped() {}
iMapped& iMapped::operator=(const iMapped&) { return *this; }
iMesh::iMesh() {}
iMesh::iMesh(const iMesh&) {}
iMesh::~iMesh() {}
iMesh& iMesh::operator=(const iMesh&) { return *this; }

// ---- CTexture -----------------------------------------------------------------

CTexture::~CTexture() {
  if (m_texture != nullptr) m_texture->Release();
}

// Takes over the caller's reference without adding one, and does not release an earlier texture,
// so it is meant for one call per object.
void CTexture::Attach(IDirect3DTexture9* texture, int width, int height) {
  m_texture = texture;
  m_width = width;
  m_height = height;
}

void* CTexture::Lock() {
  if (m_texture == nullptr) return nullptr;
  D3DLOCKED_RECT locked = {};
  if (FAILED(m_texture->LockRect(0, &locked, nullptr, 0)) || locked.pBits == nullptr) return nullptr;
  // The driver chooses the pitch, so it is known only after a lock. For 16-bit pixels, width 4 and
  // pitch 16 give a padding of (16 - 8) / 2 = 4 pixels.
  m_pitch = locked.Pitch;
  m_rowPadding = zelk::TextureRowPadding(locked.Pitch, m_width);
  return locked.pBits;
}

void CTexture::Unlock() {
  if (m_texture != nullptr) m_texture->UnlockRect(0);
}

// ---- CMapped ------------------------------------------------------------------

CMapped::CMapped(i3DRender* renderer, int vertexCount, UINT bytes) : m_renderer(renderer), m_vertexCount(vertexCount) {
  IDirect3DDevice9* device = renderer->GetDevice();
  if (device == nullptr ||
      FAILED(device->CreateVertexBuffer(bytes, 0, FVF_VERTEX, D3DPOOL_DEFAULT, &m_vertexBuffer, nullptr))) {
    // Null marks the failed buffer: Lock then returns null, and Unlock and Draw return E_FAIL.
    m_vertexBuffer = nullptr;
    Failed(Text(zelk::kMappedBufferFailed));
  }
}

CMapped::~CMapped() {
  if (m_vertexBuffer != nullptr) m_vertexBuffer->Release();
}

tagVertex* CMapped::Lock() {
  if (m_vertexBuffer == nullptr) return nullptr;
  void* data = nullptr;
  if (FAILED(m_vertexBuffer->Lock(0, 0, &data, 0)) || data == nullptr) {
    Failed(Text(zelk::kLockVertexFailed));
    return nullptr;
  }
  return static_cast<tagVertex*>(data);
}

HRESULT CMapped::Unlock() { return m_vertexBuffer != nullptr ? m_vertexBuffer->Unlock() : E_FAIL; }

// Binds texture, stream and vertex format on each call, because other draws on the device replace
// them. The count is of primitives, which the caller keeps within the buffer: two triangles of a
// list read six vertices.
HRESULT CMapped::Draw(iTexture* texture, D3DPRIMITIVETYPE type, UINT primitiveCount) {
  IDirect3DDevice9* device = m_renderer->GetDevice();
  if (device == nullptr || m_vertexBuffer == nullptr) return E_FAIL;
  // No texture draws untextured.
  device->SetTexture(0, texture != nullptr ? texture->GetTexture() : nullptr);
  device->SetStreamSource(0, m_vertexBuffer, 0, sizeof(tagVertex));
  device->SetFVF(FVF_VERTEX);
  return device->DrawPrimitive(type, 0, primitiveCount);
}

// ---- CMesh --------------------------------------------------------------------

CMesh::~CMesh() { Clear(); }

// Returns the object to its empty state from any stage of Load, and may run twice. The count is
// reset last because the texture loop needs it.
void CMesh::Clear() {
  delete[] m_materials;
  m_materials = nullptr;
  for (DWORD i = 0; m_textures != nullptr && i < m_subsetCount; ++i)
    if (m_textures[i] != nullptr) m_textures[i]->Release();
  delete[] m_textures;
  m_textures = nullptr;
  if (m_mesh != nullptr) m_mesh->Release();
  m_mesh = nullptr;
  m_subsetCount = 0;
}

void CMesh::Load(const char* file, const char* folder) {
  IDirect3DDevice9* device = m_renderer->GetDevice();
  char path[zelk::kMeshPathBytes];
  ID3DXBuffer* read = nullptr;
  DWORD count = 0;
  // A path that does not fit names no file there is.
  if (device == nullptr || !zelk::JoinMeshPath(path, folder, file) ||
      FAILED(D3DXLoadMeshFromXA(path, D3DXMESH_SYSTEMMEM, device, nullptr, &read, nullptr, &count, &m_mesh)) ||
      m_mesh == nullptr) {
    if (read != nullptr) read->Release();
    m_mesh = nullptr;
    Failed(Text(zelk::kMeshNotFound), file != nullptr ? file : "");
    return;
  }
  // The trailing parentheses zero both arrays, so a subset without a texture holds null and Clear
  // can tell which entries to release.
  m_materials = new (std::nothrow) D3DMATERIAL9[count]();
  m_textures = new (std::nothrow) IDirect3DTexture9*[count]();
  if (m_materials == nullptr || m_textures == nullptr) {
    if (read != nullptr) read->Release();
    Clear();
    Failed(Text(zelk::kMeshNotFound), file);
    return;
  }
  // Set only once both arrays exist, since Draw and Clear index them up to this count.
  m_subsetCount = count;
  // Without a materials buffer every subset keeps a zero material and no texture.
  const D3DXMATERIAL* materials = read != nullptr ? static_cast<const D3DXMATERIAL*>(read->GetBufferPointer()) : nullptr;
  for (DWORD i = 0; materials != nullptr && i < count; ++i) {
    m_materials[i] = materials[i].MatD3D;
    // The subset thus answers ambient light with its own diffuse colour.
    m_materials[i].Ambient = m_materials[i].Diffuse;
    const char* name = materials[i].pTextureFilename;
    if (name == nullptr || name[0] == '\0') continue;
    char texturePath[zelk::kMeshPathBytes];
    if (!zelk::JoinMeshPath(texturePath, folder, name) ||
        FAILED(D3DXCreateTextureFromFileA(device, texturePath, &m_textures[i]))) {
      m_textures[i] = nullptr;
      Failed(Text(zelk::kMeshTextureNotFound), name);
    }
  }
  // The texture names point into this buffer, so it has to stay until the loop is done.
  if (read != nullptr) read->Release();
}

unsigned CMesh::Draw() {
  IDirect3DDevice9* device = m_renderer->GetDevice();
  if (device == nullptr || m_mesh == nullptr) return 0;
  for (DWORD i = 0; i < m_subsetCount; ++i) {
    device->SetMaterial(&m_materials[i]);
    // A null entry matters too: it unbinds the texture of the subset before.
    device->SetTexture(0, m_textures[i]);
    m_mesh->DrawSubset(i);
  }
  return m_subsetCount;
}
