// CDisplay: construction and destruction, the pixel format and colour
// conversion, the owned bitmaps and palettes, and the slots that only the
// DirectDraw display gives a body.
#include "graphics2d/display/display.h"

#include <unordered_set>

#include "core/library_text.h"
#include "graphics2d/bitmap/animation.h"
#include "graphics2d/display/display_platform.h"

using zelk::Text;

// Turns a display's channel masks into shifts, divisors and lane masks, converts colours with
// them, and owns the bitmaps and palettes handed to it. SetupPixelFormat has to run before the
// conversions, since RGBToColor and what builds on it use its results. Bitmaps and palettes stay
// in two lists until they are removed singly or DestroyOwned empties the lists; before a bitmap is
// deleted, ForgetBitmap clears the plain pointers the grid, the render target and g_pScreenBuffer
// may hold to it. The lane masks are globals, so displays share them and the last setup wins.
iDisplay* g_pDisplay = nullptr;
iBitmapX* g_pScreenBuffer = nullptr;
uint64_t g_mmxRedMask = 0;
uint64_t g_mmxGreenMask = 0;
uint64_t g_mmxBlueMask = 0;

iDisplay* GetGraphics() { return g_pDisplay; }

// g_pDisplay is used unchecked, so it must point to a display first.
WORD RGB2Hi(unsigned char r, unsigned char g, unsigned char b) { return g_pDisplay->RGBToColor(r, g, b); }

// Copies all 256 entries whatever count says, so entries past count carry over too.
tagPalette& tagPalette::operator=(const tagPalette& other) {
  count = other.count;
  for (int i = 0; i < 256; ++i) colors[i] = other.colors[i];
  return *this;
}

iDisplay::iDisplay() = default;
// Copying and assigning the base transfer no state.
iDisplay::iDisplay(const iDisplay&) {}
iDisplay::~iDisplay() = default;
iDisplay& iDisplay::operator=(const iDisplay&) { return *this; }

namespace {

// Index of the first set bit from bit 0 up; 0 for no bit.
uint16_t LowestBit(uint32_t mask) {
  for (uint16_t i = 0; i < 32; ++i)
    if (mask & (1u << i)) return i;
  // An empty mask gives the same 0 as a mask with bit 0 set; callers cannot tell them apart.
  return 0;
}

// Index of the first set bit from bit 31 down; 0 for no bit.
uint16_t HighestBit(uint32_t mask) {
  for (int i = 31; i >= 0; --i)
    if (mask & (1u << i)) return static_cast<uint16_t>(i);
  return 0;
}

// Repeats the 16-bit mask in four lanes: 0xF800 becomes 0xF800F800F800F800. The mask fits its
// lane, so the product carries nothing between lanes.
uint64_t FourLanes(uint16_t mask) { return 0x0001000100010001ull * mask; }

}  // namespace

CDisplay::CDisplay() { m_desktopDepth = zelk::ReadDesktopColorDepth(); }

CDisplay::CDisplay(int32_t width, int32_t height, int32_t pixelFormat) : CDisplay() {
  m_width = width;
  m_height = height;
  // A pixelFormat that matches neither constant skips the setup altogether.
  if (pixelFormat == kPixelFormat565) SetupPixelFormat(0xF800, 0x07E0, 0x001F);
  if (pixelFormat == kPixelFormat555) SetupPixelFormat(0x7C00, 0x03E0, 0x001F);
}

// With the cells deleted and nulled first, the ForgetGridBitmap call for each bitmap has no
// commands left to search.
CDisplay::~CDisplay() {
  DeleteGrid();
  DestroyOwned();
}

void CDisplay::DestroyOwned() {
  // Each object once, even one entered twice.
  std::unordered_set<void*> gone;
  try {
    for (iBitmapX*& bitmap : m_bitmaps) {
      if (!bitmap || !gone.insert(bitmap).second) continue;
      iBitmapX* doomed = bitmap;
      // The list entry is nulled before the delete, so it never points at a freed bitmap.
      bitmap = nullptr;
      ForgetBitmap(doomed);
      delete doomed;
    }
    for (tagPalette*& palette : m_palettes) {
      if (!palette || !gone.insert(palette).second) continue;
      tagPalette* doomed = palette;
      palette = nullptr;
      delete doomed;
    }
  } catch (...) {
    // "释放图像数据错误！来源于图形模块释放位图数据。"
    Failed(Text("\xca\xcd\xb7\xc5\xcd\xbc\xcf\xf1\xca\xfd\xbe\xdd\xb4\xed\xce\xf3\xa3\xa1"
                             "\xc0\xb4\xd4\xb4\xd3\xda\xcd\xbc\xd0\xce\xc4\xa3\xbf\xe9\xca\xcd\xb7\xc5"
                             "\xce\xbb\xcd\xbc\xca\xfd\xbe\xdd\xa1\xa3"));
  }
  m_bitmaps.clear();
  m_palettes.clear();
}

// Must run before the bitmap is deleted: recorded grid commands do not own their bitmaps, and a
// later replay would read freed memory. With the render target null, recording and replay return
// early.
void CDisplay::ForgetBitmap(iBitmapX* bitmap) {
  ForgetGridBitmap(bitmap);
  if (m_renderTarget == bitmap) m_renderTarget = nullptr;
  if (g_pScreenBuffer == bitmap) g_pScreenBuffer = nullptr;
}

// ---- pixel format and colour conversion ------------------------------------------

void CDisplay::SetupPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  m_redMask = static_cast<uint16_t>(redMask);
  m_greenMask = static_cast<uint16_t>(greenMask);
  m_blueMask = static_cast<uint16_t>(blueMask);
  // Green moves to the upper half, leaving gaps between the channels so that one 32-bit word can
  // hold all three. For 565 this is 0x07E0F81F.
  m_blendMask = static_cast<uint32_t>(m_greenMask) * 65536u + m_redMask + m_blueMask;

  m_redShift = LowestBit(m_redMask);
  // Width is highest minus lowest bit plus one, which assumes the mask's bits are contiguous:
  // 0xF800 gives 15 - 11 + 1 = 5. An empty mask counts as width 1.
  m_redBits = static_cast<uint16_t>(HighestBit(m_redMask) - m_redShift + 1);
  m_greenShift = LowestBit(m_greenMask);
  m_greenBits = static_cast<uint16_t>(HighestBit(m_greenMask) - m_greenShift + 1);
  m_blueShift = LowestBit(m_blueMask);
  m_blueBits = static_cast<uint16_t>(HighestBit(m_blueMask) - m_blueShift + 1);

  // A channel wider than 8 bits would give a scale of 0; keep the divisor valid.
  auto scale = [](uint16_t bits) -> uint32_t {
    // The scale is the divisor that cuts an 8-bit value to the channel's width: 5 bits give 256 /
    // 32 = 8, 6 bits give 4, 8 bits give 1.
    uint32_t s = bits >= 9 ? 0 : 256u / (1u << bits);
    return s ? s : 1;
  };
  m_redScale = scale(m_redBits);
  m_greenScale = scale(m_greenBits);
  m_blueScale = scale(m_blueBits);

  // Widths other than 5-6-5 and 5-5-5 leave m_pixelFormat as it was.
  if (m_redBits == 5 && m_greenBits == 6 && m_blueBits == 5)
    m_pixelFormat = kPixelFormat565;
  else if (m_redBits == 5 && m_greenBits == 5 && m_blueBits == 5)
    m_pixelFormat = kPixelFormat555;

  g_mmxRedMask = FourLanes(m_redMask);
  g_mmxGreenMask = FourLanes(m_greenMask);
  g_mmxBlueMask = FourLanes(m_blueMask);
}

WORD CDisplay::RGBToColor(BYTE r, BYTE g, BYTE b) {
  // Division drops the low bits without rounding. In 565, (200, 100, 50) becomes 25, 25 and 6,
  // packed as 0xCB26.
  uint32_t c = ((r / m_redScale) << m_redShift) | ((g / m_greenScale) << m_greenShift) |
               ((b / m_blueScale) << m_blueShift);
  return static_cast<WORD>(c);
}

// The channels return in the high bits with the low ones zero, so 0xCB26 gives (200, 100, 48) and
// white 0xFFFF gives (248, 252, 248). Only the low 16 bits of color count. In any other format the
// outputs are not written, which is why GetRed, GetGreen and GetBlue start from zeros.
void CDisplay::ColorToRGB(DWORD color, BYTE* r, BYTE* g, BYTE* b) {
  uint32_t c = color & 0xFFFF;
  if (m_pixelFormat == kPixelFormat565) {
    *r = static_cast<BYTE>((c >> 8) & 0xF8);
    *g = static_cast<BYTE>((c >> 3) & 0xFC);
    *b = static_cast<BYTE>((c & 0x1F) << 3);
  } else if (m_pixelFormat == kPixelFormat555) {
    *r = static_cast<BYTE>((c >> 7) & 0xF8);
    *g = static_cast<BYTE>((c >> 2) & 0xF8);
    *b = static_cast<BYTE>((c & 0x1F) << 3);
  }
}

BYTE CDisplay::GetRed(DWORD color) {
  BYTE r = 0, g = 0, b = 0;
  ColorToRGB(color, &r, &g, &b);
  return r;
}

BYTE CDisplay::GetGreen(DWORD color) {
  BYTE r = 0, g = 0, b = 0;
  ColorToRGB(color, &r, &g, &b);
  return g;
}

BYTE CDisplay::GetBlue(DWORD color) {
  BYTE r = 0, g = 0, b = 0;
  ColorToRGB(color, &r, &g, &b);
  return b;
}

// The input is read as 565 whatever the display's format. On a 555 display green loses its lowest
// bit: 0x07E0 expands to 252, then 252 / 8 = 31 gives 0x03E0.
WORD CDisplay::ConvertColor565(DWORD color) {
  uint32_t c = color & 0xFFFF;
  return RGBToColor(static_cast<BYTE>((c >> 8) & 0xF8), static_cast<BYTE>((c >> 3) & 0xFC),
                    static_cast<BYTE>((c & 0x1F) << 3));
}

// Source bytes run blue, green, red. The skips are added after each row, srcSkip in bytes and
// dstSkip in pixels: three-pixel rows stored in 12 bytes need a srcSkip of 3.
void CDisplay::ConvertRGB24(const BYTE* src, WORD* dst, int width, int rows, int srcSkip, int dstSkip) {
  for (int row = 0; row < rows; ++row) {
    for (int x = 0; x < width; ++x, src += 3) *dst++ = RGBToColor(src[2], src[1], src[0]);
    src += srcSkip;
    dst += dstSkip;
  }
}

// ---- plain state ------------------------------------------------------------------

void CDisplay::SetRenderTarget(iBitmapX* bitmap) { m_renderTarget = bitmap; }
iBitmapX* CDisplay::GetRenderTarget() { return m_renderTarget; }
int CDisplay::GetWidth() { return m_width; }
int CDisplay::GetHeight() { return m_height; }
int CDisplay::GetPixelFormat() { return m_pixelFormat; }
void CDisplay::ShowFPS(bool on) { m_showFPS = on; }
bool CDisplay::IsGammaSupported() { return m_gammaAvailable; }
BOOL CDisplay::GetMousePos(POINT* p) { return zelk::ReadCursorPos(m_hWnd, m_windowed, p); }

int CDisplay::Reserved64(int, int, int, int) { return 0; }
int CDisplay::Reserved126() { return 0; }
int CDisplay::Reserved131(int, int, int) { return 0; }

// ---- owned objects -----------------------------------------------------------------

void CDisplay::AddBitmap(iBitmapX* bitmap) { m_bitmaps.push_back(bitmap); }
// The display takes ownership: the palette must come from new, and RemovePalette or DestroyOwned
// deletes it.
void CDisplay::AddPalette(tagPalette* palette) { m_palettes.push_back(palette); }

// Deletes a bitmap, and for an animation its frames' bitmaps first, by recursion. An object of
// another type is left alone and stays listed. The result is 0 in every case, so it tells nothing
// about success.
int CDisplay::RemoveBitmap(iBitmapX* bitmap) {
  if (!bitmap) return 0;
  try {
    int type = bitmap->GetType();
    if (type != BTYPE_BITMAP && type != BTYPE_ANIMATION) return 0;
    if (type == BTYPE_ANIMATION) {
      if (auto* animation = dynamic_cast<CAnimation*>(bitmap)) {
        // A bitmap that stands in two frames is deleted once.
        std::unordered_set<iBitmapX*> removed;
        for (tagAnimationFrame* frame : animation->Frames())
          if (frame && frame->bitmap != bitmap && removed.insert(frame->bitmap).second)
            RemoveBitmap(frame->bitmap);
      }
    }
    // Drops every entry equal to this pointer, so a bitmap added twice leaves none behind for
    // DestroyOwned to delete again.
    m_bitmaps.remove(bitmap);
    ForgetBitmap(bitmap);
    delete bitmap;
  } catch (...) {
    // "释放图像数据错误！来源于CDisplay::RemoveBitmap()..."
    ErrorMessage(Text("\xca\xcd\xb7\xc5\xcd\xbc\xcf\xf1\xca\xfd\xbe\xdd\xb4\xed\xce\xf3"
                                   "\xa3\xa1\xc0\xb4\xd4\xb4\xd3\xda" "CDisplay::RemoveBitmap()..."));
  }
  return 0;
}

int CDisplay::RemovePalette(tagPalette* palette) {
  m_palettes.remove(palette);
  delete palette;
  return 0;
}

// ---- slots that the DirectDraw display fills; in memory they do nothing ----------------

HRESULT CDisplay::Create(HWND, int, int, bool, bool) { return 0; }
// As an HRESULT, 0 is S_OK, so callers see success although nothing was done.
HRESULT CDisplay::UpdateScreen() { return 0; }
int CDisplay::UpdateWindowRect() { return 0; }
HRESULT CDisplay::Present() { return 0; }
HRESULT CDisplay::PresentWindow() { return 0; }
HRESULT CDisplay::PresentRegion(int, int, int, int) { return 0; }
HRESULT CDisplay::PresentSize(int, int) { return 0; }
HRESULT CDisplay::RestoreSurfaces() { return 0; }
HRESULT CDisplay::AdjustGamma(int, int) { return 0; }
HRESULT CDisplay::SetGamma(DDGAMMARAMP*) { return 0; }
HRESULT CDisplay::RestoreGamma() { return 0; }
HWND CDisplay::GetHWnd() { return nullptr; }
int CDisplay::GetVideoMemory(int*, int*) { return 0; }
IDirectDraw7* CDisplay::GetDirectDraw() { return nullptr; }
DDCAPS* CDisplay::GetDisplayCaps() { return nullptr; }
iBitmapX* CDisplay::GetPrimaryBitmap() { return nullptr; }
iBitmapX* CDisplay::GetBackBitmap() { return nullptr; }
int CDisplay::DrawGdiTextRGB(iBitmapX*, int, int, HFONT, char*, int) { return 0; }
int CDisplay::DrawGdiTextColorRef(iBitmapX*, int, int, HFONT, char*, COLORREF) { return 0; }
int CDisplay::DrawGdiText(iBitmapX*, int, int, HFONT, char*, DWORD) { return 0; }
iBitmapX* CDisplay::CreateSurfaceBitmap(int, int, int) { return nullptr; }
iBitmapX* CDisplay::LoadSurfaceBMP(char*, int, iFilePackage*) { return nullptr; }
iBitmapX* CDisplay::LoadSurfaceTGA(char*, int, iFilePackage*) { return nullptr; }
iBitmapX* CDisplay::LoadSurfaceJPG(char*, int, iFilePackage*) { return nullptr; }
iBitmapX* CDisplay::CreateTextSurface(HFONT, char*, COLORREF, COLORREF) { return nullptr; }
HRESULT CDisplay::BltSurface(int, int, iBitmapX*, iBitmapX*, bool) { return 0; }
int CDisplay::TextOutSurface(iBitmapX*, int, int, int, char*, COLORREF) { return 0; }
HRESULT CDisplay::FillSurface(iBitmapX*, unsigned int) { return 0; }
// RedrawCells calls this after each replayed cell; with this body the pixels go no further than
// the render target.
HRESULT CDisplay::UpdateRect(RECT*) { return 0; }
