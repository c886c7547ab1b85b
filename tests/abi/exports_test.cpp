// What Zelk.dll exports by name: every plain function and global of the
// built subsystems, with the types the game is compiled against, and the
// special members of the exported interfaces and records. The names are
// the Itanium manglings of the declared signatures, written out by hand, so
// a changed argument type shows as a missing export.
// Zelk.h first: the networking header brings in WinSock 2 before windows.h.
#include "Zelk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Export {
  std::string name;
  void* declared;  // the header's entity as the game links it; null for special members
};

HMODULE Library() { return GetModuleHandleA("Zelk.dll"); }

void ExpectExports(const std::vector<Export>& table) {
  HMODULE dll = Library();
  ASSERT_NE(nullptr, dll);
  for (const Export& e : table) {
    void* found = reinterpret_cast<void*>(GetProcAddress(dll, e.name.c_str()));
    EXPECT_NE(nullptr, found) << e.name << " is not exported";
    if (found != nullptr && e.declared != nullptr) {
      EXPECT_EQ(e.declared, found) << e.name << " is not what the header binds to";
    }
  }
}

// The function of exactly this type, as the header declares it.
#define ZELK_FN(mangled, type, name) \
  { mangled, reinterpret_cast<void*>(static_cast<type>(&name)) }
#define ZELK_DATA(name) \
  { #name, reinterpret_cast<void*>(&name) }
#define ZELK_MEMBER(mangled) \
  { mangled, nullptr }

// Constructor, copy constructor, the three destructor entries (the vtable's
// two and the base one) and the assignment, of an interface whose mangled
// class name is cls.
std::vector<Export> SpecialMembers(const std::string& cls) {
  std::vector<Export> out;
  for (const char* suffix : {"C1Ev", "C2Ev", "C1ERKS_", "C2ERKS_", "D0Ev", "D1Ev", "D2Ev", "aSERKS_"})
    out.push_back({"_ZN" + cls + suffix, nullptr});
  return out;
}

TEST(Exports, MessagesAndTheDebugLog) {
  ExpectExports({
      ZELK_FN("_Z6FailedPcz", long (*)(char*, ...), Failed),
      ZELK_FN("_Z7WarningPcz", void (*)(char*, ...), Warning),
      ZELK_FN("_Z9LastErrorv", void (*)(), LastError),
      ZELK_FN("_Z12DebugMessagePcz", void (*)(char*, ...), DebugMessage),
      ZELK_FN("_Z12ErrorMessagePcz", void (*)(char*, ...), ErrorMessage),
      ZELK_FN("_Z11InfoMessagePcz", void (*)(char*, ...), InfoMessage),
      ZELK_FN("_Z18OutputDebugMessagePcz", void (*)(char*, ...), OutputDebugMessage),
      ZELK_FN("_Z24CreateDebugMessageOutputv", void (*)(), CreateDebugMessageOutput),
      ZELK_FN("_Z25ReleaseDebugMessageOutputv", void (*)(), ReleaseDebugMessageOutput),
  });
}

TEST(Exports, ProcessorFactsAndUtilities) {
  ExpectExports({
      ZELK_FN("_Z10GetCPUNamev", char* (*)(), GetCPUName),
      ZELK_FN("_Z10GetCPUCapsv", unsigned long (*)(), GetCPUCaps),
      ZELK_FN("_Z11GetCPUSpeedv", int (*)(), GetCPUSpeed),
      ZELK_FN("_Z5IsMMXv", bool (*)(), IsMMX),
      ZELK_FN("_Z6IsSIMDv", bool (*)(), IsSIMD),
      ZELK_FN("_Z6Randomi", long (*)(int), Random),
      ZELK_FN("_Z14gameIsOverRectP8tagPOINTiiii", bool (*)(POINT*, int, int, int, int), gameIsOverRect),
      ZELK_FN("_Z14gameIsOverRectP8tagPOINTP7tagRECT", bool (*)(POINT*, RECT*), gameIsOverRect),
      ZELK_FN("_Z14gameIsOverRectiiiiii", bool (*)(int, int, int, int, int, int), gameIsOverRect),
      ZELK_FN("_Z14gameIsOverRectiiP7tagRECT", bool (*)(int, int, RECT*), gameIsOverRect),
  });
}

TEST(Exports, FilePackagesAndIniFiles) {
  ExpectExports({
      ZELK_FN("_Z17CreateFilePackagev", iFilePackage* (*)(), CreateFilePackage),
      ZELK_FN("_Z17CreateFilePackagePKc", iFilePackage* (*)(const char*), CreateFilePackage),
      ZELK_FN("_Z13GetFileLengthPcP12iFilePackage", long (*)(char*, iFilePackage*), GetFileLength),
      ZELK_FN("_Z13CreateIniFilev", iIniFile* (*)(), CreateIniFile),
      ZELK_FN("_Z13CreateIniFilePcP12iFilePackage", iIniFile* (*)(char*, iFilePackage*), CreateIniFile),
  });
  ExpectExports(SpecialMembers("12iFilePackage"));
  ExpectExports(SpecialMembers("8iIniFile"));
}

TEST(Exports, ImageReadersAndFonts) {
  ExpectExports({
      ZELK_FN("_Z11LoadFromTGAPcP13GRAPHICS_FILEP12iFilePackage",
              void (*)(char*, GRAPHICS_FILE*, iFilePackage*), LoadFromTGA),
      ZELK_FN("_Z11LoadFromBMPPcP13GRAPHICS_FILEP12iFilePackage",
              void (*)(char*, GRAPHICS_FILE*, iFilePackage*), LoadFromBMP),
      ZELK_FN("_Z11LoadFromJPGPcP13GRAPHICS_FILEP12iFilePackage",
              void (*)(char*, GRAPHICS_FILE*, iFilePackage*), LoadFromJPG),
      ZELK_MEMBER("_ZN13GRAPHICS_FILEaSERKS_"),
      ZELK_FN("_Z13ZF_CreateFontPcP12iFilePackage", tagFont* (*)(char*, iFilePackage*), ZF_CreateFont),
      ZELK_FN("_Z14ZF_ReleaseFontP7tagFont", void (*)(tagFont*), ZF_ReleaseFont),
      ZELK_FN("_Z27ZF_GetPixelLengthFromStringPcP7tagFont", long (*)(char*, tagFont*),
              ZF_GetPixelLengthFromString),
      ZELK_MEMBER("_ZN7tagFontaSERKS_"),
  });
}

TEST(Exports, DisplayGlobalsAndFunctions) {
  ExpectExports({
      ZELK_DATA(g_pDisplay),
      ZELK_DATA(g_pScreenBuffer),
      ZELK_FN("_Z13CreatePlane2DP6HWND__iibb", iDisplay* (*)(HWND, int, int, bool, bool), CreatePlane2D),
      ZELK_FN("_Z11GetGraphicsv", iDisplay* (*)(), GetGraphics),
      ZELK_FN("_Z6RGB2Hihhh", WORD (*)(unsigned char, unsigned char, unsigned char), RGB2Hi),
      ZELK_MEMBER("_ZN10tagPaletteaSERKS_"),
  });
  ExpectExports(SpecialMembers("8iDisplay"));
  ExpectExports(SpecialMembers("8iBitmapX"));
}

TEST(Exports, KeyboardAndMouse) {
  ExpectExports({
      ZELK_DATA(g_pKeyboard),
      ZELK_FN("_Z14CreateKeyboardP11HINSTANCE__P6HWND__", iKeyboard* (*)(HINSTANCE, HWND), CreateKeyboard),
      ZELK_FN("_Z11GetKeyboardv", iKeyboard* (*)(), GetKeyboard),
      ZELK_DATA(g_pMouse),
      ZELK_FN("_Z11CreateMouseP11HINSTANCE__P6HWND__", iMouse* (*)(HINSTANCE, HWND), CreateMouse),
      ZELK_FN("_Z8GetMousev", iMouse* (*)(), GetMouse),
      ZELK_MEMBER("_ZN11tagMouseKeyaSERKS_"),
  });
  ExpectExports(SpecialMembers("9iKeyboard"));
  ExpectExports(SpecialMembers("6iMouse"));
}

TEST(Exports, Networking) {
  ExpectExports({
      ZELK_FN("_Z9CreateNetv", iNet* (*)(), CreateNet),
      ZELK_FN("_Z15CreateClientNetv", iNet* (*)(), CreateClientNet),
      ZELK_FN("_Z15CreateServerNetv", iNet* (*)(), CreateServerNet),
      ZELK_FN("_Z13InitWinSocketv", long (*)(), InitWinSocket),
      ZELK_FN("_Z16ReleaseWinSocketv", long (*)(), ReleaseWinSocket),
      ZELK_FN("_Z16GetLocalIPNumberv", long (*)(), GetLocalIPNumber),
      ZELK_FN("_Z10GetLocalIPl", char* (*)(long), GetLocalIP),
  });
  ExpectExports(SpecialMembers("4iNet"));
}

// The game reads and writes the globals through the same cells the library
// uses.
TEST(Exports, GlobalsAreSharedWithTheLibrary) {
  iDisplay* before = g_pDisplay;
  g_pDisplay = reinterpret_cast<iDisplay*>(0x1234);
  EXPECT_EQ(g_pDisplay, GetGraphics());
  g_pDisplay = before;

  iKeyboard* keyboard = g_pKeyboard;
  g_pKeyboard = reinterpret_cast<iKeyboard*>(0x5678);
  EXPECT_EQ(g_pKeyboard, GetKeyboard());
  g_pKeyboard = keyboard;

  iMouse* mouse = g_pMouse;
  g_pMouse = reinterpret_cast<iMouse*>(0x9ABC);
  EXPECT_EQ(g_pMouse, GetMouse());
  g_pMouse = mouse;
}

}  // namespace
