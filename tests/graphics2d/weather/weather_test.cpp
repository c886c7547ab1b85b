// Rain and snow on a display in memory, on an injected clock and scripted
// random numbers: the budget and the kind maxima, the spawn values and the
// order in which Random is asked, the tick gate, retiring, moving, the
// sway, the scroll, the images' pixels, and the effects' ownership of them.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "graphics2d/weather/weather.h"
#include "tests/graphics2d/graphics_test_support.h"

using zelk::test::MakeFilled16;
using zelk::test::Stored16;

namespace {

// Random: the scripted values in turn (0 once they run out), every range asked kept.
struct Script {
  std::deque<long> values;
  std::vector<int> asked;
  // Answer n itself instead of the script.
  bool top = false;
  long operator()(int n) {
    asked.push_back(n);
    if (top) return n;
    if (values.empty()) return 0;
    long v = values.front();
    values.pop_front();
    return v;
  }
};

// An effect with the clock and the random source in the test's hands.
template <class Effect>
struct Rig {
  CDisplay display{64, 64, 0x565};
  CBitmapX* target = MakeFilled16(display, 64, 64, 0);
  std::unique_ptr<Effect> effect{new Effect};
  uint32_t now = 1000;
  std::shared_ptr<Script> script = std::make_shared<Script>();
  Rig() {
    effect->SetClock([this] { return now; });
    auto s = script;
    effect->SetRandom([s](int n) { return (*s)(n); });
  }
  // One call of Update on a tick.
  void Tick(long ox = 0, long oy = 0) {
    now += 31;
    EXPECT_TRUE(effect->Update(ox, oy));
  }
  std::vector<tagWeatherParticle> Live() const {
    std::vector<tagWeatherParticle> out;
    for (const tagWeatherParticle* p : effect->Particles()) out.push_back(*p);
    return out;
  }
};

// Every field of a particle: x, y, image, kind, speed, sway, sway
// amplitude, sway direction, life.
void ExpectParticle(const tagWeatherParticle& want, const tagWeatherParticle& got) {
  const int32_t w[] = {want.x, want.y, want.image, want.kind, want.speed, want.sway,
                       want.swayAmplitude, want.swayDirection, want.life};
  const int32_t g[] = {got.x, got.y, got.image, got.kind, got.speed, got.sway,
                       got.swayAmplitude, got.swayDirection, got.life};
  EXPECT_EQ(std::vector<int32_t>(w, w + 9), std::vector<int32_t>(g, g + 9));
}

// ---- the budget ----------------------------------------------------------------------

TEST(Weather, DefaultsAndTheBudget) {
  for (int snow = 0; snow < 2; ++snow) {
    std::unique_ptr<iWeather> w(snow ? CreateSnow() : CreateRain());
    auto* c = static_cast<CWeather*>(w.get());
    EXPECT_FALSE(w->IsRunning());
    EXPECT_EQ(150, w->GetDensity());
    EXPECT_EQ(30, c->KindMaximum(0));
    EXPECT_EQ(60, c->KindMaximum(1));
    EXPECT_EQ(30, c->KindMaximum(2));
    EXPECT_TRUE(c->Particles().empty());
    // The area alone does not change the budget; a density does.
    w->SetAreaSize(1600, 1200);
    EXPECT_EQ(150, w->GetDensity());
    w->SetDensity(150);
    EXPECT_EQ(600, w->GetDensity());
    EXPECT_EQ(120, c->KindMaximum(0));
    EXPECT_EQ(240, c->KindMaximum(1));
    EXPECT_EQ(120, c->KindMaximum(2));
    // The budget, not the density passed; 0 or less changes nothing.
    w->SetDensity(7);
    EXPECT_EQ(28, w->GetDensity());
    w->SetDensity(0);
    w->SetDensity(-5);
    EXPECT_EQ(28, w->GetDensity());
    EXPECT_EQ(5, c->KindMaximum(0));
    EXPECT_EQ(10, c->KindMaximum(1));
    // An area smaller than the screen, or a screen with no size: 0.
    w->SetAreaSize(640, 480);
    w->SetDensity(150);
    EXPECT_EQ(0, w->GetDensity());
    w->SetAreaSize(800, 600);
    w->SetScreenSize(0, 600);
    w->SetDensity(150);
    EXPECT_EQ(0, w->GetDensity());
    w->SetScreenSize(800, -1);
    w->SetDensity(150);
    EXPECT_EQ(0, w->GetDensity());
  }
}

TEST(Weather, ABudgetOfZeroSpawnsNothing) {
  Rig<CRain> r;
  r.effect->SetAreaSize(640, 480);
  r.effect->SetDensity(150);
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  for (int i = 0; i < 5; ++i) r.Tick();
  EXPECT_TRUE(r.Live().empty());
  EXPECT_TRUE(r.script->asked.empty());
}

// ---- spawning --------------------------------------------------------------------------

TEST(Weather, RainSpawnsThreePassesOfTheThreeKindsAskingRandomInOrder) {
  Rig<CRain> r;
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  // image, speed, x, y, life for each drop; kinds 0, 1, 2 in each pass.
  r.script->values = {1, 2, 300, 40, 3, /**/ 2, 5, 10, 0, 12, /**/ 0, 4, 799, 50, 1};
  r.Tick();
  const std::vector<int> drop = {2, 5, 800, 50, 600 / 50};
  std::vector<int> want;
  for (int i = 0; i < 9; ++i) want.insert(want.end(), drop.begin(), drop.end());
  EXPECT_EQ(want, r.script->asked);
  std::vector<tagWeatherParticle> live = r.Live();
  ASSERT_EQ(9u, live.size());
  // Moved once: y + speed, life - 1.
  ExpectParticle({300, 52, 1, 0, 12, 0, 0, 0, 12}, live[0]);
  ExpectParticle({10, 23, 4, 1, 23, 0, 0, 0, 26}, live[1]);
  ExpectParticle({799, 79, 4, 2, 29, 0, 0, 0, 20}, live[2]);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(3, r.effect->KindCount(k));
}

TEST(Weather, SnowSpawnsItsKindsAskingRandomInOrder) {
  Rig<CSnow> r;
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  // image, sway direction, amplitude, speed, x, y, life.
  r.script->values = {2, 2, 4, 1, 100, 20, 9, /**/ 1, 1, 7, 0, 0, 99, 150, /**/ 3, 0, 12, 2, 800, 0, 0};
  r.Tick();
  std::vector<int> want;
  for (int pass = 0; pass < 3; ++pass) {
    for (int v : {3, 2, 5, 2, 800, 50, 600 / 3}) want.push_back(v);
    for (int v : {3, 2, 7, 2, 800, 100, 600 / 4}) want.push_back(v);
    for (int v : {3, 2, 12, 2, 800, 100, 600 / 4}) want.push_back(v);
  }
  EXPECT_EQ(want, r.script->asked);
  // The later flakes of kind 0 were born without life and are retired.
  std::vector<tagWeatherParticle> live = r.Live();
  ASSERT_EQ(7u, live.size());
  EXPECT_EQ(1, r.effect->KindCount(0));
  // Moved once: life - 1, y + speed, then the sway one step. The first
  // flake's sway direction came as 2, which becomes 0.
  ExpectParticle({100, 22, 2, 0, 2, -1, 4, 0, 8}, live[0]);
  ExpectParticle({0, 101, 4, 1, 2, 1, 7, 1, 169}, live[1]);
  ExpectParticle({800, 6, 9, 2, 6, -1, 12, 0, 49}, live[2]);
}

TEST(Weather, RandomRangesAreNeverNegative) {
  Rig<CSnow> r;
  r.effect->Init(&r.display, r.target);
  // The budget stays from construction; the sizes give negative ranges.
  r.effect->SetScreenSize(800, -600);
  r.effect->SetAreaSize(-800, 600);
  r.effect->Start();
  r.Tick();
  ASSERT_FALSE(r.script->asked.empty());
  for (int n : r.script->asked) EXPECT_GE(n, 0);
}

TEST(Weather, AStartedRainReachesItsMaximaNineAtATime) {
  Rig<CRain> r;
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  r.script->top = true;  // the longest lives
  size_t before = 0;
  for (int tick = 1; tick <= 24; ++tick) {
    r.Tick();
    const size_t live = r.Live().size();
    EXPECT_LE(live, 120u);
    EXPECT_LE(live, before + 9);
    before = live;
    if (tick == 10) {
      EXPECT_EQ(30, r.effect->KindCount(0));
    }
    if (tick == 20) {
      EXPECT_EQ(120u, live);
    }
  }
}

TEST(Weather, AFlakeBornWithoutLifeIsRetiredBeforeItIsDrawn) {
  Rig<CSnow> r;
  r.effect->SetDensity(5);  // one of kind 0, two of kind 1, one of kind 2
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  // Kind 0 at (5, 5) with life 0; the others far below the target.
  r.script->values = {6, 0, 0, 0, 5, 5, 0,   1, 0, 0, 0, 0, 99, 0,
                      1, 0, 0, 0, 0, 99, 0,  1, 0, 0, 0, 0, 99, 0};
  r.Tick();
  EXPECT_EQ(0, r.effect->KindCount(0));
  EXPECT_EQ(2, r.effect->KindCount(1));
  EXPECT_EQ(1, r.effect->KindCount(2));
  EXPECT_EQ(3u, r.Live().size());
  EXPECT_EQ(std::vector<uint16_t>(64 * 64, 0), Stored16(r.target));
}

// ---- the tick gate --------------------------------------------------------------------

TEST(Weather, ATickNeedsMoreThanTheInterval) {
  Rig<CRain> r;
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  r.now = 1030;
  r.effect->Update(0, 0);
  EXPECT_TRUE(r.Live().empty()) << "30 ms: no tick";
  r.now = 1031;
  r.effect->Update(0, 0);
  EXPECT_EQ(9u, r.Live().size());
  r.now = 1061;
  r.effect->Update(0, 0);
  EXPECT_EQ(9u, r.Live().size());
  r.now = 1062;
  r.effect->Update(0, 0);
  EXPECT_EQ(18u, r.Live().size());
  r.effect->SetInterval(100);
  r.now = 1162;
  r.effect->Update(0, 0);
  EXPECT_EQ(18u, r.Live().size());
  // Only the difference counts, across the clock's wrap too.
  r.effect->SetInterval(30);
  r.now = 0xFFFFFFF0u;
  r.effect->SetClock([&r] { return r.now; });
  r.now = 0x0000000Eu;
  r.effect->Update(0, 0);
  EXPECT_EQ(18u, r.Live().size()) << "30 ms across the wrap: no tick";
  r.now = 0x0000000Fu;
  r.effect->Update(0, 0);
  EXPECT_EQ(27u, r.Live().size());
}

// ---- moving and drawing ------------------------------------------------------------------

TEST(Weather, BetweenTicksTheDropsAreDrawnWhereTheyAre) {
  Rig<CRain> r;
  r.effect->SetDensity(5);
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  // One drop of kind 0 with image 0 at x 5, y 3, speed 10, life 12; the
  // others below the target.
  r.script->values = {0, 0, 5, 3, 2,   0, 0, 0, 50, 0,  0, 0, 0, 50, 0,  0, 0, 0, 50, 0};
  r.Tick(2, -4);
  const WORD grey = r.display.RGBToColor(150, 150, 150);
  // Image 0: a line from (1, 0) to (1, 5); the drop fell to y 13.
  auto expect = [&](int x, int y) {
    std::vector<uint16_t> want(64 * 64, 0);
    for (int row = 0; row <= 5; ++row) want[(y + row) * 64 + x + 1] = grey;
    return want;
  };
  EXPECT_EQ(expect(5 + 2, 13 - 4), Stored16(r.target));
  r.effect->Stop();
  r.now += 10;  // no tick: drawn again, not moved
  r.display.FillBitmap(r.target, 0);
  EXPECT_TRUE(r.effect->Update(0, 0));
  EXPECT_EQ(expect(5, 13), Stored16(r.target));
  // Stopped: no new drops, the live ones fall on.
  r.display.FillBitmap(r.target, 0);
  r.Tick();
  EXPECT_EQ(4u, r.Live().size());
  EXPECT_EQ(expect(5, 23), Stored16(r.target));
}

TEST(Weather, SnowSwaysBetweenItsAmplitudes) {
  tagWeatherParticle p{};
  p.swayAmplitude = 1;
  p.speed = 2;
  p.life = 20;
  std::vector<int> sway, direction;
  for (int i = 0; i < 8; ++i) {
    zelk::MoveParticle(zelk::WeatherKind::Snow, &p);
    sway.push_back(p.sway);
    direction.push_back(p.swayDirection);
  }
  EXPECT_EQ((std::vector<int>{-1, -2, -1, 0, 1, 2, 1, 0}), sway);
  EXPECT_EQ((std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0}), direction);
  EXPECT_EQ(16, p.y);
  EXPECT_EQ(12, p.life);
}

TEST(Weather, ScrollingWrapsAtTheAreasEdges) {
  EXPECT_EQ(799, zelk::ScrollLeft(5, 10, 800));
  EXPECT_EQ(0, zelk::ScrollLeft(10, 10, 800));
  EXPECT_EQ(0, zelk::ScrollRight(795, 10, 800));
  EXPECT_EQ(800, zelk::ScrollRight(790, 10, 800));
  EXPECT_EQ(799, zelk::ScrollLeft(0, 0x7fffffffLL + 10, 800));
  EXPECT_EQ(0, zelk::ScrollRight(0x7fffffff, 10, 800));

  Rig<CRain> r;
  r.effect->SetDensity(5);
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  r.script->values = {0, 0, 5, 0, 0,  0, 0, 795, 0, 0,  0, 0, 790, 0, 0,  0, 0, 400, 0, 0};
  r.Tick();
  r.effect->MoveLeft(10);
  std::vector<int> xs;
  for (const tagWeatherParticle& p : r.Live()) xs.push_back(p.x);
  EXPECT_EQ((std::vector<int>{799, 785, 780, 390}), xs);
  r.effect->MoveRight(10);
  r.effect->MoveRight(10);
  xs.clear();
  for (const tagWeatherParticle& p : r.Live()) xs.push_back(p.x);
  EXPECT_EQ((std::vector<int>{10, 0, 800, 410}), xs);
}

TEST(Weather, ClearEmptiesAndARunningEffectSpawnsAgain) {
  Rig<CSnow> r;
  r.script->top = true;
  r.effect->Init(&r.display, r.target);
  r.effect->Start();
  r.Tick();
  r.effect->Clear();
  EXPECT_TRUE(r.Live().empty());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(0, r.effect->KindCount(k));
  r.Tick();
  EXPECT_EQ(9u, r.Live().size());
}

TEST(Weather, BeforeInitNothingIsDrawn) {
  Rig<CRain> r;
  r.effect->Start();
  r.Tick();
  EXPECT_TRUE(r.Live().empty());
  EXPECT_TRUE(r.effect->Init(nullptr, nullptr));
  r.Tick();
  EXPECT_TRUE(r.Live().empty());
  // The shared base only reports its ticks.
  struct Base : CWeather {
    Base() : CWeather(zelk::WeatherKind::Rain) {}
  } base;
  uint32_t t = 0;
  base.SetClock([&] { return t; });
  t = 31;
  EXPECT_TRUE(base.Update(0, 0));
  EXPECT_FALSE(base.Update(0, 0));
  EXPECT_TRUE(base.Init(&r.display, r.target));
  EXPECT_EQ(nullptr, base.Image(0));
}

// ---- the images ------------------------------------------------------------------------

TEST(Weather, TheImagesPixels) {
  CDisplay d(64, 64, 0x565);
  const uint16_t g150 = d.RGBToColor(150, 150, 150), g180 = d.RGBToColor(180, 180, 180),
                 g210 = d.RGBToColor(210, 210, 210), white = d.RGBToColor(255, 255, 255);
  {
    CRain rain;
    rain.Init(&d, nullptr);
    const int length[10] = {5, 4, 7, 6, 9, 8, -1, -1, -1, -1};
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      iBitmapX* b = rain.Image(i);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(3, b->GetWidth());
      EXPECT_EQ(10, b->GetHeight());
      EXPECT_EQ(BFMT_BUFFER16, b->GetFormat());
      EXPECT_EQ(0, b->GetColorKey());
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 3; ++x)
          EXPECT_EQ(x == 1 && y <= length[i] ? (i < 4 ? g150 : g180) : 0, b->GetPixel(x, y)) << x << "," << y;
    }
  }
  {
    CSnow snow;
    snow.Init(&d, nullptr);
    // Rows top first, "#" set.
    const char* looks[10] = {"... .#. ...", "... .#. ..#", "... .#. #..", "#.# .#. .#.", ".#. .#. #.#",
                             "... .## .#.", "#.# .#. #.#", "#.# .## #.#", ".#. ### .#.", "... ... ..."};
    const uint16_t grey[10] = {g180, g180, g180, g210, g210, g210, white, white, white, 0};
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      iBitmapX* b = snow.Image(i);
      ASSERT_NE(nullptr, b);
      EXPECT_EQ(3, b->GetWidth());
      EXPECT_EQ(3, b->GetHeight());
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
          EXPECT_EQ(looks[i][y * 4 + x] == '#' ? grey[i] : 0, b->GetPixel(x, y)) << x << "," << y;
    }
  }
}

TEST(Weather, ImagesGoBackToTheirDisplay) {
  CDisplay first(64, 64, 0x565), second(64, 64, 0x565);
  const size_t before = first.OwnedBitmaps().size();
  {
    CSnow snow;
    snow.Init(&first, nullptr);
    EXPECT_EQ(before + 10, first.OwnedBitmaps().size());
    snow.Init(&first, nullptr);
    EXPECT_EQ(before + 10, first.OwnedBitmaps().size()) << "a second Init gives the first images back";
    snow.Init(&second, nullptr);
    EXPECT_EQ(before, first.OwnedBitmaps().size());
    EXPECT_EQ(10u, second.OwnedBitmaps().size());
  }
  EXPECT_TRUE(second.OwnedBitmaps().empty()) << "destroyed: images given back";
}

}  // namespace
