// The platform-free pieces of the DirectDraw display, natively: the screen
// copies, gamma ramps, the frame counter, the window layout and the hardware
// report.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "graphics2d/display/pixel/frame_counter.h"
#include "graphics2d/display/pixel/gamma_ramp.h"
#include "graphics2d/display/pixel/hardware_report.h"
#include "graphics2d/display/pixel/screen_copy.h"
#include "graphics2d/display/pixel/window_layout.h"

namespace {

using zelk::CopyBlock;
using zelk::WidenMasks;

const WidenMasks k565 = {0xF800, 0x07E0, 0x001F};

struct WidenCase {
  uint16_t pixel;
  uint32_t expect;
};

// R = (p & 0xF800) >> 8, G = (p & 0x07E0) >> 3, B = (p & 0x1F) << 3.
const WidenCase kWiden[] = {
    {0xF800, 0x00F80000},  // pure red: red byte 248
    {0x07E0, 0x0000FC00},  // pure green: green byte 252
    {0x001F, 0x000000F8},  // pure blue: blue byte 248
    {0xFFFF, 0x00F8FCF8},  // white
    {0x0000, 0x00000000},
    {0x0001, 0x00000008},  // the keyed "black": dimmest blue
    {0x8410, 0x00808080},  // 10000 100000 10000: 128, 128, 128
    {0x1234, 0x001044A0},  // 00010 010001 10100: 16, 68, 160
};

TEST(ScreenCopy, WidenPixelWorkedCases) {
  for (const auto& c : kWiden) EXPECT_EQ(c.expect, zelk::WidenPixel(c.pixel, k565)) << std::hex << c.pixel;
}

// A source of w x h pixels with the given pitch, random pixels (pads too).
std::vector<uint16_t> RandomPixels(int32_t pitch, int32_t h, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint16_t> v(static_cast<size_t>(pitch) * h);
  for (auto& p : v) p = static_cast<uint16_t>(rng());
  return v;
}

struct Shape {
  int32_t columns, rows, srcPitch, dstExtra;
};
// Widths with and without a remainder past the last group of four.
const Shape kShapes[] = {{4, 1, 4, 0}, {16, 3, 16, 8}, {13, 5, 16, 6}, {1, 2, 4, 2}, {639, 7, 640, 12},
                         {0, 3, 4, 0}};

TEST(ScreenCopy, PlainAndMmxGiveTheSameBytesAndStayInTheirRows) {
  uint32_t seed = 1;
  for (const auto& s : kShapes) {
    for (int wide = 0; wide < 2; ++wide) {
      const int32_t bpp = wide ? 4 : 2;
      auto src = RandomPixels(s.srcPitch, s.rows, seed++);
      const int32_t dstPitch = s.columns * bpp + s.dstExtra;
      // The row extras hold a guard value that neither form may touch.
      std::vector<uint8_t> plain(static_cast<size_t>(dstPitch) * s.rows + 16, 0xA5);
      std::vector<uint8_t> mmx(plain);
      CopyBlock a{src.data(), s.srcPitch, plain.data(), dstPitch, s.columns, s.rows};
      CopyBlock b{src.data(), s.srcPitch, mmx.data(), dstPitch, s.columns, s.rows};
      if (wide) {
        zelk::WidenRows32(a, k565);
        zelk::WidenRows32MMX(b, k565);
      } else {
        zelk::CopyRows16(a);
        zelk::CopyRows16MMX(b);
      }
      ASSERT_EQ(plain, mmx) << s.columns << "x" << s.rows << " wide " << wide;
      for (int32_t y = 0; y < s.rows; ++y) {
        for (int32_t x = 0; x < s.columns; ++x) {
          const uint16_t p = src[static_cast<size_t>(y) * s.srcPitch + x];
          const uint8_t* d = plain.data() + y * dstPitch + x * bpp;
          if (wide) {
            uint32_t v;
            memcpy(&v, d, 4);
            ASSERT_EQ(zelk::WidenPixel(p, k565), v);
          } else {
            uint16_t v;
            memcpy(&v, d, 2);
            ASSERT_EQ(p, v);
          }
        }
        for (int32_t i = s.columns * bpp; i < dstPitch; ++i) ASSERT_EQ(0xA5, plain[y * dstPitch + i]);
      }
      for (size_t i = static_cast<size_t>(dstPitch) * s.rows; i < plain.size(); ++i)
        ASSERT_EQ(0xA5, plain[i]);
    }
  }
}

TEST(ScreenCopy, ClipToArea) {
  struct C {
    int32_t l, t, r, b, w, h;
    bool ok;
    int32_t el, et, er, eb;
  } cases[] = {
      {16, 8, 48, 24, 640, 480, true, 16, 8, 48, 24},
      {-4, -2, 8, 8, 640, 480, true, 0, 0, 8, 8},
      {600, 400, 700, 500, 640, 480, true, 600, 400, 640, 480},
      {640, 0, 700, 10, 640, 480, false, 640, 0, 640, 10},
      {10, 10, 10, 20, 640, 480, false, 10, 10, 10, 20},
      {20, 10, 10, 20, 640, 480, false, 20, 10, 10, 20},
  };
  for (auto c : cases) {
    int32_t l = c.l, t = c.t, r = c.r, b = c.b;
    EXPECT_EQ(c.ok, zelk::ClipToArea(l, t, r, b, c.w, c.h));
    if (c.ok) {
      EXPECT_EQ(c.el, l);
      EXPECT_EQ(c.et, t);
      EXPECT_EQ(c.er, r);
      EXPECT_EQ(c.eb, b);
    }
  }
}

TEST(GammaRamp, ChannelsChooseRamps) {
  EXPECT_EQ(7u, zelk::GammaChannelRamps(16));
  EXPECT_EQ(1u, zelk::GammaChannelRamps(32));
  EXPECT_EQ(2u, zelk::GammaChannelRamps(48));
  EXPECT_EQ(4u, zelk::GammaChannelRamps(64));
  EXPECT_EQ(0u, zelk::GammaChannelRamps(20));
  EXPECT_EQ(0u, zelk::GammaChannelRamps(0));
}

TEST(GammaRamp, RaisingStopsAt0xFFFEAndLoweringAtZero) {
  uint16_t ramp[256];
  for (int i = 0; i < 256; ++i) ramp[i] = static_cast<uint16_t>(i * 257);  // 0, 0x101, ... 0xFFFF
  uint16_t up[256];
  memcpy(up, ramp, sizeof ramp);
  zelk::AdjustGammaEntries(up, 0x100);
  for (int i = 0; i < 256; ++i) {
    // below 0xFFFF - 0x100 = 0xFEFF: +0x100; entry 254 is 0xFEFE, entry 255 0xFFFF
    const uint16_t e = ramp[i] < 0xFEFF ? static_cast<uint16_t>(ramp[i] + 0x100) : 0xFFFE;
    ASSERT_EQ(e, up[i]) << i;
  }
  EXPECT_EQ(0xFFFE, up[254]);  // 0xFEFE + 0x100 = 0xFFFE
  EXPECT_EQ(0xFFFE, up[255]);
  // Repeated raises never reach 0xFFFF.
  for (int k = 0; k < 300; ++k) zelk::AdjustGammaEntries(up, 0x100);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(0xFFFE, up[i]);

  uint16_t down[256];
  memcpy(down, ramp, sizeof ramp);
  zelk::AdjustGammaEntries(down, -0x100);
  EXPECT_EQ(0, down[0]);
  EXPECT_EQ(0x001, down[1]);     // 0x101 - 0x100
  EXPECT_EQ(0xFEFF, down[255]);  // 0xFFFF - 0x100

  uint16_t same[256];
  memcpy(same, ramp, sizeof ramp);
  zelk::AdjustGammaEntries(same, 0);
  EXPECT_EQ(0, memcmp(same, ramp, sizeof ramp));
  // -0x10000 kept to 16 bits is a step of 0: nothing changes.
  zelk::AdjustGammaEntries(same, -0x10000);
  EXPECT_EQ(0, memcmp(same, ramp, sizeof ramp));
  // Huge steps saturate without overflow.
  zelk::AdjustGammaEntries(same, 0x7FFFFFFF);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(0xFFFE, same[i]);
  zelk::AdjustGammaEntries(same, -0x7FFFFFFF - 1);  // -2^31 kept to 16 bits is 0
  for (int i = 0; i < 256; ++i) ASSERT_EQ(0xFFFE, same[i]);
}

// The counter's three globals, as the display keeps them.
struct Fps {
  int32_t shown = 0, frames = 0;
  uint32_t windowEnd = 0;
  void Start(uint32_t now) { zelk::StartFrameCounter(windowEnd, now); }
  void Frame(uint32_t now) { zelk::CountFrame(shown, frames, windowEnd, now); }
};

TEST(FrameCounter, ShowsOneDuringTheFirstSecondThenFramesPerWindow) {
  Fps c;
  c.Start(5000);
  c.Frame(5000);  // 5000 > 4000: window ends at 6000, shown 1
  EXPECT_EQ(1, c.shown);
  EXPECT_EQ(6000u, c.windowEnd);
  c.Frame(5016);  // 5016 > 5000: window ends at 7000, shown 1
  EXPECT_EQ(1, c.shown);
  EXPECT_EQ(7000u, c.windowEnd);
  // Frames until the clock passes 6000 are counted but not shown.
  for (uint32_t t = 5032; t <= 6000; t += 16) c.Frame(t);
  EXPECT_EQ(1, c.shown);
  EXPECT_EQ(61, c.frames);  // 5032, 5048, ... 5992: (5992 - 5032) / 16 + 1
  c.Frame(6001);
  EXPECT_EQ(62, c.shown);
  EXPECT_EQ(0, c.frames);
  EXPECT_EQ(8000u, c.windowEnd);
}

TEST(FrameCounter, LongPauseCatchesUpOneWindowPerFrame) {
  Fps c;
  c.Start(0);
  c.Frame(0);  // window end 1000
  c.Frame(10000);
  EXPECT_EQ(2000u, c.windowEnd);
  EXPECT_EQ(1, c.shown);
  c.Frame(10016);
  EXPECT_EQ(3000u, c.windowEnd);
  EXPECT_EQ(1, c.shown);
}

TEST(FrameCounter, KeepsCountingAcrossTheClocksSignBitAndWrap) {
  for (uint32_t start : {0x7FFFFF00u, 0xFFFFFF00u}) {
    Fps c;
    c.Start(start);
    c.Frame(start);
    c.Frame(start + 16);
    EXPECT_EQ(start + 2000u, c.windowEnd);
    for (uint32_t t = start + 32; t != start + 1008; t += 16) c.Frame(t);
    EXPECT_EQ(1, c.shown);
    c.Frame(start + 1008);  // past start + 1000
    EXPECT_EQ(62, c.shown) << std::hex << start;  // frames at start+32 ... start+1008
  }
}

TEST(WindowLayout, RestyleAndCentre) {
  // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS -> caption, system menu, minimise box kept visible
  EXPECT_EQ(0x14CA0000u, zelk::DisplayWindowStyle(0x94000000u));
  // WS_OVERLAPPEDWINDOW (0x00CF0000) keeps its thick frame and maximise box.
  EXPECT_EQ(0x00CF0000u, zelk::DisplayWindowStyle(0x00CF0000u));
  EXPECT_EQ(0x00CA0000u, zelk::DisplayWindowStyle(0));
  EXPECT_EQ(192, zelk::CentredOrigin(1024, 640));
  EXPECT_EQ(144, zelk::CentredOrigin(768, 480));
  EXPECT_EQ(-88, zelk::CentredOrigin(1024, 1200));  // -176 / 2
  EXPECT_EQ(0, zelk::CentredOrigin(1024, 1025));     // -1 / 2 truncates toward zero
}

TEST(HardwareReport, FourteenLinesByteForByte) {
  zelk::HardwareFacts f;
  f.caps = 0x00000040u | 0x20000000u;  // blits and clipping only
  f.caps2 = 0x00100000u;
  f.gamma = true;
  f.totalPhys = 1073741824u;  // 1024 MB
  f.availPhys = 3u << 19;     // 1.5 MB
  f.videoTotal = 131072000;   // 125 MB
  f.videoFree = 1;            // 1 / 1048576 = 0.00000095 -> 0.000001
  auto lines = zelk::HardwareReportLines(f);
  ASSERT_EQ(14u, lines.size());
  const std::string dots4 = "\xa1\xad\xa1\xad\xa1\xad\xa1\xad";  // …………
  const std::string want[14] = {
      // <br><font color="#800080">显示卡信息：</font><font face="Fixedsys">
      "<br><font color=\"#800080\">\xcf\xd4\xca\xbe\xbf\xa8\xd0\xc5\xcf\xa2\xa3\xba</font><font face=\"Fixedsys\">",
      // 是否支持2D硬件加速 ………… Support!
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "2D\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 " + dots4 + " Support!",
      // 是否支持2D Surface Blt硬件加速
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "2D Surface Blt\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 " + dots4 + " Support!",
      // 是否支持顔色填充Blt硬件加速
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6\xee\x86\xc9\xab\xcc\xee\xb3\xe4" "Blt\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 " +
          dots4 + " Faild!",
      // 是否支持Blt硬件裁減
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "Blt\xd3\xb2\xbc\xfe\xb2\xc3\x9cp " + dots4 + " Support!",
      // 是否支持Blt硬件裁減並拉伸
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "Blt\xd3\xb2\xbc\xfe\xb2\xc3\x9cp\x81K\xc0\xad\xc9\xec " + dots4 + " Faild!",
      // 是否支持ColorKey Blt硬件加速
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6" "ColorKey Blt\xd3\xb2\xbc\xfe\xbc\xd3\xcb\xd9 " + dots4 + " Faild!",
      // 是否支持动态Gamma操作于Primary Surface
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6\xb6\xaf\xcc\xacGamma\xb2\xd9\xd7\xf7\xd3\xdaPrimary Surface " + dots4 +
          " Support!",
      // 是否支持Gamma校准操作
      "\xca\xc7\xb7\xf1\xd6\xa7\xb3\xd6Gamma\xd0\xa3\xd7\xbc\xb2\xd9\xd7\xf7 " + dots4 + " Support!",
      // <font color="#800080"><b>存储器信息：</b></font>
      "<font color=\"#800080\"><b>\xb4\xe6\xb4\xa2\xc6\xf7\xd0\xc5\xcf\xa2\xa3\xba</b></font>",
      // <font face="Fixedsys">系统物理存储器 …………………… 1024.000000
      "<font face=\"Fixedsys\">\xcf\xb5\xcd\xb3\xce\xef\xc0\xed\xb4\xe6\xb4\xa2\xc6\xf7 " + dots4 + dots4 +
          " 1024.000000",
      // 当前系统可用物理存储器 ………… 1.500000
      "\xb5\xb1\xc7\xb0\xcf\xb5\xcd\xb3\xbf\xc9\xd3\xc3\xce\xef\xc0\xed\xb4\xe6\xb4\xa2\xc6\xf7 " + dots4 +
          " 1.500000",
      // 视频存储器 ………………………… 125.000000
      "\xca\xd3\xc6\xb5\xb4\xe6\xb4\xa2\xc6\xf7 " + dots4 + dots4 + "\xa1\xad\xa1\xad 125.000000",
      // 当前可用视频存储器 ……………… 0.000001</font><br>
      "\xb5\xb1\xc7\xb0\xbf\xc9\xd3\xc3\xca\xd3\xc6\xb5\xb4\xe6\xb4\xa2\xc6\xf7 " + dots4 + "\xa1\xad\xa1\xad 0.000001</font><br>",
  };
  for (int i = 0; i < 14; ++i) EXPECT_EQ(want[i], lines[i]) << "line " << i + 1;

  // No hardware: line 2 says Faild!; every other flag off says Faild! too.
  zelk::HardwareFacts none;
  none.caps = 0x02000000u;
  auto l2 = zelk::HardwareReportLines(none);
  for (int i = 1; i <= 8; ++i) EXPECT_NE(std::string::npos, l2[i].find(" Faild!")) << i;
  EXPECT_NE(std::string::npos, l2[13].find(" 0.000000</font><br>"));
}

}  // namespace
