// The demo game: a small Win32 program that drives Zelk.dll as a game would.
#include <windows.h>
#include <mmsystem.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "ZelkCore.h"
#include "edit_demo.h"
#include "input_demo.h"
#include "files_demo.h"
#include "layer_demo.h"
#include "media_demo.h"
#include "pen_demo.h"
#include "render3d_demo.h"
#include "rle_demo.h"
#include "text_demo.h"
#include "ZelkGraphics.h"

namespace {

char* F(const char* s) { return const_cast<char*>(s); }

void LogProcessor() {
  char vendor[13];
  lstrcpynA(vendor, GetCPUName(), sizeof vendor);
  printf("processor: %s, MMX %s, SSE %s, caps 0x%08lx\n", vendor, IsMMX() ? "yes" : "no",
         IsSIMD() ? "yes" : "no", GetCPUCaps());
  InfoMessage(F("demo: processor %s, caps 0x%08lx"), vendor, GetCPUCaps());
}

// The package the build puts beside the demo program.
bool PackagePath(char (&path)[MAX_PATH]) {
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* slash = n && n < MAX_PATH ? strrchr(path, '\\') : nullptr;
  if (!slash || slash + sizeof "demo.zip" >= path + MAX_PATH) return false;
  strcpy(slash + 1, "demo.zip");
  return true;
}

// Reads the INI file and the image from the package and logs what they hold.
void LogPackageFiles() {
  char path[MAX_PATH];
  if (!PackagePath(path)) return;

  iFilePackage* package = CreateFilePackage(path);
  iIniFile* ini = CreateIniFile(F("demo.ini"), package);
  char* title = ini->ReadString(F("Game"), F("title"));
  char* image = ini->ReadString(F("Image"), F("name"));
  int level = ini->ReadInt(F("Game"), F("level"));
  InfoMessage(F("demo: demo.ini in demo.zip: title \"%s\", level %d, image %s"), title ? title : "", level,
              image ? image : "");
  printf("demo.ini: title \"%s\", level %d\n", title ? title : "", level);

  GRAPHICS_FILE file = {};
  if (image) LoadFromBMP(image, &file, package);
  if (file.pixels) {
    // Pixels are R, G, B, top row first.
    const unsigned char* p = file.pixels;
    InfoMessage(F("demo: %s is %d x %d, top-left pixel R %d G %d B %d"), image, file.width, file.height, p[0],
                p[1], p[2]);
    printf("%s: %d x %d\n", image, file.width, file.height);
  }
  delete[] file.pixels;
  delete[] image;
  delete[] title;
  delete ini;
  delete package;
}

// ---- the screen -------------------------------------------------------------------------

constexpr int kWidth = 640, kHeight = 480;
constexpr int kFrames = 300;

// The text box's Enter reaches the game window; the frame it came in.
EditDemo* g_editDemo = nullptr;
int g_frame = 0;
MediaDemo* g_media = nullptr;  // the music's and the video's notifications

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_EDITRETURN && g_editDemo) {
    g_editDemo->OnReturn(g_frame);
    return 0;
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  if (g_media && g_media->OnMessage(msg)) return 0;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND OpenWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "ZelkDemo";
  RegisterClassA(&wc);
  // CreatePlane2D gives it a caption, its 640 x 480 client area and the
  // middle of the screen.
  return CreateWindowExA(0, "ZelkDemo", "Zelk demo", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                         nullptr, wc.hInstance, nullptr);
}

bool PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

// What the frame draws, loaded from the package.
struct Sprites {
  iBitmapX* background = nullptr;
  iBitmapX* ship = nullptr;  // keyed: its magenta is transparent
  iBitmapX* glow = nullptr;  // with an alpha plane from the TGA
};

bool LoadSprites(iDisplay* display, iFilePackage* package, Sprites* s) {
  s->background = display->LoadBMP(F("background.bmp"), package);
  s->ship = display->LoadBMP(F("ship.bmp"), package);
  s->glow = display->LoadTGA(F("glow.tga"), package);
  if (!s->background || !s->ship || !s->glow) return false;
  s->ship->SetColorKey(display->RGBToColor(255, 0, 255));
  return true;
}

// Frame n: the background layer (the background with a glow drifting left
// to right and a still one, through their alpha planes, composed by the
// grid), three ships on sine paths (keyed copies), one of them also drawn at
// half constant alpha as a ghost beside itself.
void DrawFrame(iDisplay* display, const Sprites& s, iBitmapX* layer, int n) {
  iBitmapX* screen = g_pScreenBuffer;
  display->BltMMX(0, 0, layer, screen, false);
  for (int i = 0; i < 3; ++i) {
    const double t = (n + i * 40) * 0.03;
    const int x = 80 + i * 180 + static_cast<int>(60 * sin(t));
    const int y = 300 + static_cast<int>(70 * cos(t * 1.3));
    display->BltMMX(x, y, s.ship, screen, true);
    if (i == 1) display->BltAlphaMMX(x + 60, y - 50, s.ship, screen, 16);
  }
  // A ship over the glow: the glow's alpha blends the background and this ship.
  display->BltMMX(412, 76, s.ship, screen, true);
  display->BltAlphaChannelMMX(400, 60, s.glow, screen, 8);
}

// The window's client area as the primary surface holds it, saved as a
// 24-bit BMP (bottom row first, rows padded to 4 bytes).
bool SaveScreenshot(iDisplay* display, const char* name) {
  IDirectDrawSurface7* primary = display->GetPrimaryBitmap()->GetSurface();
  POINT origin = {0, 0};
  ClientToScreen(display->GetHWnd(), &origin);
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  if (FAILED(primary->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return false;
  const int bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
  const int stride = (kWidth * 3 + 3) / 4 * 4;
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    const unsigned char* src =
        static_cast<const unsigned char*>(desc.lpSurface) + (origin.y + y) * desc.lPitch + origin.x * bytes;
    unsigned char* dst = rows.data() + static_cast<size_t>(kHeight - 1 - y) * stride;
    for (int x = 0; x < kWidth; ++x, src += bytes, dst += 3) {
      unsigned r, g, b;
      if (bytes == 4) {
        b = src[0];
        g = src[1];
        r = src[2];
      } else {
        unsigned p = src[0] | src[1] << 8;  // 565
        r = (p >> 8) & 0xF8;
        g = (p >> 3) & 0xFC;
        b = (p << 3) & 0xF8;
      }
      dst[0] = static_cast<unsigned char>(b);
      dst[1] = static_cast<unsigned char>(g);
      dst[2] = static_cast<unsigned char>(r);
    }
  }
  primary->Unlock(nullptr);
  FILE* f = fopen(name, "wb");
  if (!f) return false;
  const unsigned size = 54 + static_cast<unsigned>(rows.size());
  unsigned char head[54] = {'B', 'M'};
  auto put32 = [&](int at, unsigned v) {
    for (int i = 0; i < 4; ++i) head[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, kWidth);
  put32(22, kHeight);
  head[26] = 1;
  head[28] = 24;
  put32(34, static_cast<unsigned>(rows.size()));
  bool ok = fwrite(head, 1, sizeof head, f) == sizeof head && fwrite(rows.data(), 1, rows.size(), f) == rows.size();
  return fclose(f) == 0 && ok;
}

// played: by hand (input from the player, until Escape) rather than scripted.
int RunScreen(bool played) {
  HWND window = OpenWindow();
  iDisplay* display = CreatePlane2D(window, kWidth, kHeight, true, true);
  if (!display) {
    printf("CreatePlane2D failed\n");
    return 1;
  }
  g_pDisplay = display;
  char path[MAX_PATH];
  iFilePackage* package = PackagePath(path) ? CreateFilePackage(path) : nullptr;
  Sprites sprites;
  if (!package || !LoadSprites(display, package, &sprites)) {
    printf("the sprites did not load\n");
    delete package;
    delete display;
    return 1;
  }
  InfoMessage(F("demo: %d x %d display, pixel format 0x%x"), display->GetWidth(), display->GetHeight(),
              display->GetPixelFormat());
  display->ShowFPS(true);
  PenDemo* pen = new PenDemo(display);  // primitives and transforms, top left
  InputDemo* player = new InputDemo(display, window, sprites.ship, !played);
  FilesDemo* files = new FilesDemo(display, package, sprites.ship);  // top middle and right
  LayerDemo* layer = new LayerDemo(display, sprites.background, sprites.glow);
  TextDemo* text = new TextDemo(display, package);  // GBK text in a panel, bottom left
  // Rain over the whole scene, on the real clock.
  iWeather* rain = CreateRain();
  rain->SetScreenSize(kWidth, kHeight);
  rain->SetAreaSize(kWidth, kHeight);
  rain->SetDensity(150);
  rain->Init(display, g_pScreenBuffer);
  rain->Start();
  RleDemo* rle = new RleDemo(display, sprites.ship);  // writes its files into the current folder
  // After the player: the box takes the keyboard focus in the game window.
  EditDemo* edit = new EditDemo(display, window, package, !played);
  g_editDemo = edit;
  g_media = new MediaDemo(window);  // background music through the run
  const DWORD start = timeGetTime();
  int frame = 0;
  // A few frames more while the text box's caret blinks off, so that the
  // screenshot's frame shows it after what was typed.
  for (; (frame < kFrames || played || !edit->CaretWasOn()) && !player->Quit() && PumpMessages(); ++frame) {
    g_frame = frame;
    player->Update(frame);
    edit->Update(frame);
    const int replayed = layer->Update(frame);
    if (frame < 5 || frame % 60 == 0)
      InfoMessage(F("demo: frame %d, the grid replayed %d of 16 cells of the background layer"), frame,
                  replayed);
    DrawFrame(display, sprites, layer->Layer(), frame);
    pen->Draw(g_pScreenBuffer, 8, 8, 260, 170, frame);
    files->Draw(g_pScreenBuffer, frame);
    rle->Draw(g_pScreenBuffer, frame);
    player->Draw(g_pScreenBuffer);
    rain->Update(0, 0);
    text->Draw(g_pScreenBuffer, frame);
    edit->DrawText(g_pScreenBuffer);
    display->UpdateScreen();
    // Drawn straight onto the back buffer: after the copy, before the frame is shown.
    edit->DrawOnBack();
    display->Present();
    // About 60 frames a second, as a game paces itself.
    const DWORD next = start + static_cast<DWORD>(frame + 1) * 16;
    while (static_cast<int>(next - timeGetTime()) > 0) Sleep(1);
  }
  const DWORD ms = timeGetTime() - start;
  InfoMessage(F("demo: %d frames in %lu ms"), frame, ms);
  printf("%d frames in %lu ms\n", frame, ms);
  files->SaveFrame(g_pScreenBuffer, "demo-frame");
  const bool saved = SaveScreenshot(display, "demo-screenshot.bmp");
  printf(saved ? "wrote demo-screenshot.bmp\n" : "could not write demo-screenshot.bmp\n");
  delete files;
  delete rain;  // gives its images back to the display
  delete text;
  delete layer;
  delete rle;
  const bool video = g_media->PlayVideo();  // after the frames, full screen
  delete g_media;
  g_media = nullptr;
  g_editDemo = nullptr;
  delete edit;
  delete player;
  delete pen;
  delete package;
  g_pDisplay = nullptr;
  delete display;  // and with it every bitmap it made
  // Then the 3D scene in the same window (demo/render3d_demo.cpp).
  const bool scene = RunRender3DDemo(window, kWidth, kHeight, 200, "demo-3d.png");
  // The window is left to the end of the process: under Wine, destroying a
  // DirectDraw window that has had a child window fails in the X server
  // (BadWindow on a reparent), which ends the process.
  return saved && scene && video ? 0 : 1;
}

}  // namespace

// "--play": the player moves the ship (arrow keys, mouse, left click) until
// Escape; otherwise a short script of injected input does.
int main(int argc, char** argv) {
  const bool played = argc > 1 && strcmp(argv[1], "--play") == 0;
  CreateDebugMessageOutput();
  LogProcessor();
  LogPackageFiles();
  int status = RunScreen(played);
  ReleaseDebugMessageOutput();
  printf("wrote Debug.htm\n");
  return status;
}

