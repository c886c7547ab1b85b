// What Zelk.dll exports by name: every plain function and global of the
// built subsystems, with the types the game is compiled against, and the
// special members of the exported interfaces and records, and nothing else.
// The names are the Itanium manglings of the declared signatures, written out
// by hand, so a changed argument type shows as a missing export.
// Zelk.h first: the networking header brings in WinSock 2 before windows.h.
#include "Zelk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct Export {
  std::string name;
  void* declared;  // the header's entity as the game links it; null for special members
};

HMODULE Library() { return GetModuleHandleA("Zelk.dll"); }

// The rows of one subsystem, in groups.
using Table = std::vector<std::vector<Export>>;

void ExpectExports(const Table& table) {
  HMODULE dll = Library();
  ASSERT_NE(nullptr, dll);
  for (const auto& group : table) {
    for (const Export& e : group) {
      void* found = reinterpret_cast<void*>(GetProcAddress(dll, e.name.c_str()));
      EXPECT_NE(nullptr, found) << e.name << " is not exported";
      if (found != nullptr && e.declared != nullptr) {
        EXPECT_EQ(e.declared, found) << e.name << " is not what the header binds to";
      }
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

Table MessagesAndTheDebugLogTable() {
  return {{
      ZELK_FN("_Z6FailedPcz", long (*)(char*, ...), Failed),
      ZELK_FN("_Z7WarningPcz", void (*)(char*, ...), Warning),
      ZELK_FN("_Z9LastErrorv", void (*)(), LastError),
      ZELK_FN("_Z12DebugMessagePcz", void (*)(char*, ...), DebugMessage),
      ZELK_FN("_Z12ErrorMessagePcz", void (*)(char*, ...), ErrorMessage),
      ZELK_FN("_Z11InfoMessagePcz", void (*)(char*, ...), InfoMessage),
      ZELK_FN("_Z18OutputDebugMessagePcz", void (*)(char*, ...), OutputDebugMessage),
      ZELK_FN("_Z24CreateDebugMessageOutputv", void (*)(), CreateDebugMessageOutput),
      ZELK_FN("_Z25ReleaseDebugMessageOutputv", void (*)(), ReleaseDebugMessageOutput),
  }};
}

TEST(Exports, MessagesAndTheDebugLog) { ExpectExports(MessagesAndTheDebugLogTable()); }

Table ProcessorFactsAndUtilitiesTable() {
  return {{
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
  }};
}

TEST(Exports, ProcessorFactsAndUtilities) { ExpectExports(ProcessorFactsAndUtilitiesTable()); }

Table FilePackagesAndIniFilesTable() {
  return {{
      ZELK_FN("_Z17CreateFilePackagev", iFilePackage* (*)(), CreateFilePackage),
      ZELK_FN("_Z17CreateFilePackagePKc", iFilePackage* (*)(const char*), CreateFilePackage),
      ZELK_FN("_Z13GetFileLengthPcP12iFilePackage", long (*)(char*, iFilePackage*), GetFileLength),
      ZELK_FN("_Z13CreateIniFilev", iIniFile* (*)(), CreateIniFile),
      ZELK_FN("_Z13CreateIniFilePcP12iFilePackage", iIniFile* (*)(char*, iFilePackage*), CreateIniFile),
  }, SpecialMembers("12iFilePackage"), SpecialMembers("8iIniFile")};
}

TEST(Exports, FilePackagesAndIniFiles) { ExpectExports(FilePackagesAndIniFilesTable()); }

Table ImageReadersAndFontsTable() {
  return {{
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
  }};
}

TEST(Exports, ImageReadersAndFonts) { ExpectExports(ImageReadersAndFontsTable()); }

Table DisplayGlobalsAndFunctionsTable() {
  return {{
      ZELK_DATA(g_pDisplay),
      ZELK_DATA(g_pScreenBuffer),
      ZELK_FN("_Z13CreatePlane2DP6HWND__iibb", iDisplay* (*)(HWND, int, int, bool, bool), CreatePlane2D),
      ZELK_FN("_Z11GetGraphicsv", iDisplay* (*)(), GetGraphics),
      ZELK_FN("_Z6RGB2Hihhh", WORD (*)(unsigned char, unsigned char, unsigned char), RGB2Hi),
      ZELK_MEMBER("_ZN10tagPaletteaSERKS_"),
  }, SpecialMembers("8iDisplay"), SpecialMembers("8iBitmapX")};
}

TEST(Exports, DisplayGlobalsAndFunctions) { ExpectExports(DisplayGlobalsAndFunctionsTable()); }

Table WeatherTable() {
  return {{
      ZELK_FN("_Z10CreateRainv", iWeather* (*)(), CreateRain),
      ZELK_FN("_Z10CreateSnowv", iWeather* (*)(), CreateSnow),
  }, SpecialMembers("8iWeather")};
}

TEST(Exports, Weather) { ExpectExports(WeatherTable()); }

Table TextEntryControlsTable() {
  return {{
      ZELK_DATA(g_pActiveCustomEdit),
      ZELK_FN("_Z16CreateCustomEditP6HWND__P8iDisplayllllbbbb",
              iCustomEdit* (*)(HWND, iDisplay*, long, long, long, long, bool, bool, bool, bool), CreateCustomEdit),
      ZELK_FN("_Z19SetActiveCustomEditP11iCustomEdit", void (*)(iCustomEdit*), SetActiveCustomEdit),
      ZELK_FN("_Z19GetActiveCustomEditv", iCustomEdit* (*)(), GetActiveCustomEdit),
      ZELK_FN("_Z14ShowCustomEditv", void (*)(), ShowCustomEdit),
      ZELK_FN("_Z16RemoveCustomEditP11iCustomEdit", void (*)(iCustomEdit*), RemoveCustomEdit),
      ZELK_FN("_Z17ReleaseCustomEditv", void (*)(), ReleaseCustomEdit),
  }, SpecialMembers("11iCustomEdit")};
}

TEST(Exports, TextEntryControls) { ExpectExports(TextEntryControlsTable()); }

Table KeyboardAndMouseTable() {
  return {{
      ZELK_DATA(g_pKeyboard),
      ZELK_FN("_Z14CreateKeyboardP11HINSTANCE__P6HWND__", iKeyboard* (*)(HINSTANCE, HWND), CreateKeyboard),
      ZELK_FN("_Z11GetKeyboardv", iKeyboard* (*)(), GetKeyboard),
      ZELK_DATA(g_pMouse),
      ZELK_FN("_Z11CreateMouseP11HINSTANCE__P6HWND__", iMouse* (*)(HINSTANCE, HWND), CreateMouse),
      ZELK_FN("_Z8GetMousev", iMouse* (*)(), GetMouse),
      ZELK_MEMBER("_ZN11tagMouseKeyaSERKS_"),
  }, SpecialMembers("9iKeyboard"), SpecialMembers("6iMouse")};
}

TEST(Exports, KeyboardAndMouse) { ExpectExports(KeyboardAndMouseTable()); }

Table NetworkingTable() {
  return {{
      ZELK_FN("_Z9CreateNetv", iNet* (*)(), CreateNet),
      ZELK_FN("_Z15CreateClientNetv", iNet* (*)(), CreateClientNet),
      ZELK_FN("_Z15CreateServerNetv", iNet* (*)(), CreateServerNet),
      ZELK_FN("_Z13InitWinSocketv", long (*)(), InitWinSocket),
      ZELK_FN("_Z16ReleaseWinSocketv", long (*)(), ReleaseWinSocket),
      ZELK_FN("_Z16GetLocalIPNumberv", long (*)(), GetLocalIPNumber),
      ZELK_FN("_Z10GetLocalIPl", char* (*)(long), GetLocalIP),
  }, SpecialMembers("4iNet")};
}

TEST(Exports, Networking) { ExpectExports(NetworkingTable()); }

Table Render3DTable() {
  return {{
      ZELK_DATA(g_pReal3D),
      ZELK_FN("_Z12CreateReal3DP6HWND__iiib", i3DRender* (*)(HWND, int, int, int, bool), CreateReal3D),
      ZELK_FN("_Z9GetReal3Dv", i3DRender* (*)(), GetReal3D),
  }, SpecialMembers("9i3DRender"), SpecialMembers("8iTexture"), SpecialMembers("7iMapped"),
     SpecialMembers("5iMesh")};
}

TEST(Exports, Render3D) { ExpectExports(Render3DTable()); }

// The names in an export directory of a loaded module.
std::vector<std::string> ExportedNames(HMODULE module) {
  std::vector<std::string> names;
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (dir.Size == 0) return names;
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  const auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i)
    names.emplace_back(reinterpret_cast<const char*>(base + nameRvas[i]));
  return names;
}

// The interfaces' and the public records' own tables and type information,
// which a game's classes that derive from them refer to.
std::vector<std::string> ClassDataOf(const std::vector<std::string>& classes) {
  std::vector<std::string> out;
  for (const std::string& cls : classes) {
    out.push_back("_ZTV" + cls);
    out.push_back("_ZTI" + cls);
  }
  return out;
}

// The public header's two locked containers of the network, whole.
std::vector<std::string> NetContainerMembers() {
  std::vector<std::string> out;
  for (const char* cls : {"13NetClientList", "15NetReceiveQueue"})
    for (const char* suffix : {"C1Ev", "C2Ev", "D1Ev", "D2Ev", "4LockEv", "6UnlockEv", "4sizeEv", "5emptyEv",
                               "5clearEv"})
      out.push_back(std::string("_ZN") + cls + suffix);
  for (const char* name : {"_ZN13NetClientList2atEm", "_ZN13NetClientList9push_backEP4iNet",
                           "_ZN13NetClientList6removeEP4iNet", "_ZN15NetReceiveQueue2atEm",
                           "_ZN15NetReceiveQueue4PeekEmPvm", "_ZN15NetReceiveQueue6AppendEPKvm",
                           "_ZN15NetReceiveQueue7DiscardEm"})
    out.push_back(name);
  return out;
}

// Every exported name is one a game uses. The one kind of name g++ for
// MinGW exports by itself is the type information (_ZTI) of each class that
// derives from an exported class: data only, nothing a game can call, so it
// is let through.
TEST(Exports, NothingElse) {
  std::set<std::string> expected;
  for (auto table : {MessagesAndTheDebugLogTable, ProcessorFactsAndUtilitiesTable, FilePackagesAndIniFilesTable,
                     ImageReadersAndFontsTable, DisplayGlobalsAndFunctionsTable, WeatherTable,
                     TextEntryControlsTable, KeyboardAndMouseTable, NetworkingTable, Render3DTable})
    for (const auto& group : table())
      for (const Export& e : group) expected.insert(e.name);
  for (const std::string& name : ClassDataOf({"12iFilePackage", "8iIniFile", "8iBitmapX", "8iDisplay",
                                              "8iWeather", "11iCustomEdit", "9iKeyboard", "6iMouse", "4iNet",
                                              "9i3DRender", "8iTexture", "7iMapped", "5iMesh"}))
    expected.insert(name);
  for (const std::string& name : NetContainerMembers()) expected.insert(name);
  for (const std::string& name : ExportedNames(Library())) {
    if (name.rfind("_ZTI", 0) == 0) continue;
    EXPECT_TRUE(expected.count(name) != 0) << name << " is exported but is not the game's";
  }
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

  i3DRender* renderer = g_pReal3D;
  g_pReal3D = reinterpret_cast<i3DRender*>(0xDEF0);
  EXPECT_EQ(g_pReal3D, GetReal3D());
  g_pReal3D = renderer;
}

}  // namespace
