// Zelk core services: messages and the debug log, processor facts and small
// utilities, file packages, INI files, image-file readers and bitmap fonts.
#ifndef ZELK_CORE_H
#define ZELK_CORE_H

#include "ZelkPlatform.h"

// ---- Messages and the debug log ----------------------------------------

// Fatal-error report: logged, then an OK/Cancel box. OK ends the process
// with exit code -1; Cancel returns -1.
ZELK_API long Failed(char* format, ...);
// Warning box with an OK button; not logged.
ZELK_API void Warning(char* format, ...);
// Two boxes: the calling thread's last Windows error code, then its text.
ZELK_API void LastError();
ZELK_API void DebugMessage(char* format, ...);
ZELK_API void ErrorMessage(char* format, ...);
ZELK_API void InfoMessage(char* format, ...);
// Accepts a trace message and discards it.
ZELK_API void OutputDebugMessage(char* format, ...);
// Creates "Debug.htm" in the current directory and writes its header.
ZELK_API void CreateDebugMessageOutput();
// Writes the footer and closes the log.
ZELK_API void ReleaseDebugMessageOutput();

// ---- Processor facts and small utilities --------------------------------

ZELK_API char* GetCPUName();
ZELK_API unsigned long GetCPUCaps();
ZELK_API int GetCPUSpeed();
ZELK_API bool IsMMX();
ZELK_API bool IsSIMD();
// 0 to n (n to 0 for a negative n); n only when the generator gives 32767.
ZELK_API long Random(int n);
// Strict inside tests: a point on an edge is outside.
ZELK_API bool gameIsOverRect(POINT* p, int x, int y, int w, int h);
ZELK_API bool gameIsOverRect(POINT* p, RECT* r);
ZELK_API bool gameIsOverRect(int px, int py, int x, int y, int w, int h);
ZELK_API bool gameIsOverRect(int px, int py, RECT* r);

// ---- File packages --------------------------------------------------------

// An open zip package from which whole entries are read by name. Entry names
// use '/' between folders and match without regard to ASCII case. Made by
// CreateFilePackage; destroyed by delete. Read only.
class ZELK_API iFilePackage {
 public:
  iFilePackage();
  iFilePackage(const iFilePackage&);
  virtual ~iFilePackage();
  iFilePackage& operator=(const iFilePackage&);  // copies nothing

  // Opens the zip archive at path and keeps path as the package's name.
  virtual void Open(const char* path) = 0;
  // Makes the entry name current; true when found (the current entry is
  // kept otherwise).
  virtual bool LocateFile(const char* name) = 0;
  // Uncompressed size in bytes of the current entry; an entry claiming more
  // than a long holds gives LONG_MAX (2^31 - 1), never a negative size.
  virtual long GetCurrentFileSize() = 0;
  // Reads the whole current entry into buffer. *size is the buffer's size on
  // entry; on return it is, like the result, the count of bytes read: the
  // entry's size unless the read fell short (which is reported).
  virtual long ReadCurrentFile(unsigned char* buffer, int* size) = 0;
  virtual void Reserved5() = 0;
  // The path last given to Open (owned by the package).
  virtual char* GetPackageName() = 0;
};

// A package with no archive open.
ZELK_API iFilePackage* CreateFilePackage();
// A package opened on path; returned even when the open failed (reported).
ZELK_API iFilePackage* CreateFilePackage(const char* path);
// Size in bytes of the entry name of package, or of the disk file name when
// package is null: from 0 to 2^31 - 2. 0, after the missing-entry or
// missing-file report, when it cannot be found or claims 2^31 - 1 bytes or
// more (no 32-bit game can read it whole); never negative.
ZELK_API long GetFileLength(char* name, iFilePackage* package);

// ---- INI files --------------------------------------------------------------

// One INI text held in memory as the file's exact bytes, read and edited by
// section and key. Texts returned by the reads are new arrays that the
// caller releases with delete[]. Made by CreateIniFile; destroyed by delete.
class ZELK_API iIniFile {
 public:
  iIniFile();
  iIniFile(const iIniFile&);
  virtual ~iIniFile();
  iIniFile& operator=(const iIniFile&);  // copies nothing

  // The text (not NUL-terminated; valid until the next write, Load or Close);
  // null when none is held.
  virtual char* GetData() = 0;
  // 1 + the number of line feeds before pos.
  virtual int GetLineNumber(int pos) = 0;
  // Reads the whole file from the package, or from the disk when package is
  // null; true when a non-empty text was read.
  virtual bool Load(char* name, iFilePackage* package) = 0;
  virtual void Close() = 0;
  // Writes the text to name, or to the loaded file's name when name is null;
  // false when the file cannot be created or written.
  virtual bool Save(char* name) = 0;
  // Value of the index-th line after the header; -1 when there is none.
  virtual int ReadIntAt(char* section, int index) = 0;
  // Value of the key; 0 when there is none.
  virtual int ReadInt(char* section, char* key) = 0;
  virtual char* ReadStringAt(char* section, int index) = 0;  // null when none
  virtual char* ReadString(char* section, char* key) = 0;    // null when none
  // Key of the index-th line after the header (a 64-byte text); empty when none.
  virtual char* ReadKeyAt(char* section, int index) = 0;
  // Sets the key's value in its section, adding the section or the line.
  virtual bool WriteString(char* section, char* key, char* value) = 0;
  virtual bool WriteInt(char* section, char* key, int value) = 0;
  virtual int GetKeyCount(char* section) = 0;
  // Position of the line that ends the section's entries; -1 when missing.
  virtual int FindSectionEnd(char* section) = 0;
};

// An empty INI object, or one loaded from a package or the disk (returned
// even when the load fails).
ZELK_API iIniFile* CreateIniFile();
ZELK_API iIniFile* CreateIniFile(char* name, iFilePackage* package);

// ---- Image-file readers ----------------------------------------------------

// A decoded image. pixels is a new array (release it with delete[]), null
// when the read failed. Layouts:
//   LoadFromTGA: 4 bytes a pixel, top row first, no padding; each pixel is
//     the 32-bit value R<<24 | G<<16 | B<<8 | A (in memory A, B, G, R); A is
//     255 unless the file is 32-bit, when hasAlpha is 1.
//   LoadFromBMP: 3 bytes a pixel R, G, B, top row first, no padding.
//   LoadFromJPG: 3 bytes a pixel B, G, R, top row first, each row padded to
//     a multiple of 4 bytes; a 4-component file gives 4 bytes B, G, R, A
//     (colours multiplied by A) with no padding.
struct ZELK_API GRAPHICS_FILE {
  int32_t width;
  int32_t height;
  uint8_t hasAlpha;
  unsigned char* pixels;

  GRAPHICS_FILE& operator=(const GRAPHICS_FILE&);  // copies each field
};

// Each reads name from package (or from the disk when package is null) into
// *file. A missing file is reported; a file that fails its checks leaves
// pixels null (and width and height as they were) with no message.
ZELK_API void LoadFromTGA(char* name, GRAPHICS_FILE* file, iFilePackage* package);
ZELK_API void LoadFromBMP(char* name, GRAPHICS_FILE* file, iFilePackage* package);
// Decodes through ijl15.dll, loaded from the folder of Zelk.dll or of the
// program only.
ZELK_API void LoadFromJPG(char* name, GRAPHICS_FILE* file, iFilePackage* package);

// ---- Bitmap fonts -----------------------------------------------------------

// A bitmap font loaded by ZF_CreateFont. The drawing values (spacing, mode,
// blendAlpha, colour2) may be changed by the game.
struct ZELK_API tagFont {
  int32_t kind;         // byte 1 of the file: 16 widens single-byte glyphs by a column
  int32_t wideWidth;    // width of a double-byte glyph
  int32_t height;       // height of every glyph
  int32_t narrowWidth;  // width of a single-byte glyph
  int32_t narrowSize;   // bytes per single-byte glyph
  int32_t wideSize;     // bytes per double-byte glyph
  unsigned char* glyphs;  // the glyph data (fileLength - 4 bytes), owned by the record
  char reserved[40];
  int32_t fileLength;  // size of the font file in bytes
  int32_t spacing;     // pixels added after every character
  int32_t spare1;      // 1 at creation; not read by the library
  int32_t spare2;      // 16 at creation; not read by the library
  int32_t mode;        // drawing mode: 2 blends the pixels of value 2
  int32_t blendAlpha;  // alpha of blended pixels of value 2
  uint16_t colour2;    // second colour, in the display's pixel format

  tagFont& operator=(const tagFont&);  // copies all of it
};

// Loads a font file from the package, or from the disk when package is null;
// null when it is missing or shorter than its header.
ZELK_API tagFont* ZF_CreateFont(char* name, iFilePackage* package);
// Releases the glyph data and the record; nothing for null.
ZELK_API void ZF_ReleaseFont(tagFont* font);
// Width in pixels of the text drawn on one line.
ZELK_API long ZF_GetPixelLengthFromString(char* text, tagFont* font);

#endif
