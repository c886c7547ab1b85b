// CDDrawDisplay: DirectDraw set-up, gamma, the device queries, the release
// of the device, and CreatePlane2D with its hardware report.
#include "graphics2d/display/win/ddraw_display.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>

#include "core/library_text.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/display/pixel/gamma_ramp.h"
#include "graphics2d/display/pixel/hardware_report.h"
#include "graphics2d/display/win/window_restyle.h"

using zelk::Text;

namespace {

// Before reading a ramp: a driver that reports success without filling it
// then leaves the identity, not stack garbage.
void IdentityRamp(DDGAMMARAMP& ramp) {
  // Multiplying by 257 spreads 0..255 over the full 16-bit range: entry 1 gives 257 (0x0101) and
  // entry 255 gives 65535.
  for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(i * 257);
}

}  // namespace

CDDrawDisplay::CDDrawDisplay() {
  // Zeroed so that GetVideoMemory answers 0 until Create has filled the caps.
  memset(&m_caps, 0, sizeof m_caps);
  m_caps.dwSize = sizeof m_caps;  // 380
  IdentityRamp(m_gammaRamp);
  IdentityRamp(m_initialGammaRamp);
}

// The release runs here, while the CDisplay part that holds the bitmap list still exists.
// Exceptions stop here because one that leaves a destructor ends the process.
CDDrawDisplay::~CDDrawDisplay() {
  try {
    ReleaseDirectDraw();
  } catch (...) {
  }
}

// The size is the caller's and is not read from the surface: in windowed mode the primary covers
// the whole desktop, yet its bitmap carries the game's size.
CBitmapX* CDDrawDisplay::WrapSurface(IDirectDrawSurface7* surface, int width, int height) {
  auto* bitmap = new CBitmapX;
  bitmap->SetOwner(this);
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  bitmap->SetFormat(BFMT_SURFACE);
  bitmap->SetBuffer(surface);
  AddBitmap(bitmap);
  return bitmap;
}

CBitmapX* CDDrawDisplay::MakeSurfaceBitmap(DDSURFACEDESC2& desc, int width, int height) {
  IDirectDrawSurface7* surface = nullptr;
  if (FAILED(m_directDraw->CreateSurface(&desc, &surface, nullptr)) || !surface) return nullptr;
  return WrapSurface(surface, width, height);
}

IDirectDrawSurface7* CDDrawDisplay::PrimarySurface() const {
  return m_primary ? m_primary->GetSurface() : nullptr;
}

IDirectDrawSurface7* CDDrawDisplay::BackSurface() const { return m_back ? m_back->GetSurface() : nullptr; }

// Builds the device in a fixed order: surfaces first, then what is read from them (pixel format,
// back-buffer address, gamma). On a failure, whatever was already made stays in the members until
// ReleaseDirectDraw or the destructor takes it down.
HRESULT CDDrawDisplay::Create(HWND window, int width, int height, bool windowed, bool adjustWindow) {
  m_windowed = windowed;
  m_width = width;
  m_height = height;
  // Makes a repeated Create start from nothing. It runs before m_hWnd changes, because the old
  // device's cooperative level is reset with the old window.
  ReleaseDirectDraw();

  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&m_directDraw), IID_IDirectDraw7,
                                nullptr)) ||
      !m_directDraw) {
    m_directDraw = nullptr;
    return E_FAIL;
  }
  HRESULT hr = windowed ? InitWindowed(window, width, height, adjustWindow)
                        : InitFullScreen(window, width, height);
  if (FAILED(hr)) {
    // "图形设备创建失败！可能DirectX版本不正确。"
    Failed(Text("\xcd\xbc\xd0\xce\xc9\xe8\xb1\xb8\xb4\xb4\xbd\xa8\xca\xa7\xb0\xdc\xa3\xa1\xbf\xc9\xc4\xdc"
                "DirectX\xb0\xe6\xb1\xbe\xb2\xbb\xd5\xfd\xc8\xb7\xa1\xa3"));
    return E_FAIL;
  }
  // UpdateWindowRect reads both m_hWnd and m_windowedMode, so they are set before it is called.
  m_hWnd = window;
  m_windowedMode = windowed;
  UpdateWindowRect();
  if (FAILED(StorePixelFormatData())) return E_FAIL;
  TakeBackBufferAddress();

  // Taken once per Create; GetVideoMemory and the hardware report read this copy.
  m_directDraw->GetCaps(&m_caps, nullptr);
  if (m_caps.dwCaps2 & DDCAPS2_PRIMARYGAMMA) {
    // Set even when the control interface turns out to be missing: AdjustGamma and SetGamma then
    // give E_NOINTERFACE instead of -1.
    m_gammaAvailable = true;
    IDirectDrawSurface7* primary = PrimarySurface();
    if (SUCCEEDED(primary->QueryInterface(IID_IDirectDrawGammaControl,
                                          reinterpret_cast<void**>(&m_gammaControl))) &&
        m_gammaControl) {
      IdentityRamp(m_initialGammaRamp);
      m_gammaControl->GetGammaRamp(0, &m_initialGammaRamp);
      // Later adjustments build on the ramp the driver had at set-up.
      m_gammaRamp = m_initialGammaRamp;
    } else {
      m_gammaControl = nullptr;
    }
  }
  // The MMX masks were set with the pixel format (SetupPixelFormat).
  DeleteGrid();
  CreateGrid();
  return 0;
}

HRESULT CDDrawDisplay::StorePixelFormatData() {
  DDPIXELFORMAT format;
  memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;  // 32
  IDirectDrawSurface7* primary = PrimarySurface();
  if (!primary || FAILED(primary->GetPixelFormat(&format))) {
    Failed(Text("StorePixelFormatData() failed!"));
    return E_FAIL;
  }
  // Only the low 16 bits of each mask are kept, which is enough for a 16-bit primary such as 565
  // or 555.
  uint32_t red = format.dwRBitMask & 0xFFFF, green = format.dwGBitMask & 0xFFFF,
           blue = format.dwBBitMask & 0xFFFF;
  // On a 32-bit desktop the screen bitmap is 565 and the copies widen it.
  if (m_desktopDepth == 32) {
    // Masks of a 32-bit primary do not survive the cut above: red 0x00FF0000 & 0xFFFF is 0, which
    // would leave no red at all.
    red = 0xF800;
    green = 0x07E0;
    blue = 0x001F;
  }
  SetupPixelFormat(red, green, blue);
  return 0;
}

// Needs m_width and a finished m_back. UpdateScreen and UpdateRect copy nothing while m_backBuffer
// is null; CopyToBackBuffer locks again and takes a fresh address for each copy. When the lock
// fails, the earlier values stay.
void CDDrawDisplay::TakeBackBufferAddress() {
  IDirectDrawSurface7* back = BackSurface();
  if (!back) return;
  DDSURFACEDESC2 desc = zelk::EmptySurfaceDesc();
  back->GetSurfaceDesc(&desc);
  desc = zelk::EmptySurfaceDesc();
  if (SUCCEEDED(back->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr))) {
    m_backBuffer = desc.lpSurface;
    // Bytes left in a row after m_width 16-bit pixels: with a width of 800 and a pitch of 2048,
    // 2048 - 1600 = 448.
    m_backRowExtra = desc.lPitch - 2 * m_width;
    m_back->SetPitchPad(m_backRowExtra);
    back->Unlock(nullptr);
  }
}

// Leaves the desktop mode as it is: the primary is the shared desktop, the back buffer a separate
// off-screen surface, and the clipper keeps blits within the visible part of the window.
HRESULT CDDrawDisplay::InitWindowed(HWND window, int width, int height, bool adjustWindow) {
  if (FAILED(m_directDraw->SetCooperativeLevel(window, DDSCL_NORMAL))) return E_FAIL;
  if (adjustWindow) {
    zelk::RestyleWindowForClient(window, width, height);
    ShowWindow(window, SW_SHOW);
  }

  DDSURFACEDESC2 desc = zelk::EmptySurfaceDesc();
  // Only the caps are given, since a primary surface takes its size and format from the display
  // mode.
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  m_primary = MakeSurfaceBitmap(desc, width, height);
  if (!m_primary) return E_FAIL;

  desc = zelk::EmptySurfaceDesc();
  // No pixel format is asked for, so the surface follows the display mode; this is why
  // BackPixelBytes goes by the desktop depth in windowed mode.
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
  desc.dwWidth = width;
  desc.dwHeight = height;
  m_back = MakeSurfaceBitmap(desc, width, height);
  if (!m_back) return E_FAIL;
  // New surface memory has undefined contents, which a Present before the first copy would show.
  FillSurface(m_back, 0);

  IDirectDrawClipper* clipper = nullptr;
  if (FAILED(m_directDraw->CreateClipper(0, &clipper, nullptr)) || !clipper) return E_FAIL;
  // A failure is held in hr rather than returned at once, so the clipper is released on every
  // path.
  HRESULT hr = clipper->SetHWnd(0, window);
  if (SUCCEEDED(hr)) hr = PrimarySurface()->SetClipper(clipper);
  // The primary surface keeps its own reference.
  clipper->Release();
  return FAILED(hr) ? E_FAIL : 0;
}

HRESULT CDDrawDisplay::InitFullScreen(HWND window, int width, int height) {
  // Exclusive mode has to be held before the display mode may be changed.
  if (FAILED(m_directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) return E_FAIL;
  // The depth is fixed at 16 bits, which BackPixelBytes relies on when it answers 2 for full
  // screen.
  if (FAILED(m_directDraw->SetDisplayMode(width, height, 16, 0, 0))) return E_FAIL;

  DDSURFACEDESC2 desc = zelk::EmptySurfaceDesc();
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
  desc.dwBackBufferCount = 1;
  m_primary = MakeSurfaceBitmap(desc, width, height);
  if (!m_primary) return E_FAIL;

  DDSCAPS2 caps;
  memset(&caps, 0, sizeof caps);
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  IDirectDrawSurface7* back = nullptr;
  if (FAILED(PrimarySurface()->GetAttachedSurface(&caps, &back)) || !back) return E_FAIL;
  // GetAttachedSurface has already added the reference that the bitmap takes over.
  m_back = WrapSurface(back, width, height);
  // The flipping chain goes with the primary: the back bitmap's release must
  // not be the last one.
  back->AddRef();

  DDCAPS driver;
  // A local copy, because m_caps is filled only after this function has succeeded.
  memset(&driver, 0, sizeof driver);
  driver.dwSize = sizeof driver;
  m_directDraw->GetCaps(&driver, nullptr);
  if (!(driver.dwCaps2 & DDCAPS2_CANRENDERWINDOWED)) {
    MessageBoxA(window, "This display card can not render GDI.", "Zelk Game Engine", MB_ICONERROR);
    return E_FAIL;
  }
  // The clipper is optional here: without one, BlitToPrimary skips SetClipper and still blits.
  if (SUCCEEDED(m_directDraw->CreateClipper(0, &m_clipper, nullptr)) && m_clipper)
    m_clipper->SetHWnd(0, window);
  else
    m_clipper = nullptr;
  // Brings the surface GDI draws on to the front, so that windows and dialogs are visible.
  m_directDraw->FlipToGDISurface();
  return 0;
}

// Each device object is tested and then cleared, so this can run on a display that was never
// created, or twice in a row. The order matters: the gamma ramp goes back while its control
// exists, and the surfaces go before the device that made them.
int CDDrawDisplay::ReleaseDirectDraw() {
  if (m_gammaControl) {
    m_gammaControl->SetGammaRamp(0, &m_initialGammaRamp);
    m_gammaControl->Release();
    m_gammaControl = nullptr;
  }
  if (m_directDraw) m_directDraw->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL);
  if (m_clipper) {
    m_clipper->Release();
    m_clipper = nullptr;
  }
  iBitmapX* back = m_back;
  iBitmapX* primary = m_primary;
  // Cleared before the bitmaps go, so PrimarySurface and BackSurface give null from here on. Both
  // locals may already be null, and RemoveBitmap is then called with null.
  m_back = m_primary = nullptr;
  m_backBuffer = nullptr;
  RemoveBitmap(back);
  RemoveBitmap(primary);
  if (m_directDraw) {
    m_directDraw->Release();
    m_directDraw = nullptr;
  }
  m_gammaAvailable = false;
  return 0;
}

// ---- gamma ------------------------------------------------------------------------

HRESULT CDDrawDisplay::AdjustGamma(int channel, int delta) {
  // -1 is a failing HRESULT, so FAILED() catches it.
  if (!m_gammaAvailable) return -1;
  if (delta == 0) return 0;
  if (channel == GAMMA_ALL) {
    InfoMessage(Text("Gamma Test Start"));
    InfoMessage(Text(delta > 0 ? "Gamma Test ++" : "Gamma Test --"));
    InfoMessage(Text("Gamma Test = %d"), delta > 0 ? delta : -delta);
  }
  // A bit set: 1 red, 2 green, 4 blue; a value of 5 would change red and blue. The changes add up
  // in m_gammaRamp from call to call, and stay there even when the device does not take them.
  uint32_t ramps = zelk::GammaChannelRamps(channel);
  if (ramps & 1) zelk::AdjustGammaEntries(m_gammaRamp.red, delta);
  if (ramps & 2) zelk::AdjustGammaEntries(m_gammaRamp.green, delta);
  if (ramps & 4) zelk::AdjustGammaEntries(m_gammaRamp.blue, delta);
  // A driver that reports a gamma ramp but gives no control: nothing to set.
  return m_gammaControl ? m_gammaControl->SetGammaRamp(0, &m_gammaRamp) : E_NOINTERFACE;
}

HRESULT CDDrawDisplay::SetGamma(DDGAMMARAMP* ramp) {
  if (!m_gammaAvailable) return -1;
  if (!ramp) return E_POINTER;
  // Copied, so the caller's ramp need not outlive the call.
  memcpy(&m_gammaRamp, ramp, sizeof m_gammaRamp);
  return m_gammaControl ? m_gammaControl->SetGammaRamp(0, &m_gammaRamp) : E_NOINTERFACE;
}

HRESULT CDDrawDisplay::RestoreGamma() {
  if (!m_gammaAvailable) return -1;
  // Only the device gets the initial ramp; m_gammaRamp keeps its adjusted values, and the next
  // AdjustGamma continues from those. The driver's answer is not reported.
  if (m_gammaControl) m_gammaControl->SetGammaRamp(0, &m_initialGammaRamp);
  return 0;
}

// ---- queries ----------------------------------------------------------------------

HWND CDDrawDisplay::GetHWnd() { return m_hWnd; }
// Handed out without an added reference: the caller must not release it, and it ends with
// ReleaseDirectDraw.
IDirectDraw7* CDDrawDisplay::GetDirectDraw() { return m_directDraw; }
DDCAPS* CDDrawDisplay::GetDisplayCaps() { return &m_caps; }
iBitmapX* CDDrawDisplay::GetPrimaryBitmap() { return m_primary; }
iBitmapX* CDDrawDisplay::GetBackBitmap() { return m_back; }

// Gives the figures stored by Create, not the present state; either pointer may be null.
int CDDrawDisplay::GetVideoMemory(int* total, int* free) {
  if (total) *total = static_cast<int>(m_caps.dwVidMemTotal);
  if (free) *free = static_cast<int>(m_caps.dwVidMemFree);
  return 0;
}

// ---- CreatePlane2D ----------------------------------------------------------------

namespace {

void WriteHardwareReport(iDisplay* display) {
  DDCAPS* caps = display->GetDisplayCaps();
  MEMORYSTATUS memory;
  memset(&memory, 0, sizeof memory);
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  zelk::HardwareFacts facts;
  facts.caps = caps->dwCaps;
  facts.caps2 = caps->dwCaps2;
  facts.gamma = display->IsGammaSupported();
  facts.totalPhys = static_cast<uint32_t>(memory.dwTotalPhys);
  facts.availPhys = static_cast<uint32_t>(memory.dwAvailPhys);
  int total = 0, free = 0;
  display->GetVideoMemory(&total, &free);
  facts.videoTotal = total;
  facts.videoFree = free;
  // The line is passed as an argument, so a percent sign in it is not read as a format.
  for (const std::string& line : zelk::HardwareReportLines(facts)) InfoMessage(Text("%s"), line.c_str());
}

// The previous screen bitmap goes back through the display that owns it, so
// that display's list never keeps a deleted bitmap.
void GiveBackScreenBuffer() {
  iBitmapX* old = g_pScreenBuffer;
  if (!old) return;
  auto* bitmap = dynamic_cast<CBitmapX*>(old);
  // The owner pointer is followed below, so the display that made the old bitmap must still exist
  // when a new one is created.
  iDisplay* owner = bitmap ? bitmap->GetOwner() : nullptr;
  if (owner)
    owner->RemoveBitmap(old);
  else
    delete old;
  g_pScreenBuffer = nullptr;
}

}  // namespace

// The caller owns the returned display. When set-up fails, the result is null and the previous
// g_pScreenBuffer is untouched, because it is replaced only after Create has succeeded.
iDisplay* CreatePlane2D(HWND window, int width, int height, bool windowed, bool adjustWindow) {
  auto* display = new CDDrawDisplay;
  if (FAILED(display->Create(window, width, height, windowed, adjustWindow))) {
    // Everything the failed set-up made goes with it.
    delete display;
    return nullptr;
  }
  GiveBackScreenBuffer();
  g_pScreenBuffer = display->CreateBitmap(width, height, false);
  display->SetRenderTarget(g_pScreenBuffer);
  // Reseeds rand() for the whole process; two calls within the same second start the same
  // sequence.
  srand(static_cast<unsigned>(time(nullptr)));
  WriteHardwareReport(display);
  return display;
}
