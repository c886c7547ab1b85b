// The savers: animation packages and RLE16/RLE8 files (the engine's own
// formats, colours in 565 whatever the display's format) and 24-bit BMP
// files. Each file is built whole in memory and written in one call.
// (iBitmapX::SaveJPG, which loads the JPEG library, is in win/.)
#include <new>
#include <stdexcept>

#include "core/disk_file.h"
#include "core/library_text.h"
#include "graphics2d/bitmap/animation.h"
#include "graphics2d/bitmap/pixel/engine_files.h"
#include "graphics2d/bitmap/pixel/rle_encoder.h"
#include "graphics2d/bitmap/saver_pixels.h"

using zelk::Text;

namespace {

namespace files = zelk::files;
using zelk::CDiskFile;

// "出现无法识别的位图格式"
const char kUnknownFormat[] = "\xb3\xf6\xcf\xd6\xce\xde\xb7\xa8\xca\xb6\xb1\xf0\xb5\xc4\xce\xbb\xcd\xbc\xb8\xf1\xca\xbd";

// A pixel split into 8-bit red, green and blue by the display that owns the
// bitmap; a bitmap without one holds 565 already.
void Split(iDisplay* owner, uint16_t pixel, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (owner) {
    *r = *g = *b = 0;
    owner->ColorToRGB(pixel, r, g, b);
  } else {
    *r = static_cast<uint8_t>((pixel >> 8) & 0xF8);
    *g = static_cast<uint8_t>((pixel >> 3) & 0xFC);
    *b = static_cast<uint8_t>((pixel & 0x1F) << 3);
  }
}

uint16_t To565(iDisplay* owner, uint16_t pixel) {
  uint8_t r, g, b;
  Split(owner, pixel, &r, &g, &b);
  return files::Pack565(r, g, b);
}

files::FrameShape ShapeOf(iBitmapX* bitmap, int32_t offsetX = 0, int32_t offsetY = 0) {
  files::FrameShape s;
  s.width = bitmap->GetWidth();
  s.height = bitmap->GetHeight();
  s.pad = bitmap->GetPitchPad();
  s.offsetX = offsetX;
  s.offsetY = offsetY;
  return s;
}

// A 16-bit bitmap whose stored rows (pitch x height, pads included) are the
// package's rows and which the reader can read back: a pitch that is width
// plus the pad its width gives, sizes that fit the header words.
bool FitsPackage(iBitmapX* bitmap) {
  const int format = bitmap->GetFormat();
  if ((format != BFMT_BUFFER16 && format != BFMT_BUFFER16_ALPHA) || !bitmap->GetBuffer()) return false;
  const files::FrameShape s = ShapeOf(bitmap);
  return files::FrameFits(s) && bitmap->GetPitch() == s.width + s.pad;
}

// The size of the bitmap's own picture. An animation answers GetWidth and
// GetHeight for its current frame, but the BMP and JPEG savers it keeps
// from CBitmapX see its own empty bitmap.
int32_t OwnWidth(CBitmapX* bitmap) { return bitmap->CBitmapX::GetWidth(); }
int32_t OwnHeight(CBitmapX* bitmap) { return bitmap->CBitmapX::GetHeight(); }

// Rows of width pixels to read: a buffer whose rows are at least that wide.
bool HasRows(CBitmapX* bitmap) {
  const int32_t width = OwnWidth(bitmap), height = OwnHeight(bitmap);
  return width >= 0 && height >= 0 &&
         (bitmap->GetBuffer() ? bitmap->GetPitch() >= width : width == 0 || height == 0);
}

// The frame's pitch x height pixels, pads included, in 565 form.
void Put565(iDisplay* owner, iBitmapX* bitmap, uint16_t* to) {
  const auto* from = static_cast<const uint16_t*>(bitmap->GetBuffer());
  const size_t count = static_cast<size_t>(bitmap->GetWidth() + bitmap->GetPitchPad()) * bitmap->GetHeight();
  for (size_t i = 0; i < count; ++i) to[i] = To565(owner, from[i]);
}

void WriteWords(CDiskFile& file, const std::vector<uint16_t>& words) {
  file.Write(words.data(), words.size() * sizeof(uint16_t));
}

// Formats that the one-frame writer passes over without a word.
bool SkippedQuietly(int format) {
  switch (format) {
    case BFMT_COMOBJECT:
    case BFMT_SURFACE:
    case BFMT_RLE16:
    case BFMT_RLE16_LITERAL:
    case BFMT_BUFFER8:
    case BFMT_RLE8:
    case BFMT_RLE8_LITERAL: return true;
    default: return false;
  }
}

// The picture's rows as blue, green, red bytes: row y at first + y x step.
void PutBgrRows(CBitmapX* bitmap, uint8_t* first, ptrdiff_t step) {
  const auto* pixels = static_cast<const uint16_t*>(bitmap->GetBuffer());
  const int32_t width = OwnWidth(bitmap), height = OwnHeight(bitmap), pitch = bitmap->GetPitch();
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* to = first + step * y;
    for (int32_t x = 0; x < width; ++x, to += 3)
      Split(bitmap->GetOwner(), pixels[static_cast<size_t>(y) * pitch + x], to + 2, to + 1, to);
  }
}

}  // namespace

namespace zelk {

bool PixelsAsBgr(CBitmapX* bitmap, std::vector<uint8_t>* out) {
  if (bitmap->GetFormat() != BFMT_BUFFER16 || !HasRows(bitmap)) return false;
  const int32_t width = OwnWidth(bitmap), height = OwnHeight(bitmap);
  const uint64_t bytes = static_cast<uint64_t>(width) * 3 * static_cast<uint64_t>(height);
  if (bytes > INT32_MAX) return false;
  if (bytes == 0) {
    // An empty picture (such as an animation's own) has no bytes.
    out->clear();
    return true;
  }
  try {
    out->assign(static_cast<size_t>(bytes), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  PutBgrRows(bitmap, out->data(), static_cast<ptrdiff_t>(width) * 3);
  return true;
}

}  // namespace zelk

void CBitmapX::SaveAnimation(const char* name) {
  CDiskFile file;
  if (!file.Open(name, CDiskFile::kWrite)) {
    Failed(Text("Save Bitmap Open File Error!"));
    return;
  }
  if (m_format != BFMT_BUFFER16) {
    // The file stays empty.
    if (!SkippedQuietly(m_format)) Failed(Text(kUnknownFormat));
    return;
  }
  files::PackageImage image;
  // A picture the reader could not read back leaves the file empty too.
  if (!FitsPackage(this) || !files::BuildOneFramePackage(ShapeOf(this), m_alpha != nullptr, &image)) return;
  Put565(m_owner, this, image.words.data() + image.pixelsAt[0]);
  WriteWords(file, image.words);
}

void CAnimation::SaveAnimation(const char* name) {
  CDiskFile file;
  if (!file.Open(name, CDiskFile::kWrite)) {
    Failed(Text("Save Animation Bitmap Open File Error!"));
    return;
  }
  // The first GetFrameCount frames of the list, each once. Every one is
  // checked before a word is built: a file is written whole or left empty.
  const int count = GetFrameCount();
  std::vector<tagAnimationFrame*> frames;
  for (tagAnimationFrame* frame : Frames()) {
    if (static_cast<int>(frames.size()) >= count) break;
    frames.push_back(frame);
  }
  std::vector<files::FrameShape> shapes;
  for (tagAnimationFrame* frame : frames) {
    if (!frame || !frame->bitmap || !FitsPackage(frame->bitmap)) {
      Failed(Text(kUnknownFormat));
      return;
    }
    shapes.push_back(ShapeOf(frame->bitmap, frame->offsetX, frame->offsetY));
  }
  files::PackageImage image;
  if (!files::BuildAnimationPackage(shapes, &image)) return;
  for (size_t k = 0; k < frames.size(); ++k)
    Put565(GetOwner(), frames[k]->bitmap, image.words.data() + image.pixelsAt[k]);
  WriteWords(file, image.words);
  FirstFrame();
}

void CBitmapX::SaveRLE(const char* name) {
  CDiskFile file;
  if (!file.Open(name, CDiskFile::kWrite)) {
    Failed(Text("Save RLE Open File Error!"));
    return;
  }
  // A stream the bitmap does not hold leaves the file empty.
  if (m_dataSize < 0 || (m_dataSize > 0 && !m_buffer)) return;
  files::RleHeader header;
  header.width = m_width;
  header.height = m_height;
  header.dataSize = m_dataSize;
  header.format = m_format;
  std::vector<uint8_t> bytes;
  if (m_format == BFMT_RLE16 || m_format == BFMT_RLE16_LITERAL) {
    std::vector<uint16_t> words;
    try {
      words.assign(static_cast<const uint16_t*>(m_buffer), static_cast<const uint16_t*>(m_buffer) + m_dataSize);
    } catch (const std::bad_alloc&) {
      return;
    }
    // Only pixel words change colour: an op word passed through the
    // conversion would be another op on a 555 display.
    iDisplay* owner = m_owner;
    zelk::rle::ConvertPixelWords(words.data(), m_dataSize, [owner](uint16_t w) { return To565(owner, w); });
    if (!files::BuildRle16File(header, words.data(), &bytes)) return;
  } else if (m_format == BFMT_RLE8 || m_format == BFMT_RLE8_LITERAL) {
    uint16_t colours[256];
    int32_t count = 0;
    if (m_palette) {
      count = m_palette->count < 0 ? 0 : m_palette->count > 256 ? 256 : m_palette->count;
      for (int32_t i = 0; i < count; ++i) colours[i] = To565(m_owner, m_palette->colors[i]);
    }
    if (!files::BuildRle8File(header, m_palette ? colours : nullptr, count, static_cast<const uint8_t*>(m_buffer),
                              &bytes))
      return;
  } else {
    return;  // not a stream: the file stays empty
  }
  file.Write(bytes.data(), bytes.size());
}

void CBitmapX::SaveBMP(const char* name) {
  if (m_format != BFMT_BUFFER16) {
    Failed(Text(zelk::kSaveWrongType));
    return;
  }
  std::vector<uint8_t> bytes;
  // An empty picture (such as an animation's own) is a BMP of no pixels.
  if (!HasRows(this) || !files::BuildBmp24File(m_width, m_height, &bytes)) return;
  // Bottom row first: picture row y lies one stored row before row y - 1.
  if (m_height > 0)
    PutBgrRows(this, bytes.data() + files::Bmp24RowAt(m_width, m_height, 0),
               -static_cast<ptrdiff_t>(files::Bmp24RowBytes(m_width)));
  CDiskFile file;
  if (!file.Open(name, CDiskFile::kWrite)) return;
  file.Write(bytes.data(), bytes.size());
}
