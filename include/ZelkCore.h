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

// ---- Image-file readers ----------------------------------------------------

// ---- Bitmap fonts -----------------------------------------------------------

#endif
