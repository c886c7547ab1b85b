// Zelk 2D graphics: the display (iDisplay), bitmaps and animations
// (iBitmapX), palettes, and the globals and functions around them.
//
// Colours are 16-bit values in the display's pixel format (565 or 555).
// Operations take a colour as a 32-bit argument of which only the low 16 bits
// count. Every interface keeps its operations in a fixed slot order.
#ifndef ZELK_GRAPHICS_H
#define ZELK_GRAPHICS_H

#include "ZelkCore.h"

#if defined(_WIN32)
#  include <ddraw.h>
#else
// Host build: the DirectDraw types only appear behind pointers.
struct IDirectDraw7;
struct IDirectDrawSurface7;
struct DDCAPS;
struct DDGAMMARAMP;
#endif

class iFilePackage;
class iBitmapX;
struct tagFont;

// ---- Bitmap formats and types -------------------------------------------------

// The storage kind of a bitmap (iBitmapX::GetFormat).
enum {
  BFMT_COMOBJECT = 0x10,       // the buffer is a COM object, released with the bitmap
  BFMT_SURFACE = 0x20,         // the buffer is an IDirectDrawSurface7
  BFMT_BUFFER16 = 0x30,        // pitch x height 16-bit pixels
  BFMT_BUFFER16_ALPHA = 0x35,  // the same, with an alpha plane
  BFMT_RLE16 = 0x40,           // RLE16 stream with runs and literals
  BFMT_RLE16_LITERAL = 0x45,   // RLE16 stream of skips and literals only
  BFMT_BUFFER8 = 0x70,         // pitch x height 8-bit palette indices
  BFMT_RLE8 = 0x80,            // RLE8 stream with runs and literals
  BFMT_RLE8_LITERAL = 0x90,    // RLE8 stream of skips and literals only
};

// iBitmapX::GetType
enum {
  BTYPE_BITMAP = 0x100,
  BTYPE_ANIMATION = 0x200,
};

// Record kinds of the run-length streams: the op in the low byte of an RLE16
// op word (count in the high byte), or an RLE8 op byte followed by its count.
enum {
  RLE_RUN = 0x11,      // count copies of the one pixel that follows
  RLE_LITERAL = 0x21,  // count pixels follow
  RLE_END_ROW = 0x31,  // the row is complete (count 0)
  RLE_SKIP = 0x41,     // count transparent pixels
};

// Draw kinds of iDisplay::AddDirtyDraw: how the grid replays a recorded draw.
// Any other value is recorded and compared like these and draws nothing.
enum {
  DRAW_COPYKEY = 1,        // copy, source value 0 transparent
  DRAW_COPY = 2,           // copy
  DRAW_ALPHA = 16,         // constant alpha (param 0..32), source value 0 transparent
  DRAW_ALPHACHANNEL = 32,  // through the alpha plane, param the fade
  DRAW_ADD = 48,           // additive, param the fade
  DRAW_SUB = 64,           // subtractive
};

// Channels of iDisplay::AdjustGamma.
enum {
  GAMMA_ALL = 16,
  GAMMA_RED = 32,
  GAMMA_GREEN = 48,
  GAMMA_BLUE = 64,
};

// ---- Records -------------------------------------------------------------------

// A palette of up to 256 colours in the display's pixel format, owned by the
// display that made it. 516 bytes.
struct ZELK_API tagPalette {
  int32_t count;        // colours in use
  WORD colors[256];     // colour of pixel value i
  tagPalette& operator=(const tagPalette& other);  // copies the whole record
};

// One frame of an animation: its bitmap (owned by the display) and the offset
// at which it is drawn.
struct tagAnimationFrame {
  iBitmapX* bitmap;
  int32_t offsetX;
  int32_t offsetY;
};

// ---- iBitmapX ---------------------------------------------------------------------

// A bitmap or an animation. Bitmaps are made and owned by the display: give
// them back with iDisplay::RemoveBitmap, never delete them yourself.
class ZELK_API iBitmapX {
 public:
  iBitmapX();
  iBitmapX(const iBitmapX& other);
  virtual ~iBitmapX();
  iBitmapX& operator=(const iBitmapX& other);

  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;
  // pitch := width + pad
  virtual void SetPitchPad(int pad) = 0;
  virtual void SetSurfaceColorKey(COLORREF color) = 0;
  // Keys the bitmap: 16-bit pixels of the key become 0 and black becomes 1;
  // 8-bit bitmaps move the key colour to palette index 0.
  virtual void SetColorKey(WORD key) = 0;
  // Replaces the pointer only; the previous buffer is neither freed nor released.
  virtual void SetBuffer(void* buffer) = 0;
  virtual void SetFormat(int format) = 0;
  virtual void SetType(int type) = 0;
  virtual void SetDataSize(int size) = 0;
  virtual void SetAlphaFlag(bool alpha) = 0;
  virtual void SetPalette(tagPalette* palette) = 0;
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  // Stored row length in pixels.
  virtual int GetPitch() = 0;
  virtual int GetPitchPad() = 0;
  // Stream length: words for RLE16, bytes for RLE8; 0 for other formats.
  virtual int GetDataSize() = 0;
  virtual int GetFormat() = 0;
  virtual int GetType() = 0;
  virtual WORD GetColorKey() = 0;
  // Pixel of a BFMT_BUFFER16 bitmap; 0 for other formats and outside the rows.
  virtual WORD GetPixel(int x, int y) = 0;
  virtual tagPalette* GetPalette() = 0;
  virtual bool HasAlpha() = 0;
  virtual void* GetBuffer() = 0;
  virtual BYTE* GetAlphaBuffer() = 0;
  virtual IDirectDrawSurface7* GetSurface() = 0;
  // Bounds of the pixels that differ from the colour key (BFMT_BUFFER16; -1 otherwise).
  virtual int GetContentWidth() = 0;
  virtual int GetContentHeight() = 0;
  virtual int GetContentLeft() = 0;
  virtual int GetContentRight() = 0;
  virtual int GetContentTop() = 0;
  virtual int GetContentBottom() = 0;
  // Crops a BFMT_BUFFER16 bitmap to its content.
  virtual void TrimToContent() = 0;
  // Run-length encodes a keyed BFMT_BUFFER16 or a BFMT_BUFFER8 bitmap in place.
  virtual void CompressRLE() = 0;
  virtual void CompressRLELiteral() = 0;
  virtual void ConvertGrey() = 0;
  virtual void SaveAnimation(const char* file) = 0;
  virtual void SaveBMP(const char* file) = 0;
  virtual void SaveJPG(const char* file, int quality) = 0;
  // Animation playback; a plain bitmap ignores these.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual int GetFrameCount() = 0;
  virtual void SetFrame(int n) = 0;
  virtual void SetDelay(int ticks) = 0;
  virtual void SetFramesColorKey(WORD key) = 0;
  virtual void NextFrame() = 0;
  virtual void PrevFrame() = 0;
  virtual iBitmapX* GetCurrentFrame() = 0;
  virtual void FirstFrame() = 0;
  virtual void SetFrameDelay(int ticks) = 0;
  virtual int GetFrameOffsetX() = 0;
  virtual int GetFrameOffsetY() = 0;
  virtual bool IsFirstFrame() = 0;
  virtual bool IsEnd() = 0;
  virtual void SeekFrame(int n) = 0;
};

// ---- iDisplay ----------------------------------------------------------------------

// The 2D display. Made by CreatePlane2D; bitmaps and palettes it makes stay
// in its lists until given back or until the display is destroyed.
class ZELK_API iDisplay {
 public:
  iDisplay();
  iDisplay(const iDisplay& other);
  virtual ~iDisplay();
  iDisplay& operator=(const iDisplay& other);

  // Set-up and presentation.
  virtual HRESULT Create(HWND window, int width, int height, bool windowed, bool adjustWindow) = 0;
  virtual HRESULT UpdateScreen() = 0;
  virtual int UpdateWindowRect() = 0;
  virtual HRESULT Present() = 0;
  virtual HRESULT PresentWindow() = 0;
  virtual HRESULT PresentRegion(int x, int y, int w, int h) = 0;
  virtual HRESULT PresentSize(int w, int h) = 0;
  virtual HRESULT RestoreSurfaces() = 0;
  virtual HRESULT AdjustGamma(int channel, int delta) = 0;
  virtual HRESULT SetGamma(DDGAMMARAMP* ramp) = 0;
  virtual HRESULT RestoreGamma() = 0;
  virtual HWND GetHWnd() = 0;
  virtual void SetRenderTarget(iBitmapX* bitmap) = 0;
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual BOOL GetMousePos(POINT* p) = 0;
  virtual void ShowFPS(bool on) = 0;
  virtual int GetVideoMemory(int* total, int* free) = 0;
  virtual IDirectDraw7* GetDirectDraw() = 0;
  virtual DDCAPS* GetDisplayCaps() = 0;
  virtual bool IsGammaSupported() = 0;
  virtual iBitmapX* GetPrimaryBitmap() = 0;
  virtual iBitmapX* GetBackBitmap() = 0;
  virtual iBitmapX* GetRenderTarget() = 0;
  // 0x565 or 0x555.
  virtual int GetPixelFormat() = 0;

  // Bitmap factory.
  virtual iBitmapX* CreateBitmap(int width, int height, bool alpha) = 0;
  virtual iBitmapX* CreateBitmapUncleared(int width, int height, bool alpha) = 0;
  virtual iBitmapX* CreateRLEBitmap(int width, int height, int words, int format) = 0;
  virtual iBitmapX* LoadRLE(const char* file, iFilePackage* package) = 0;
  virtual iBitmapX* LoadAnimation(char* file, iFilePackage* package) = 0;
  virtual iBitmapX* LoadBMP(char* file, iFilePackage* package) = 0;
  virtual iBitmapX* LoadTGA(char* file, iFilePackage* package) = 0;
  virtual iBitmapX* LoadJPG(char* file, iFilePackage* package) = 0;
  virtual iBitmapX* CreateTextBitmap(HFONT font, const char* text, COLORREF background,
                                     COLORREF foreground) = 0;

  // Clears of the render target, fills and colour blends.
  virtual void Clear(DWORD color) = 0;
  virtual void ClearMMX(DWORD color) = 0;
  virtual void ClearStream(DWORD color) = 0;
  virtual void FillBitmap(iBitmapX* bitmap, DWORD color) = 0;
  virtual int AddColor(iBitmapX* bitmap, DWORD color) = 0;
  virtual int SubColor(iBitmapX* bitmap, DWORD color) = 0;

  // Blits: 0, or -1 when clipping leaves nothing to draw.
  virtual int BltRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, bool key) = 0;
  virtual int Blt(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) = 0;
  virtual int BltMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, bool key) = 0;
  virtual int BltMMX(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) = 0;
  virtual int BltAlphaRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int alpha) = 0;
  virtual int BltAlpha(int x, int y, iBitmapX* src, iBitmapX* dst, int alpha) = 0;
  virtual int BltAlphaMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int alpha) = 0;
  virtual int BltAlphaMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int alpha) = 0;
  virtual int BltAlphaChannelRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int fade) = 0;
  virtual int BltAlphaChannel(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) = 0;
  virtual int BltAlphaChannelMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source,
                                     int fade) = 0;
  virtual int BltAlphaChannelMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) = 0;
  virtual int BltAddRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int fade) = 0;
  virtual int BltAdd(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) = 0;
  virtual int BltAddMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source, int fade) = 0;
  virtual int BltAddMMX(int x, int y, iBitmapX* src, iBitmapX* dst, int fade) = 0;
  virtual int SubColorRect(int x, int y, int w, int h, DWORD color, iBitmapX* bitmap) = 0;
  virtual int BltSubRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source) = 0;
  virtual int BltSub(int x, int y, iBitmapX* src, iBitmapX* dst) = 0;
  virtual int BltSubMMXRect(int x, int y, iBitmapX* src, iBitmapX* dst, RECT* source) = 0;
  virtual int BltSubMMX(int x, int y, iBitmapX* src, iBitmapX* dst) = 0;

  // Run-length draws.
  virtual int DrawRLE(int x, int y, iBitmapX* rle, iBitmapX* dst) = 0;
  virtual int DrawRLEAlpha(int x, int y, iBitmapX* rle, iBitmapX* dst, int alpha) = 0;
  virtual int Reserved64(int a, int b, int c, int d) = 0;

  // Transforms.
  virtual int StretchDraw(int x, int y, int w, int h, iBitmapX* src, iBitmapX* dst, int unused) = 0;
  virtual int RotateDraw(int x, int y, int degrees, iBitmapX* src, iBitmapX* dst, bool skipZero) = 0;
  virtual int TileDraw(int x, int y, int w, int h, iBitmapX* tile, iBitmapX* dst, bool key) = 0;
  virtual iBitmapX* CloneBitmap(iBitmapX* bitmap) = 0;
  virtual iBitmapX* CreateRotatedBitmap(int degrees, iBitmapX* src) = 0;
  virtual iBitmapX* CreateScaledBitmap(int w, int h, iBitmapX* src) = 0;
  virtual iBitmapX* CreateMirroredBitmap(iBitmapX* src) = 0;
  virtual iBitmapX* CreateFlippedBitmap(iBitmapX* src) = 0;

  // Drawing primitives: always 0.
  virtual int PutPixel(iBitmapX* bitmap, int x, int y, DWORD color) = 0;
  virtual int PutPixelAlpha(iBitmapX* bitmap, int x, int y, DWORD color, int alpha) = 0;
  virtual int Line(iBitmapX* bitmap, int x1, int y1, int x2, int y2, DWORD color) = 0;
  virtual int Rectangle(iBitmapX* bitmap, int left, int top, int right, int bottom, DWORD color) = 0;
  virtual int FillRect(iBitmapX* bitmap, int x1, int y1, int x2, int y2, DWORD color) = 0;
  virtual int Circle(iBitmapX* bitmap, int cx, int cy, int r, DWORD color) = 0;

  // 8-bit images and palettes.
  virtual iBitmapX* LoadRLE8(const char* file, iFilePackage* package) = 0;
  virtual iBitmapX* LoadBMP256(char* file, iFilePackage* package) = 0;
  virtual tagPalette* CreatePalette(int count) = 0;
  virtual tagPalette* LoadPalette(char* file, iFilePackage* package) = 0;
  virtual int DrawRLE8(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette) = 0;
  virtual int DrawRLE8Alpha(int x, int y, iBitmapX* rle8, iBitmapX* dst, tagPalette* palette,
                            int alpha) = 0;

  // Animations from numbered files or a folder.
  virtual iBitmapX* LoadAnimationFolder(const char* directory) = 0;
  virtual iBitmapX* LoadAnimationBMP(const char* name, iFilePackage* package) = 0;
  virtual iBitmapX* LoadAnimationTGA(const char* name, iFilePackage* package) = 0;
  virtual iBitmapX* LoadAnimationJPG(const char* name, iFilePackage* package) = 0;

  // Frame draws: a bitmap, or an animation's current frame at its offset. Always 0.
  virtual int DrawFrameMMXRect(int x, int y, iBitmapX* bitmap, iBitmapX* dst, RECT* source,
                               bool key) = 0;
  virtual int DrawFrameMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, bool key) = 0;
  virtual int DrawFrameAlphaMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int alpha) = 0;
  virtual int DrawFrameAlphaChannelMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int fade) = 0;
  virtual int DrawFrameAddMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int fade) = 0;
  virtual int DrawFrameSubMMX(int x, int y, iBitmapX* bitmap, iBitmapX* dst) = 0;
  virtual int DrawFrameRLE(int x, int y, iBitmapX* bitmap, iBitmapX* dst) = 0;
  virtual int DrawFrameRLEAlpha(int x, int y, iBitmapX* bitmap, iBitmapX* dst, int alpha) = 0;

  // Colour conversion.
  virtual WORD RGBToColor(BYTE r, BYTE g, BYTE b) = 0;
  virtual void ColorToRGB(DWORD color, BYTE* r, BYTE* g, BYTE* b) = 0;
  virtual BYTE GetRed(DWORD color) = 0;
  virtual BYTE GetGreen(DWORD color) = 0;
  virtual BYTE GetBlue(DWORD color) = 0;

  // Text.
  virtual int DrawGdiTextF(iBitmapX* bitmap, int x, int y, HFONT font, DWORD color,
                           const char* format, ...) = 0;
  virtual int DrawGdiTextRGB(iBitmapX* bitmap, int x, int y, HFONT font, char* text, int color) = 0;
  virtual int DrawGdiTextColorRef(iBitmapX* bitmap, int x, int y, HFONT font, char* text,
                                  COLORREF color) = 0;
  virtual int DrawGdiText(iBitmapX* bitmap, int x, int y, HFONT font, char* text, DWORD color) = 0;
  virtual int DrawFontTextF(iBitmapX* bitmap, int x, int y, tagFont* font, DWORD color,
                            const char* format, ...) = 0;
  virtual int DrawFontText(iBitmapX* bitmap, int x, int y, tagFont* font, DWORD color,
                           const char* text) = 0;
  virtual int DrawFontTextWrapped(iBitmapX* bitmap, int x, int y, tagFont* font, const char* text,
                                  DWORD color, int charsPerLine, int lineHeight) = 0;
  virtual int CountTextLines(const char* text, int charsPerLine) = 0;

  // DirectDraw surface bitmaps.
  virtual iBitmapX* CreateSurfaceBitmap(int w, int h, int memoryKind) = 0;
  virtual iBitmapX* LoadSurfaceBMP(char* file, int memoryKind, iFilePackage* package) = 0;
  virtual iBitmapX* LoadSurfaceTGA(char* file, int memoryKind, iFilePackage* package) = 0;
  virtual iBitmapX* LoadSurfaceJPG(char* file, int memoryKind, iFilePackage* package) = 0;
  virtual iBitmapX* CreateTextSurface(HFONT font, char* text, COLORREF background,
                                      COLORREF foreground) = 0;
  virtual HRESULT BltSurface(int x, int y, iBitmapX* src, iBitmapX* dst, bool key) = 0;
  virtual int TextOutSurface(iBitmapX* bitmap, int x, int y, int unused, char* text,
                             COLORREF color) = 0;
  virtual HRESULT FillSurface(iBitmapX* bitmap, unsigned int value) = 0;

  // Owned bitmaps and palettes.
  virtual void AddBitmap(iBitmapX* bitmap) = 0;
  virtual void AddPalette(tagPalette* palette) = 0;
  // Removes a bitmap (an animation with its frames) from the list and deletes it.
  virtual int RemoveBitmap(iBitmapX* bitmap) = 0;
  virtual int RemovePalette(tagPalette* palette) = 0;

  // Dirty-cell redraw grid.
  virtual int AddDirtyDraw(int x, int y, iBitmapX* src, int type, int param) = 0;
  virtual int RedrawDirty() = 0;
  virtual int RedrawAll() = 0;
};

// ---- Globals and functions ---------------------------------------------------------

// Assigned by the game (normally the result of CreatePlane2D); the library only reads it.
ZELK_API extern iDisplay* g_pDisplay;
// The screen bitmap, written by CreatePlane2D.
ZELK_API extern iBitmapX* g_pScreenBuffer;

// g_pDisplay.
ZELK_API iDisplay* GetGraphics();
// g_pDisplay's RGBToColor: needs g_pDisplay assigned.
ZELK_API WORD RGB2Hi(unsigned char r, unsigned char g, unsigned char b);

// ---- Weather effects -------------------------------------------------------------------

// Rain or snow drawn into a bitmap of the game's choice. Init, then Start,
// then Update once a frame: on a timer tick (every SetInterval ms, 30 by
// default) new drops or flakes are spawned within the budget, spent ones
// retired and the rest moved; every Update draws them. The particles spread
// over an area (SetAreaSize) that MoveLeft and MoveRight scroll. Delete the
// effect before the display given to Init: it gives its images back to it.
class ZELK_API iWeather {
 public:
  iWeather();
  iWeather(const iWeather&);
  virtual ~iWeather();
  iWeather& operator=(const iWeather&);  // copies nothing

  // The view (800 x 600 by default).
  virtual void SetScreenSize(long w, long h) = 0;
  // The area the particles spread over (800 x 600 by default).
  virtual void SetAreaSize(long w, long h) = 0;
  // Least time between two ticks, in milliseconds.
  virtual void SetInterval(long ms) = 0;
  virtual bool IsRunning() = 0;
  // n > 0: budget = n x (area height / screen height) x (area width / screen
  // width), integer quotients; 0 when the screen has no size. Otherwise nothing.
  virtual void SetDensity(long n) = 0;
  // The budget (150 by default).
  virtual long GetDensity() = 0;
  // The display that draws and the bitmap drawn into; makes the effect's ten
  // images with the display (those of an earlier Init go back to its display).
  virtual bool Init(iDisplay* display, iBitmapX* target) = 0;
  virtual void Start() = 0;
  // No new particles; the live ones fall until their life ends.
  virtual void Stop() = 0;
  // Deletes every particle.
  virtual void Clear() = 0;
  // Ticks, then draws every particle offset by (offsetX, offsetY). Before
  // Init it draws nothing. True.
  virtual bool Update(long offsetX, long offsetY) = 0;
  // Scroll every particle; one that leaves the area comes in on its other side.
  virtual void MoveLeft(long n) = 0;
  virtual void MoveRight(long n) = 0;
};

ZELK_API iWeather* CreateRain();
ZELK_API iWeather* CreateSnow();

// ---- Text-entry controls ------------------------------------------------------------

// Messages a text-entry control sends to the game window (SendMessage, so the
// game handles them before the key goes on): wParam is the edit window that
// received the key, lParam 0.
enum {
  WM_EDITRETURN = 0x0400 + 23,  // WM_USER + 23: Enter
  WM_EDITTAB = 0x0400 + 25,     // WM_USER + 25: Tab, before the focus moves
  WM_EDITUP = 0x0400 + 27,      // WM_USER + 27: the Up arrow
  WM_EDITDOWN = 0x0400 + 29,    // WM_USER + 29: the Down arrow
};

// A text field for names, chat lines or numbers: a child edit window of the
// game window that does the editing, whose pixels the control copies onto the
// display's back buffer each frame (ShowCustomEdit, between
// iDisplay::UpdateScreen and iDisplay::Present). Made by CreateCustomEdit;
// give it back with RemoveCustomEdit or ReleaseCustomEdit, before the display
// that holds its surface goes.
class ZELK_API iCustomEdit {
 public:
  iCustomEdit();
  iCustomEdit(const iCustomEdit& other);
  virtual ~iCustomEdit();
  iCustomEdit& operator=(const iCustomEdit& other);

  // The edit window at (x, y) of the parent's client area and the surface
  // bitmap of its size; 0, or -1 when the window cannot be made.
  virtual long Create(HWND parent, iDisplay* display, long x, long y, long width, long height, bool password,
                      bool noAutoHScroll, bool numberOnly, bool readOnly) = 0;
  // Copies the edit window's pixels onto the display's back buffer; 0.
  virtual long Draw() = 0;
  virtual long Show() = 0;
  virtual long Hide() = 0;
  virtual bool IsVisible() = 0;
  // The window's text, at most 255 bytes; valid until the next GetText or
  // the control's end.
  virtual const char* GetText() = 0;
  virtual long SetText(const char* text) = 0;
  // Only stored.
  virtual void SetMaxLength(long n) = 0;
  virtual long SetFont(HFONT font) = 0;
  virtual HWND GetHWnd() = 0;
  virtual HWND GetParentHWnd() = 0;
  // The edit window's own procedure, which the control's procedure passes messages on to.
  virtual WNDPROC GetOldWndProc() = 0;
};

// The control that has the keyboard focus; null when none is listed as active.
ZELK_API extern iCustomEdit* g_pActiveCustomEdit;

// Makes a control, lists it, makes it active and gives it the focus; null
// (nothing listed) when its edit window cannot be made.
ZELK_API iCustomEdit* CreateCustomEdit(HWND parent, iDisplay* display, long x, long y, long width, long height,
                                       bool password, bool noAutoHScroll, bool numberOnly, bool readOnly);
// Makes a listed control active and gives it the focus; null gives the focus
// back to the active control.
ZELK_API void SetActiveCustomEdit(iCustomEdit* control);
ZELK_API iCustomEdit* GetActiveCustomEdit();
// Draws every visible control, in creation order.
ZELK_API void ShowCustomEdit();
// Destroys a listed control (when it was active, none is active after it).
ZELK_API void RemoveCustomEdit(iCustomEdit* control);
// Destroys every listed control.
ZELK_API void ReleaseCustomEdit();

// ---- The DirectDraw display ----------------------------------------------------------

// Opens a DirectDraw 7 display in the game's window: windowed (adjustWindow
// lets it restyle, size and centre the window for a client area of width x
// height) or full screen at width x height, 16 bits per pixel. Replaces the
// screen bitmap g_pScreenBuffer with one of the display's size (the old one
// goes back to the display that made it), seeds rand() and writes the
// hardware report to the debug log. Null when the set-up fails, with
// g_pScreenBuffer left as it was. The game assigns g_pDisplay itself.
ZELK_API iDisplay* CreatePlane2D(HWND window, int width, int height, bool windowed, bool adjustWindow);

#endif
