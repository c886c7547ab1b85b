// The demo game: a small Win32 program that drives Zelk.dll as a game would.
#include <windows.h>
#include <stdio.h>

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

}  // namespace

int main() {
  CreateDebugMessageOutput();
  LogProcessor();
  ReleaseDebugMessageOutput();
  printf("wrote Debug.htm\n");
  return 0;
}
