// A JPEG library that reads but cannot write: ijlInit, ijlRead and ijlFree
// only, so a saver must find ijlWrite missing before it calls anything.
#include <windows.h>

extern "C" __declspec(dllexport) int __stdcall ijlInit(void*) { return 0; }
extern "C" __declspec(dllexport) int __stdcall ijlRead(void*, int) { return 0; }
extern "C" __declspec(dllexport) int __stdcall ijlFree(void*) { return 0; }
