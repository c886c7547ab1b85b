// The demo game: a small Win32 program that drives Zelk.dll as a game would.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "ZelkCore.h"

namespace {

char* F(const char* s) { return const_cast<char*>(s); }

void LogProcessor() {
  char vendor[13];
  lstrcpynA(vendor, GetCPUName(), sizeof vendor);
  printf("processor: %s, MMX %s, SSE %s, caps 0x%08lx\n", vendor, IsMMX() ? "yes" : "no",
         IsSIMD() ? "yes" : "no", GetCPUCaps());
  InfoMessage(F("demo: processor %s, caps 0x%08lx"), vendor, GetCPUCaps());
}

// Reads the INI file and the image from the package the build puts beside
// the demo program, and logs what they hold.
void LogPackageFiles() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* slash = n && n < MAX_PATH ? strrchr(path, '\\') : nullptr;
  if (!slash || slash + sizeof "demo.zip" >= path + MAX_PATH) return;
  strcpy(slash + 1, "demo.zip");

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

}  // namespace

int main() {
  CreateDebugMessageOutput();
  LogProcessor();
  LogPackageFiles();
  ReleaseDebugMessageOutput();
  printf("wrote Debug.htm\n");
  return 0;
}
