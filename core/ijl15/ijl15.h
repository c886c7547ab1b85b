// The JPEG library interface the engine loads at run time from ijl15.dll:
// the properties record and the four entry points, as the engine uses them.
// Our ijl15.dll (this folder) implements it on libjpeg-turbo.
#ifndef ZELK_IJL15_H
#define ZELK_IJL15_H

#include <stdint.h>

#if defined(_WIN32)
#  define IJL_CALL __stdcall
#else
#  define IJL_CALL
#endif
#if defined(_WIN32) && defined(IJL15_BUILDING)
#  define IJL_EXPORT extern "C" __declspec(dllexport)
#else
#  define IJL_EXPORT extern "C"
#endif

// What ijlRead and ijlWrite do.
enum {
  IJL_JBUFF_READPARAMS = 1,       // size and components of the JPEG in JPGBytes
  IJL_JBUFF_READWHOLEIMAGE = 3,   // decode JPGBytes into DIBBytes
  IJL_JFILE_WRITEWHOLEIMAGE = 8,  // encode DIBBytes into the file JPGFile
};

// Colour spaces of the image in memory (DIBColor) and in the file (JPGColor).
enum {
  IJL_RGB = 1,
  IJL_BGR = 2,
  IJL_YCBCR = 3,
  IJL_G = 4,
  IJL_RGBA_FPX = 5,
  IJL_YCBCRA_FPX = 6,
  IJL_OTHER = 255,
};

// Chroma subsampling of a written file (JPGSubsampling).
enum { IJL_NONE = 0, IJL_411 = 1 };

// Results: 0 is success, every failure is negative.
typedef int IJLERR;
enum {
  IJL_OK = 0,
  IJL_INVALID_PROPERTIES = -1,  // null record, or not initialised by ijlInit
  IJL_BAD_IO_TYPE = -2,         // an operation this library does not do
  IJL_BAD_JPEG = -3,            // not a JPEG it can read, or damaged
  IJL_BAD_DIB = -4,             // the image in memory does not fit the request
  IJL_FILE_ERROR = -5,          // the output file cannot be written
  IJL_UNSUPPORTED = -6,         // a colour space or subsampling this library does not write
};

// The published properties record, which the library's original build and
// ours both read and write: every field 4 bytes in the 32-bit build, at
// offsets 0 to 80 in this order, then the library's own block from offset 88
// (8-byte aligned), which the caller only zeroes. The whole record is
// IJL_RECORD_BYTES long in the library's last 1.5 release.
enum { IJL_LOW_LEVEL_OFFSET = 88, IJL_RECORD_BYTES = 20072 };

typedef struct JPEG_CORE_PROPERTIES {
  uint32_t UseJPEGPROPERTIES;
  // The image in memory: rows top first, each DIBWidth x DIBChannels bytes
  // followed by DIBPadBytes bytes.
  unsigned char* DIBBytes;
  int32_t DIBWidth;
  int32_t DIBHeight;
  int32_t DIBPadBytes;
  int32_t DIBChannels;
  int32_t DIBColor;
  int32_t DIBSubsampling;
  // The JPEG: read from JPGBytes (JPGSizeBytes long), written to JPGFile.
  const char* JPGFile;
  unsigned char* JPGBytes;
  uint32_t JPGSizeBytes;
  int32_t JPGWidth;
  int32_t JPGHeight;
  int32_t JPGChannels;
  int32_t JPGColor;
  int32_t JPGSubsampling;
  int32_t JPGThumbWidth;
  int32_t JPGThumbHeight;
  int32_t cconversion_reqd;
  int32_t upsampling_reqd;
  int32_t jquality;  // 1 to 100
  // Kept by the library between ijlInit and ijlFree.
  alignas(8) unsigned char lowLevel[IJL_RECORD_BYTES - IJL_LOW_LEVEL_OFFSET];
} JPEG_CORE_PROPERTIES;

typedef IJLERR(IJL_CALL* IjlInitFn)(JPEG_CORE_PROPERTIES*);
typedef IJLERR(IJL_CALL* IjlFreeFn)(JPEG_CORE_PROPERTIES*);
typedef IJLERR(IJL_CALL* IjlReadFn)(JPEG_CORE_PROPERTIES*, int);
typedef IJLERR(IJL_CALL* IjlWriteFn)(JPEG_CORE_PROPERTIES*, int);

IJL_EXPORT IJLERR IJL_CALL ijlInit(JPEG_CORE_PROPERTIES* props);
IJL_EXPORT IJLERR IJL_CALL ijlFree(JPEG_CORE_PROPERTIES* props);
IJL_EXPORT IJLERR IJL_CALL ijlRead(JPEG_CORE_PROPERTIES* props, int ioType);
IJL_EXPORT IJLERR IJL_CALL ijlWrite(JPEG_CORE_PROPERTIES* props, int ioType);

#endif
