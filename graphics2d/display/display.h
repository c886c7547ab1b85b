// CDisplay: the software side of the 2D display. It knows the screen's size
// and 16-bit pixel format, converts colours, clears the render target and
// owns every bitmap and palette it makes. CDDrawDisplay derives from it and
// adds DirectDraw; without it a CDisplay works on bitmaps in memory only.
//
// Each family of operations is implemented in its own source file (colour
// and ownership in display.cpp, the clears in display_clear*.cpp, the blits
// under graphics2d/blit/, ...). An operation whose family is not built yet
// has its body in graphics2d/display/pending/ (see graphics2d/not_built.h): it writes an error line to
// the debug log and returns the failure value of its kind.
#ifndef ZELK_GRAPHICS2D_DISPLAY_DISPLAY_H
#define ZELK_GRAPHICS2D_DISPLAY_DISPLAY_H

#include <stdint.h>

#include <list>

#include "ZelkGraphics.h"

struct DirtyCell;

// The red, green and blue masks of the display created last, in four 16-bit
// lanes, for the MMX blitters and the screen copies. Library state, not part
// of the game's interface.
extern uint64_t g_mmxRedMask;
extern uint64_t g_mmxGreenMask;
extern uint64_t g_mmxBlueMask;

// Pixel-format codes (iDisplay::GetPixelFormat).
constexpr int32_t kPixelFormat565 = 0x565;
constexpr int32_t kPixelFormat555 = 0x555;

class CDisplay : public iDisplay {
 public:
  // The fields as before iDisplay::Create; reads the desktop's colour depth.
  CDisplay();
  // A display in memory only, without DirectDraw: the given size and a
  // 565 or 555 pixel format (any other code leaves the format unset).
  CDisplay(int32_t width, int32_t height, int32_t pixelFormat);
  ~CDisplay() override;

  // Pixel-format set-up from the primary surface's three channel masks
  // (iDisplay::Create, and the memory constructor above).
  void SetupPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

  // ---- iDisplay: set-up and presentation (DirectDraw; here they do nothing and give 0)
  HRESULT Create(HWND window, int width, int height, bool windowed, bool adjustWindow) override;
  HRESULT UpdateScreen() override;
  int UpdateWindowRect() override;
  HRESULT Present() override;
  HRESULT PresentWindow() override;
  HRESULT PresentRegion(int x, int y, int w, int h) override;
  HRESULT PresentSize(int w, int h) override;
  HRESULT RestoreSurfaces() override;
  HRESULT AdjustGamma(int channel, int delta) override;
  HRESULT SetGamma(DDGAMMARAMP* ramp) override;
  HRESULT RestoreGamma() override;
  HWND GetHWnd() override;
  void SetRenderTarget(iBitmapX* bitmap) override;
  int GetWidth() override;
  int GetHeight() override;
  BOOL GetMousePos(POINT* p) override;
  void ShowFPS(bool on) override;
  int GetVideoMemory(int* total, int* free) override;
  IDirectDraw7* GetDirectDraw() override;
  DDCAPS* GetDisplayCaps() override;
  bool IsGammaSupported() override;
  iBitmapX* GetPrimaryBitmap() override;
  iBitmapX* GetBackBitmap() override;
  iBitmapX* GetRenderTarget() override;
  int GetPixelFormat() override;

  // ---- bitmap factory
  iBitmapX* CreateBitmap(int width, int height, bool alpha) override;
  iBitmapX* CreateBitmapUncleared(int width, int height, bool alpha) override;
  iBitmapX* CreateRLEBitmap(int width, int height, int words, int format) override;
  iBitmapX* LoadRLE(const char* file, iFilePackage* package) override;
  iBitmapX* LoadAnimation(char* file, iFilePackage* package) override;
  iBitmapX* LoadBMP(char* file, iFilePackage* package) override;
  iBitmapX* LoadTGA(char* file, iFilePackage* package) override;
  iBitmapX* LoadJPG(char* file, iFilePackage* package) override;
  iBitmapX* CreateTextBitmap(HFONT font, const char* text, COLORREF background,
                             COLORREF foreground) override;

  // ---- clears, fills, colour blends
  void Clear(DWORD color) override;
  void ClearMMX(DWORD color) override;
  void ClearStream(DWORD color) override;
  void FillBitmap(iBitmapX* bitmap, DWORD color) override;
  int AddColor(iBitmapX* bitmap, DWORD color) override;
  int SubColor(iBitmapX* bitmap, DWORD color) override;

  // ---- blits
  int BltRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, bool key) override;
  int Blt(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) override;
  int BltMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, bool key) override;
  int BltMMX(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) override;
  int BltAlphaRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int alpha) override;
  int BltAlpha(int x, int y, iBitmapX* src, iBitmapX* dst, int alpha) override;
  int BltAlphaMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int alpha) override;
  int BltAlphaMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int alpha) override;
  int BltAlphaChannelRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int fade) override;
  int BltAlphaChannel(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) override;
  int BltAlphaChannelMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source,
                             int fade) override;
  int BltAlphaChannelMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) override;
  int BltAddRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int fade) override;
  int BltAdd(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) override;
  int BltAddMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int fade) override;
  int BltAddMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) override;
  int SubColorRect(int x, int y, int w, int h, DWORD color, iBitmapX* bitmap) override;
  int BltSubRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source) override;
  int BltSub(int x, int y, iBitmapX* src, iBitmapX* dst) override;
  int BltSubMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source) override;
  int BltSubMMX(int x, int y, iBitmapX* src, iBitmapX* dst) override;

  // ---- run-length draws
  int DrawRLE(int x, int y, iBitmapX* rle, iBitmapX* dst) override;
  int DrawRLEAlpha(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha) override;
  int Reserved64(int a, int b, int c, int d) override;

  // ---- transforms
  int StretchDraw(int x, int y, int w, int h, iBitmapX* src, iBitmapX* dst, int unused) override;
  int RotateDraw(int x, int y, int degrees, iBitmapX* src, iBitmapX* dst, bool skipZero) override;
  int TileDraw(int x, int y, int w, int h, iBitmapX* tile, iBitmapX* dst, bool key) override;
  iBitmapX* CloneBitmap(iBitmapX* bitmap) override;
  iBitmapX* CreateRotatedBitmap(int degrees, iBitmapX* src) override;
  iBitmapX* CreateScaledBitmap(int w, int h, iBitmapX* src) override;
  iBitmapX* CreateMirroredBitmap(iBitmapX* src) override;
  iBitmapX* CreateFlippedBitmap(iBitmapX* src) override;

  // ---- drawing primitives
  int PutPixel(iBitmapX* bitmap, int x, int y, DWORD color) override;
  int PutPixelAlpha(iBitmapX* bitmap, int x, int y, DWORD color, int alpha) override;
  int Line(iBitmapX* bitmap, int x1, int y1, int x2, int y2, DWORD color) override;
  int Rectangle(iBitmapX* bitmap, int left, int top, int right, int bottom, DWORD color) override;
  int FillRect(iBitmapX* bitmap, int x1, int y1, int x2, int y2, DWORD color) override;
  int Circle(iBitmapX* bitmap, int cx, int cy, int r, DWORD color) override;

  // ---- 8-bit images and palettes
  iBitmapX* LoadRLE8(const char* file, iFilePackage* package) override;
  iBitmapX* LoadBMP256(char* file, iFilePackage* package) override;
  tagPalette* CreatePalette(int count) override;
  tagPalette* LoadPalette(char* file, iFilePackage* package) override;
  int DrawRLE8(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette) override;
  int DrawRLE8Alpha(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette,
                    int alpha) override;

  // ---- animation loaders
  iBitmapX* LoadAnimationFolder(const char* directory) override;
  iBitmapX* LoadAnimationBMP(const char* name, iFilePackage* package) override;
  iBitmapX* LoadAnimationTGA(const char* name, iFilePackage* package) override;
  iBitmapX* LoadAnimationJPG(const char* name, iFilePackage* package) override;

  // ---- frame draws
  int DrawFrameMMXRect(int x, int y, iBitmapX* bitmap, iBitmapX* dst, RECT* source, bool key) override;
  int DrawFrameMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, bool key) override;
  int DrawFrameAlphaMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int alpha) override;
  int DrawFrameAlphaChannelMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int fade) override;
  int DrawFrameAddMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int fade) override;
  int DrawFrameSubMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst) override;
  int DrawFrameRLE(int x, int y, iBitmapX* bitmap, iBitmapX* dst) override;
  int DrawFrameRLEAlpha(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int alpha) override;

  // ---- colour conversion
  WORD RGBToColor(BYTE r, BYTE g, BYTE b) override;
  void ColorToRGB(DWORD color, BYTE* r, BYTE* g, BYTE* b) override;
  BYTE GetRed(DWORD color) override;
  BYTE GetGreen(DWORD color) override;
  BYTE GetBlue(DWORD color) override;

  // ---- text
  int DrawGdiTextF(iBitmapX* bitmap, int x, int y, HFONT font, DWORD color, const char* format,
                   ...) override;
  int DrawGdiTextRGB(iBitmapX* bitmap, int x, int y, HFONT font, char* text, int color) override;
  int DrawGdiTextColorRef(iBitmapX* bitmap, int x, int y, HFONT font, char* text,
                          COLORREF color) override;
  int DrawGdiText(iBitmapX* bitmap, int x, int y, HFONT font, char* text, DWORD color) override;
  int DrawFontTextF(iBitmapX* bitmap, int x, int y, tagFont* font, DWORD color, const char* format,
                    ...) override;
  int DrawFontText(iBitmapX* bitmap, int x, int y, tagFont* font, DWORD color,
                   const char* text) override;
  int DrawFontTextWrapped(iBitmapX* bitmap, int x, int y, tagFont* font, const char* text,
                          DWORD color, int charsPerLine, int lineHeight) override;
  int CountTextLines(const char* text, int charsPerLine) override;

  // ---- glyphs of the bitmap-font text (not in the interface; all give 0):
  // a glyph's value-1 pixels in colour, its value-2 pixels in colour2,
  // through PutPixel, or with the Alpha forms blended by PutPixelAlpha.
  int DrawGlyph(int x, int y, BYTE ch, iBitmapX* target, tagFont* font, DWORD color,
                DWORD color2);
  int DrawGlyphDBCS(int x, int y, BYTE lead, BYTE trail, iBitmapX* target, tagFont* font,
                    DWORD color, DWORD color2);
  int DrawGlyphAlpha(int x, int y, BYTE ch, iBitmapX* target, tagFont* font, DWORD color,
                     DWORD color2, int alpha);
  int DrawGlyphDBCSAlpha(int x, int y, BYTE lead, BYTE trail, iBitmapX* target, tagFont* font,
                         DWORD color, DWORD color2, int alpha);

  // ---- surface bitmaps (DirectDraw; here they do nothing and give 0)
  iBitmapX* CreateSurfaceBitmap(int w, int h, int memoryKind) override;
  iBitmapX* LoadSurfaceBMP(char* file, int memoryKind, iFilePackage* package) override;
  iBitmapX* LoadSurfaceTGA(char* file, int memoryKind, iFilePackage* package) override;
  iBitmapX* LoadSurfaceJPG(char* file, int memoryKind, iFilePackage* package) override;
  iBitmapX* CreateTextSurface(HFONT font, char* text, COLORREF background,
                              COLORREF foreground) override;
  HRESULT BltSurface(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) override;
  int TextOutSurface(iBitmapX* bitmap, int x, int y, int unused, char* text, COLORREF color) override;
  HRESULT FillSurface(iBitmapX* bitmap, unsigned int value) override;

  // ---- owned objects (bitmaps are deleted through their virtual destructor,
  // palettes are made with new tagPalette and deleted)
  void AddBitmap(iBitmapX* bitmap) override;
  void AddPalette(tagPalette* palette) override;
  int RemoveBitmap(iBitmapX* bitmap) override;
  int RemovePalette(tagPalette* palette) override;

  // ---- dirty-cell grid
  int AddDirtyDraw(int x, int y, iBitmapX* src, int type, int param) override;
  int RedrawDirty() override;
  int RedrawAll() override;

  // ---- CDisplay's own slots, after the interface's
  virtual HRESULT UpdateRect(RECT* r);
  virtual int Reserved126();
  virtual int CreateGrid();
  virtual int DeleteGrid();
  virtual int ClipBitmap(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int* outX,
                         int* outY);
  virtual int IntersectCell(int px, int py, int srcLeft, int srcTop, int srcRight, int srcBottom,
                            int cellLeft, int cellTop, int cellRight, int cellBottom, RECT* piece,
                            int* dx, int* dy);
  virtual int Reserved131(int a, int b, int c);
  // A colour in the 565 layout of the engine's files, in this display's format.
  virtual WORD ConvertColor565(DWORD color);
  // Rows of blue, green, red bytes into display colours.
  virtual void ConvertRGB24(const BYTE* src, WORD* dst, int width, int rows, int srcSkip,
                            int dstSkip);

  // ---- unclipped workers (non-virtual), for the clipped operations and the grid
  int BltNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, bool key);
  int BltMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, bool key);
  int BltAlphaNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int alpha, bool key);
  int BltAlphaMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int alpha, bool key);
  int BltAlphaChannelNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int fade);
  int BltAlphaChannelMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int fade);
  int BltAddNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int fade);
  int BltAddMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip, int fade);
  int BltSubNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip);
  int BltSubMMXNoClip(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* clip);

  // ---- run-length draw workers (non-virtual): NoClip for a sprite wholly
  // inside dst (any other is drawn clipped), Clipped for the rest
  int DrawRLENoClip(int x, int y, iBitmapX* rle, iBitmapX* dst);
  int DrawRLEClipped(int x, int y, iBitmapX* rle, iBitmapX* dst);
  int DrawRLELiteralNoClip(int x, int y, iBitmapX* rle, iBitmapX* dst);
  int DrawRLELiteralClipped(int x, int y, iBitmapX* rle, iBitmapX* dst);
  int DrawRLEAlphaNoClip(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha);
  int DrawRLEAlphaClipped(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha);
  int DrawRLELiteralAlphaNoClip(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha);  // MMX
  int DrawRLELiteralAlphaClipped(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha);
  int DrawRLE8NoClip(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette);
  int DrawRLE8Clipped(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette);
  int DrawRLE8AlphaNoClip(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette,
                          int alpha);
  int DrawRLE8AlphaClipped(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette,
                           int alpha);

  // ---- read-only view of the pixel format and the lists
  uint16_t RedMask() const { return m_redMask; }
  uint16_t GreenMask() const { return m_greenMask; }
  uint16_t BlueMask() const { return m_blueMask; }
  uint16_t RedShift() const { return m_redShift; }
  uint16_t GreenShift() const { return m_greenShift; }
  uint16_t BlueShift() const { return m_blueShift; }
  uint16_t RedBits() const { return m_redBits; }
  uint16_t GreenBits() const { return m_greenBits; }
  uint16_t BlueBits() const { return m_blueBits; }
  uint32_t RedScale() const { return m_redScale; }
  uint32_t GreenScale() const { return m_greenScale; }
  uint32_t BlueScale() const { return m_blueScale; }
  uint32_t BlendMask() const { return m_blendMask; }
  int32_t DesktopColorDepth() const { return m_desktopDepth; }
  bool IsWindowed() const { return m_windowed; }
  bool IsShowingFPS() const { return m_showFPS; }
  const std::list<iBitmapX*>& OwnedBitmaps() const { return m_bitmaps; }
  const std::list<tagPalette*>& OwnedPalettes() const { return m_palettes; }

 protected:
  bool m_windowed = true;
  int32_t m_desktopDepth = 0;
  bool m_gammaAvailable = false;
  bool m_showFPS = true;
  int32_t m_width = 0;
  int32_t m_height = 0;
  HWND m_hWnd = nullptr;
  int32_t m_pixelFormat = 0;
  uint16_t m_redShift = 0, m_redBits = 0;
  uint16_t m_greenShift = 0, m_greenBits = 0;
  uint16_t m_blueShift = 0, m_blueBits = 0;
  uint32_t m_redScale = 0, m_greenScale = 0, m_blueScale = 0;
  uint16_t m_redMask = 0, m_greenMask = 0, m_blueMask = 0;
  uint32_t m_blendMask = 0;
  iBitmapX* m_renderTarget = nullptr;
  std::list<iBitmapX*> m_bitmaps;
  std::list<tagPalette*> m_palettes;
  int32_t m_cellWidth = 0;
  int32_t m_cellHeight = 0;
  DirtyCell* m_cells[16] = {};

 private:
  // Clears the pointers that would dangle once bitmap is deleted.
  void ForgetBitmap(iBitmapX* bitmap);
  // The grid's commands that draw bitmap draw nothing from now on; their
  // cells are replayed at the next redraw.
  void ForgetGridBitmap(iBitmapX* bitmap);
  // The glyph of lead (and trail) at (x, y); value-2 pixels blended when
  // blend is set.
  void PlotGlyph(int64_t x, int64_t y, BYTE lead, BYTE trail, iBitmapX* target, tagFont* font,
                 DWORD color, DWORD color2, bool blend, int alpha);
  // Draws text (any length; copied to the bounded buffer) on one line.
  void DrawFontLine(iBitmapX* target, int x, int y, tagFont* font, DWORD color, const char* text,
                    bool blend);
  // Replays a cell's first count commands into the render target.
  void ReplayCell(int row, int column, const DirtyCell& cell, int32_t count);
  // RedrawDirty (all false) and RedrawAll (all true).
  void RedrawCells(bool all);
  void DestroyOwned();

  // A full cell is logged once in the grid's life: a scene that fills a
  // cell fills it again every frame.
  bool m_gridFullLogged = false;
};

#endif
