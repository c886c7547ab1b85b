// Export macro and the few platform types the public headers use.
//
// On Windows these are the real Win32 types. The host build (the pure
// computation tested natively under the sanitizers) gets a minimal stand-in
// with the same widths as 32-bit Windows.
#ifndef ZELK_PLATFORM_H
#define ZELK_PLATFORM_H

#include <stdint.h>

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#  if defined(ZELK_STATIC)
#    define ZELK_API
#  elif defined(ZELK_BUILDING)
#    define ZELK_API __declspec(dllexport)
#  else
#    define ZELK_API __declspec(dllimport)
#  endif
#else
#  define ZELK_API
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int32_t BOOL;
typedef int32_t HRESULT;
typedef void* HWND;
typedef void* HDC;
typedef void* HANDLE;
typedef void* HINSTANCE;
typedef struct tagPOINT { LONG x; LONG y; } POINT;
typedef struct tagRECT { LONG left; LONG top; LONG right; LONG bottom; } RECT;
typedef uint32_t ULONG;
typedef uint32_t COLORREF;
typedef void* HFONT;
typedef uint32_t UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// The three first operations of every COM object, so that owners can release
// what they hold in both builds.
struct IUnknown {
  virtual HRESULT QueryInterface(const void* iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};
#endif

#endif
