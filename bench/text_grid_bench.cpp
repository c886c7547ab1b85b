// Bitmap-font text (a 40-character GBK line, glyph pixels per second) and
// the dirty-cell grid on a 640x480 565 scene of a background and 200
// sprites of which one moves: RedrawDirty against RedrawAll against drawing
// every sprite and copying the whole frame, beside memcpy of the frame; a
// summary table follows. The grid's copies to the back buffer are memory
// copies of the cells here, so that all three pay for what they copy.
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/random_bitmap.h"
#include "core/font_file.h"
#include "graphics2d/bitmap/bitmap_x.h"
#include "graphics2d/display/display.h"

namespace {

constexpr int32_t kScreenW = 640, kScreenH = 480;

// A bitmap of random pixels; a sprite's every fourth pixel is 0, transparent.
CBitmapX* MakeBitmap(CDisplay& d, int32_t w, int32_t h, bool holes) {
  CBitmapX* b = zelk::bench::MakeRandomBitmap(d, w, h);
  auto* px = static_cast<uint16_t*>(b->GetBuffer());
  for (size_t i = 0; i < (size_t)b->GetPitch() * h; ++i)
    if (holes && i % 4 == 1) px[i] = 0;
  return b;
}

// A display whose copies to the "back buffer" are memory copies of the rows.
class BenchDisplay : public CDisplay {
 public:
  BenchDisplay() : CDisplay(kScreenW, kScreenH, kPixelFormat565), back((size_t)kScreenW * kScreenH) {
    CreateGrid();
  }
  HRESULT UpdateRect(RECT* r) override {
    const auto* src = static_cast<const uint16_t*>(screen->GetBuffer());
    for (int y = r->top; y < r->bottom; ++y)
      memcpy(&back[(size_t)y * kScreenW + r->left], src + (size_t)y * kScreenW + r->left,
             (size_t)(r->right - r->left) * 2);
    return 0;
  }
  void CopyAll() { memcpy(back.data(), screen->GetBuffer(), back.size() * 2); }
  CBitmapX* screen = nullptr;
  std::vector<uint16_t> back;
};

// ---- text ----------------------------------------------------------------------------

// 16 x 16 glyphs (single-byte ones 8 wide) of random values 0, 1 and 2 for
// every character; the line: 30 double-byte characters and 10 single-byte.
struct TextScene {
  BenchDisplay d;
  tagFont font;
  std::string line;
  double pixels = 0;
  TextScene() {
    d.screen = MakeBitmap(d, kScreenW, kScreenH, false);
    const size_t glyphBytes = 128 * 128 + (size_t)128 * 256 * 256;
    std::vector<uint8_t> file(4 + glyphBytes);
    file[0] = 1, file[1] = 1, file[2] = 16, file[3] = 16;
    std::mt19937 rng(7);
    for (size_t i = 4; i < file.size(); ++i) file[i] = (uint8_t)(rng() % 3);
    zelk::ReadFontFile(file.data(), file.size(), &font);
    font.colour2 = 0x07E0;
    for (int i = 0; i < 30; ++i) {
      line += (char)(0xB0 + i % 40);
      line += (char)(0xA1 + i);
    }
    line += "Zelk 2026!";
    pixels = 30.0 * 16 * 16 + 10.0 * 8 * 16;
  }
  ~TextScene() { delete[] font.glyphs; }
};

void FontTextBench(benchmark::State& state) {
  TextScene s;
  int i = 0;
  for (auto _ : state) {
    s.d.DrawFontText(s.d.screen, 4, 4 + (i++ % 400), &s.font, 0xFFFF, s.line.c_str());
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, s.pixels);
}

// ---- the grid ------------------------------------------------------------------------

struct GridScene {
  BenchDisplay d;
  CBitmapX* background;
  std::vector<CBitmapX*> sprites;
  std::vector<int32_t> xs, ys;
  GridScene() {
    d.screen = MakeBitmap(d, kScreenW, kScreenH, false);
    d.SetRenderTarget(d.screen);
    background = MakeBitmap(d, kScreenW, kScreenH, false);
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
      sprites.push_back(MakeBitmap(d, 24 + i % 3, 24, true));
      xs.push_back((int32_t)(rng() % (kScreenW - 24)));
      ys.push_back((int32_t)(rng() % (kScreenH - 24)));
    }
    // The sprite that moves stays inside cell (1, 1): 160..320 x 120..240.
    xs[0] = 200;
    ys[0] = 160;
  }
  // The moving sprite's place in frame n: back and forth by a few pixels.
  int32_t X0(int n) const { return xs[0] + n % 8; }
  void Record(int n) {
    d.AddDirtyDraw(0, 0, background, DRAW_COPY, 0);
    for (size_t i = 0; i < sprites.size(); ++i)
      d.AddDirtyDraw(i == 0 ? X0(n) : xs[i], ys[i], sprites[i], DRAW_COPYKEY, 0);
  }
  void DrawAll(int n) {
    d.BltMMX(0, 0, background, d.screen, false);
    for (size_t i = 0; i < sprites.size(); ++i)
      d.BltMMX(i == 0 ? X0(n) : xs[i], ys[i], sprites[i], d.screen, true);
    d.CopyAll();
  }
};

void GridDirtyBench(benchmark::State& state) {
  GridScene s;
  int n = 0;
  s.Record(n++);
  s.d.RedrawAll();
  for (auto _ : state) {
    s.Record(n++);
    s.d.RedrawDirty();
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)kScreenW * kScreenH);
}

void GridAllBench(benchmark::State& state) {
  GridScene s;
  int n = 0;
  for (auto _ : state) {
    s.Record(n++);
    s.d.RedrawAll();
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)kScreenW * kScreenH);
}

void FullFrameBench(benchmark::State& state) {
  GridScene s;
  int n = 0;
  for (auto _ : state) {
    s.DrawAll(n++);
    benchmark::ClobberMemory();
  }
  zelk::bench::SetPixelRate(state, (double)kScreenW * kScreenH);
}

}  // namespace

int main(int argc, char** argv) {
  zelk::bench::Suite suite;
  suite.Add(zelk::bench::kMemcpyScreen, zelk::bench::MemcpyScreenBench);
  suite.Add("font text/40 GBK chars", FontTextBench);
  suite.Add("grid/RedrawDirty, 1 moves", GridDirtyBench);
  suite.Add("grid/RedrawAll", GridAllBench);
  suite.Add("full frame/201 blits + copy", FullFrameBench);

  zelk::bench::RateReporter reporter;
  suite.Run(argc, argv, &reporter);

  zelk::bench::PrintRates(reporter, suite.names);
  printf("(font text: glyph pixels; the grid and the full frame: 640x480 frames)\n");
  for (const std::string& name : suite.names)
    if (name.rfind("grid", 0) == 0 || name.rfind("full", 0) == 0)
      printf("%-30s %10.1f us a frame\n", name.c_str(), kScreenW * kScreenH / reporter.rate[name]);
  const double full = reporter.rate["full frame/201 blits + copy"];
  const double dirty = reporter.rate["grid/RedrawDirty, 1 moves"];
  if (full > 0 && dirty > 0)
    printf("one changed cell costs %.3f of the full redraw (target: at most 0.25)\n", full / dirty);
  return 0;
}
