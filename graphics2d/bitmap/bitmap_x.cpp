// CBitmapX: fields, keying, pixel reads, content bounds, cropping, grey
// conversion and run-length encoding.
#include "graphics2d/bitmap/bitmap_x.h"

#include <string.h>

#include <algorithm>

#include "core/fallible_alloc.h"
#include "core/library_text.h"
#include "graphics2d/bitmap/pixel/rle_encoder.h"

using zelk::Text;

iBitmapX::iBitmapX() = default;
// Copying carries no state: the copy constructor and the assignment both ignore their argument.
iBitmapX::iBitmapX(const iBitmapX&) {}
iBitmapX::~iBitmapX() = default;
iBitmapX& iBitmapX::operator=(const iBitmapX&) { return *this; }

// Returns null when there is no memory, so callers test the result before they change any field.
// The block is an array of uint8_t whatever it will hold, and has to go back through Free, which
// deletes it as that type.
void* CBitmapX::Allocate(size_t bytes, bool clear) {
  auto* block = zelk::TryNewArray<uint8_t>(bytes);
  if (block && clear) memset(block, 0, bytes);
  return block;
}

void CBitmapX::Free(void* block) { delete[] static_cast<uint8_t*>(block); }

CBitmapX::CBitmapX() = default;

// The format decides how the buffer is let go: the two COM formats give up an interface reference,
// the others free a block from Allocate. Format and buffer must therefore agree when the bitmap
// dies.
CBitmapX::~CBitmapX() {
  if (m_format == BFMT_COMOBJECT || m_format == BFMT_SURFACE) {
    if (m_buffer) static_cast<IUnknown*>(m_buffer)->Release();
  } else {
    Free(m_buffer);
  }
  Free(m_alpha);
}

// ---- fields ---------------------------------------------------------------------

void CBitmapX::SetWidth(int width) { m_width = width; }
void CBitmapX::SetHeight(int height) { m_height = height; }
// The pitch is worked out here from the width of this moment, so the width has to be set first:
// width 37 and pad 3 give 40. A later SetWidth leaves the pitch alone.
void CBitmapX::SetPitchPad(int pad) {
  m_pitchPad = pad;
  m_pitch = m_width + pad;
}
// The earlier buffer is not freed, and the new one is released by the destructor. Whoever lends
// memory has to set null again before the bitmap goes.
void CBitmapX::SetBuffer(void* buffer) { m_buffer = buffer; }
void CBitmapX::SetFormat(int format) { m_format = format; }
void CBitmapX::SetType(int type) { m_type = type; }
void CBitmapX::SetDataSize(int size) { m_dataSize = size; }
// Sets the flag alone; the alpha plane is a separate pointer, so a flag without a plane is
// possible.
void CBitmapX::SetAlphaFlag(bool alpha) { m_alphaFlag = alpha; }
void CBitmapX::SetPalette(tagPalette* palette) { m_palette = palette; }
int CBitmapX::GetWidth() { return m_width; }
int CBitmapX::GetHeight() { return m_height; }
int CBitmapX::GetPitch() { return m_pitch; }
int CBitmapX::GetPitchPad() { return m_pitchPad; }
int CBitmapX::GetDataSize() { return m_dataSize; }
int CBitmapX::GetFormat() { return m_format; }
int CBitmapX::GetType() { return m_type; }
WORD CBitmapX::GetColorKey() { return m_colorKey; }
tagPalette* CBitmapX::GetPalette() { return m_palette; }
bool CBitmapX::HasAlpha() { return m_alphaFlag; }
void* CBitmapX::GetBuffer() { return m_buffer; }
BYTE* CBitmapX::GetAlphaBuffer() { return m_alpha; }
IDirectDrawSurface7* CBitmapX::GetSurface() { return static_cast<IDirectDrawSurface7*>(m_buffer); }

// Rows of pitch elements hold the width pixels; a width set past the pitch
// (SetWidth without SetPitchPad) would walk off the rows.
bool CBitmapX::RowsFit() const { return m_buffer && m_pitch >= m_width; }

// BFMT_BUFFER16_ALPHA does not count here, so the content bounds and the cropping leave such
// bitmaps alone.
bool CBitmapX::HasPixels16() const { return m_format == BFMT_BUFFER16 && RowsFit(); }

// x is tested against the pitch, not the width, so pad elements can be read too. The 0 for a
// refused read can also be a real pixel's value.
WORD CBitmapX::GetPixel(int x, int y) {
  // Outside the stored rows there is no pixel to read.
  if (m_format != BFMT_BUFFER16 || !m_buffer || x < 0 || y < 0 || x >= m_pitch || y >= m_height) return 0;
  return static_cast<uint16_t*>(m_buffer)[static_cast<size_t>(y) * m_pitch + x];
}

// ---- colour keys ----------------------------------------------------------------

void CBitmapX::SetColorKey(WORD key) {
  // For 16-bit pixels the key is worked into the data: key pixels become 0 and the stored key is 0
  // from then on. The zeros are not remembered as transparent, so another call with a nonzero key
  // turns them into 1.
  if (m_format == BFMT_BUFFER16 || m_format == BFMT_BUFFER16_ALPHA) {
    m_colorKey = 0;
    if (!RowsFit()) return;
    for (int32_t y = 0; y < m_height; ++y) {
      uint16_t* row = static_cast<uint16_t*>(m_buffer) + static_cast<size_t>(y) * m_pitch;
      for (int32_t x = 0; x < m_width; ++x) {
        if (row[x] == key)
          row[x] = 0;
        else if (row[x] == 0)
          row[x] = 1;  // black stays visible as the dimmest blue
      }
      for (int32_t x = std::max(m_width, 0); x < m_pitch; ++x) row[x] = 0;
    }
    return;
  }

  m_colorKey = key;
  // A COLORREF has red in its lowest byte, so the display first splits the key into channels.
  // Without an owner only the stored key changes.
  if (m_format == BFMT_SURFACE) {
    if (!m_owner) return;
    BYTE r = 0, g = 0, b = 0;
    m_owner->ColorToRGB(key, &r, &g, &b);
    SetSurfaceColorKey(static_cast<COLORREF>(r | g << 8 | b << 16));
  } else if (m_format == BFMT_BUFFER8) {
    // Without a palette there is no key colour to move.
    if (!m_palette || !m_buffer) return;
    // A pixel byte can name no more than 256 colours, and a negative count is read as an empty
    // palette.
    int32_t count = std::min(std::max(m_palette->count, 0), 256);
    int32_t found = -1;
    for (int32_t i = 0; i < count && found < 0; ++i)
      if (m_palette->colors[i] == key) found = i;
    // -1 means the key is not in the palette, 0 that it already has the first place; neither needs
    // a swap.
    if (found <= 0) return;
    auto index = static_cast<uint8_t>(found);
    auto* bytes = static_cast<uint8_t*>(m_buffer);
    size_t n = static_cast<size_t>(std::max(m_pitch, 0)) * static_cast<size_t>(std::max(m_height, 0));
    // Index 0 and the key's index change places in the pixels, pads included, and then in the
    // palette, so the picture looks the same while index 0 becomes the key. With the key at 5,
    // bytes 5 become 0, bytes 0 become 5, and colour 5 takes the old colour 0.
    for (size_t i = 0; i < n; ++i) {
      if (bytes[i] == index)
        bytes[i] = 0;
      else if (bytes[i] == 0)
        bytes[i] = index;
    }
    m_palette->colors[found] = m_palette->colors[0];
    m_palette->colors[0] = key;
  }
}

// ---- content bounds ------------------------------------------------------------------

namespace {

// Inclusive bounds of the pixels that differ from key; with none, the
// operations' own answers (left = width, the rest 0).
struct Content {
  int32_t left, right, top, bottom;
  bool any;
};

// Rows are scanned downwards, so the first hit fixes the top and the latest one the bottom. Left
// starts at the width so that any hit lowers it.
Content FindContent(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, uint16_t key) {
  Content c{width, 0, 0, 0, false};
  for (int32_t y = 0; y < height; ++y) {
    const uint16_t* row = pixels + static_cast<size_t>(y) * pitch;
    for (int32_t x = 0; x < width; ++x) {
      if (row[x] == key) continue;
      if (!c.any) c.top = y;
      c.any = true;
      c.bottom = y;
      c.left = std::min(c.left, x);
      c.right = std::max(c.right, x);
    }
  }
  return c;
}

}  // namespace

// Each getter scans the whole bitmap again and keeps nothing; -1 means there are no plain 16-bit
// rows to scan.
#define ZELK_CONTENT(expr)                                                                          \
  if (!HasPixels16()) return -1;                                                                    \
  Content c = FindContent(static_cast<uint16_t*>(m_buffer), m_width, m_height, m_pitch, m_colorKey); \
  return (expr)

int CBitmapX::GetContentLeft() { ZELK_CONTENT(c.left); }
int CBitmapX::GetContentRight() { ZELK_CONTENT(c.right); }
int CBitmapX::GetContentTop() { ZELK_CONTENT(c.top); }
int CBitmapX::GetContentBottom() { ZELK_CONTENT(c.bottom); }
// The bounds are inclusive: left 2 and right 5 make 4. Without content the result is 1 - width, so
// -7 for a width of 8, while the height comes out as 1.
int CBitmapX::GetContentWidth() { ZELK_CONTENT(c.right - c.left + 1); }
int CBitmapX::GetContentHeight() { ZELK_CONTENT(c.bottom - c.top + 1); }

#undef ZELK_CONTENT

void CBitmapX::TrimToContent() {
  if (!HasPixels16()) return;
  Content c = FindContent(static_cast<uint16_t*>(m_buffer), m_width, m_height, m_pitch, m_colorKey);
  // Without content there is nothing to crop to: the bitmap stays as it is.
  if (!c.any) return;
  int32_t w = c.right - c.left + 1, h = c.bottom - c.top + 1;
  int32_t oldPitch = m_pitch;
  // Rounds the pitch up to a multiple of 4: 5 becomes 8, and the outer remainder keeps 8 at 8.
  const int32_t pitch = w + (4 - w % 4) % 4;
  size_t count = static_cast<size_t>(pitch) * static_cast<size_t>(h);
  auto* pixels = static_cast<uint16_t*>(Allocate(count * 2, false));
  // A set flag without a plane has nothing to carry over.
  const bool keepAlpha = m_alphaFlag && m_alpha;
  BYTE* alpha = keepAlpha ? static_cast<BYTE*>(Allocate(count)) : nullptr;
  // Both blocks are obtained before any field changes, which is what lets a failure leave the
  // bitmap whole.
  if (!pixels || (keepAlpha && !alpha)) {
    // No memory for the cropped copy: the bitmap stays as it is.
    Free(pixels);
    Free(alpha);
    return;
  }
  // SetPitchPad reads the new width, so this order matters; it also overwrites the pitch, which is
  // why oldPitch was saved for the copy.
  SetWidth(w);
  SetHeight(h);
  SetPitchPad(pitch - w);
  memset(pixels, m_colorKey & 0xFF, count * 2);

  const auto* oldPixels = static_cast<const uint16_t*>(m_buffer);
  for (int32_t y = 0; y < h; ++y) {
    // Offsets count elements, so the same pair serves the 16-bit pixels and the one-byte alpha
    // plane.
    size_t from = static_cast<size_t>(c.top + y) * oldPitch + c.left;
    size_t to = static_cast<size_t>(y) * m_pitch;
    memcpy(pixels + to, oldPixels + from, static_cast<size_t>(w) * 2);
    if (alpha) memcpy(alpha + to, m_alpha + from, static_cast<size_t>(w));
  }
  Free(m_buffer);
  Free(m_alpha);
  m_buffer = pixels;
  m_alpha = alpha;
}

// ---- grey ------------------------------------------------------------------------------

void CBitmapX::ConvertGrey() {
  if (m_format != BFMT_BUFFER16) {
    // "试图修改非缓冲型数据！来源于CBitmap::ConvertGrey()..."
    Failed(Text("\xca\xd4\xcd\xbc\xd0\xde\xb8\xc4\xb7\xc7\xbb\xba\xb3\xe5\xd0\xcd\xca\xfd"
                             "\xbe\xdd\xa3\xa1\xc0\xb4\xd4\xb4\xd3\xda" "CBitmap::ConvertGrey()..."));
    return;
  }
  if (!RowsFit() || !m_owner) return;
  // The weights as single-precision values, the sum in double precision.
  const double wr = 0.39f, wg = 0.5f, wb = 0.11f;
  for (int32_t y = 0; y < m_height; ++y) {
    uint16_t* row = static_cast<uint16_t*>(m_buffer) + static_cast<size_t>(y) * m_pitch;
    for (int32_t x = 0; x < m_width; ++x) {
      BYTE r = 0, g = 0, b = 0;
      m_owner->ColorToRGB(row[x], &r, &g, &b);
      // The cast truncates, and the single-precision weights add up to slightly less than 1:
      // channels of 255 give 254, and the sum never passes a BYTE.
      auto v = static_cast<BYTE>(static_cast<int32_t>(r * wr + g * wg + b * wb));
      WORD grey = m_owner->RGBToColor(v, v, v);
      // Near-black greys to 0, which a keyed bitmap reads as transparent:
      // a visible pixel stays visible as the dimmest value.
      row[x] = (grey == 0 && row[x] != 0) ? 1 : grey;
    }
  }
}

// ---- run-length encoding ------------------------------------------------------------

void CBitmapX::CompressRLE() {
  if (m_alphaFlag) {
    Failed(Text("Can't Convert From alpha channel buffer!"));
    return;
  }
  Encode(true);
}

// Unlike CompressRLE this does not refuse an alpha flag; Encode frees the plane if there is one.
void CBitmapX::CompressRLELiteral() { Encode(false); }

void CBitmapX::Encode(bool runs) {
  bool eightBit = m_format == BFMT_BUFFER8;
  // An encoded bitmap has an RLE format, so encoding it again does nothing.
  if (m_format != BFMT_BUFFER16 && !eightBit) return;
  if (!RowsFit()) return;
  zelk::rle::Source source;
  source.pixels = m_buffer;
  source.width = m_width;
  source.height = m_height;
  source.pitch = m_pitch;
  source.eightBit = eightBit;
  source.key = m_colorKey;

  // Without the memory for the stream the bitmap stays as it is.
  void* stream;
  // The encoders return vectors, which can throw for lack of memory. Size and format are set only
  // after the stream is allocated and copied, so an early return leaves the old pixels with their
  // old description.
  try {
    if (eightBit) {
      std::vector<uint8_t> bytes = zelk::rle::Encode8(source, runs);
      stream = Allocate(bytes.size(), false);
      if (!stream) return;
      if (!bytes.empty()) memcpy(stream, bytes.data(), bytes.size());
      m_dataSize = static_cast<int32_t>(bytes.size());
      m_format = runs ? BFMT_RLE8 : BFMT_RLE8_LITERAL;
    } else {
      std::vector<uint16_t> words = zelk::rle::Encode16(source, runs);
      stream = Allocate(words.size() * 2, false);
      if (!stream) return;
      if (!words.empty()) memcpy(stream, words.data(), words.size() * 2);
      // The size counts elements, not bytes: 100 words are stored as 100 though they take 200
      // bytes.
      m_dataSize = static_cast<int32_t>(words.size());
      m_format = runs ? BFMT_RLE16 : BFMT_RLE16_LITERAL;
    }
  } catch (const std::bad_alloc&) {
    return;
  }
  // The encoder reads straight from m_buffer, so the old pixels can go only now that the stream is
  // complete.
  Free(m_buffer);
  Free(m_alpha);
  m_alpha = nullptr;
  m_buffer = stream;
}

// ---- what only an animation does ---------------------------------------------------------

void CBitmapX::Play() {}
void CBitmapX::Stop() {}
int CBitmapX::GetFrameCount() { return 0; }
void CBitmapX::SetFrame(int) {}
void CBitmapX::SetDelay(int) {}
void CBitmapX::SetFramesColorKey(WORD) {}
void CBitmapX::NextFrame() {}
void CBitmapX::PrevFrame() {}
iBitmapX* CBitmapX::GetCurrentFrame() { return nullptr; }
void CBitmapX::FirstFrame() {}
void CBitmapX::SetFrameDelay(int) {}
int CBitmapX::GetFrameOffsetX() { return 0; }
int CBitmapX::GetFrameOffsetY() { return 0; }
// A plain bitmap is at its first frame and at its end at once, so a loop that steps until IsEnd
// stops immediately.
bool CBitmapX::IsFirstFrame() { return true; }
bool CBitmapX::IsEnd() { return true; }
void CBitmapX::SeekFrame(int) {}
