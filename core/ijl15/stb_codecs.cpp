// The stb image codecs (Debian's libstb-dev), compiled once: the JPEG
// decoder from memory and the JPEG encoder through a write callback.
#include <stdlib.h>

// Zeroed blocks: a table that a damaged file never defines reads as zeros
// rather than as whatever the heap held.
#define STBI_MALLOC(size) calloc(1, size)
#define STBI_REALLOC(p, size) realloc(p, size)
#define STBI_FREE(p) free(p)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
