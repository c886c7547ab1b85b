#include "render3d_demo.h"

#include <d3dx9.h>
#include <math.h>
#include <mmsystem.h>
#include <stdio.h>
#include <string.h>

#include "ZelkCore.h"
#include "ZelkRender3D.h"

namespace {

char* F(const char* s) { return const_cast<char*>(s); }

// The folder of the demo program, where the build puts cube.x and crate.bmp.
bool ProgramFolder(char (&folder)[MAX_PATH]) {
  DWORD n = GetModuleFileNameA(nullptr, folder, MAX_PATH);
  char* slash = n && n < MAX_PATH ? strrchr(folder, '\\') : nullptr;
  if (!slash) return false;
  *slash = '\0';
  return true;
}

// Axes through the crate's centre and a ring of points around it, in the
// vertices' own colours (unlit), turning with the world matrix.
void DrawAxesAndRing(i3DRender* r) {
  IDirect3DDevice9* device = r->GetDevice();
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  r->DrawLine(-2.2f, 0.0f, 0.0f, 2.2f, 0.0f, 0.0f, 0xFFFF4040);
  r->DrawLine(0.0f, -2.2f, 0.0f, 0.0f, 2.2f, 0.0f, 0xFF40FF40);
  r->DrawLine(0.0f, 0.0f, -2.2f, 0.0f, 0.0f, 2.2f, 0xFF4080FF);
  for (int i = 0; i < 48; ++i) {
    const float a = i * 6.2831853f / 48;
    r->DrawPoint(2.6f * cosf(a), 0.0f, 2.6f * sinf(a), 0xFFFFFF00);
  }
  device->SetRenderState(D3DRS_LIGHTING, TRUE);
}

// The window's client area as the last frame was presented into it, copied
// through GDI into a surface and saved by D3DX.
bool SavePresentedFrame(IDirect3DDevice9* device, HWND window, const char* name) {
  RECT client;
  GetClientRect(window, &client);
  IDirect3DSurface9* copy = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(client.right, client.bottom, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                 &copy, nullptr)))
    return false;
  HDC to = nullptr;
  bool copied = false;
  if (SUCCEEDED(copy->GetDC(&to))) {
    HDC from = GetDC(window);
    copied = BitBlt(to, 0, 0, client.right, client.bottom, from, 0, 0, SRCCOPY) != 0;
    ReleaseDC(window, from);
    copy->ReleaseDC(to);
  }
  const bool saved = copied && SUCCEEDED(D3DXSaveSurfaceToFileA(name, D3DXIFF_PNG, copy, nullptr, nullptr));
  copy->Release();
  return saved;
}

}  // namespace

bool RunRender3DDemo(HWND window, int width, int height, int frames, const char* shot) {
  i3DRender* renderer = CreateReal3D(window, width, height, 32, true);
  g_pReal3D = renderer;
  char folder[MAX_PATH];
  iMesh* crate = renderer->GetDevice() && ProgramFolder(folder) ? renderer->LoadMesh("cube.x", folder) : nullptr;
  if (!crate) {
    printf("the 3D scene could not be set up\n");
    g_pReal3D = nullptr;
    delete renderer;
    return false;
  }
  renderer->SetBackgroundColor(24, 28, 48);
  renderer->SetTextureFilter(true);
  renderer->SetPerspective(100.0f);
  const D3DXVECTOR3 eye(0.0f, 3.0f, -8.0f), at(0.0f, 0.0f, 0.0f);
  renderer->LookAt(&eye, &at);
  renderer->ShowFPS(true);

  const DWORD start = timeGetTime();
  bool saved = false;
  for (int frame = 0; frame < frames; ++frame) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // The rotation reaches the device at the frame's end, for the frames after it.
    renderer->SetWorldRotation(1, 0.6f + frame * 0.02f);
    renderer->BeginScene();
    crate->Draw();
    DrawAxesAndRing(renderer);
    renderer->DrawText(5, height - 20, 0xFFFFFFFF, "Zelk 3D: frame %d of %d", frame + 1, frames);
    renderer->EndScene();
    // The back buffer's contents are gone once presented: the picture is
    // read back from the screen, as the last frame presented it.
    if (frame + 1 == frames) saved = SavePresentedFrame(renderer->GetDevice(), window, shot);
    const DWORD next = start + static_cast<DWORD>(frame + 1) * 16;
    while (static_cast<int>(next - timeGetTime()) > 0) Sleep(1);
  }
  InfoMessage(F("demo: 3D scene of %d frames in %lu ms"), frames, timeGetTime() - start);
  g_pReal3D = nullptr;
  delete renderer;  // and the crate with it
  printf(saved ? "wrote %s\n" : "could not write %s\n", shot);
  return saved;
}
