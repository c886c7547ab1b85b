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

// ---- INI files --------------------------------------------------------------

class iFilePackage;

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

// ---- Bitmap fonts -----------------------------------------------------------

class iFilePackage;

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
