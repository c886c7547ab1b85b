/*
 * Computes how many particles the weather may have, what each starts with, and how it moves per
 * tick. The budget from WeatherBudget feeds KindMaxima, SpawnParticle fills a particle that
 * MoveParticle then changes tick by tick, and ImagesOf gives the strokes its image is drawn from.
 * Nothing is kept between calls: the clock value, the random source and the particle all come from
 * the caller. Sums that could overflow are made in 64 bits and held to the int32_t range by Clamp.
 */
#include "graphics2d/weather/pixel/weather_rules.h"

#include <limits>

namespace zelk {
namespace {

int32_t Clamp(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The game's sizes can make a range negative; Random would then go below 0.
int32_t Draw(const WeatherRandom& random, int32_t n) {
  return Clamp(random(n < 0 ? 0 : n));
}

constexpr uint8_t kGrey150 = 150, kGrey180 = 180, kGrey210 = 210, kWhite = 255;

const WeatherStroke kRainStrokes[] = {
    {0, 1, 0, 5, kGrey150}, {1, 1, 0, 4, kGrey150}, {2, 1, 0, 7, kGrey150},
    {3, 1, 0, 6, kGrey150}, {4, 1, 0, 9, kGrey180}, {5, 1, 0, 8, kGrey180},
};

// Entries with the same image number add up to one flake: image 1 is the points (1, 1) and (2, 2),
// and image 8 is a plus of five points. Coordinates stay within 0..2 because the images are 3 x 3.
const WeatherStroke kSnowStrokes[] = {
    {0, 1, 1, 0, kGrey180},
    {1, 1, 1, 0, kGrey180}, {1, 2, 2, 0, kGrey180},
    {2, 1, 1, 0, kGrey180}, {2, 0, 2, 0, kGrey180},
    {3, 0, 0, 0, kGrey210}, {3, 2, 0, 0, kGrey210}, {3, 1, 1, 0, kGrey210}, {3, 1, 2, 0, kGrey210},
    {4, 1, 0, 0, kGrey210}, {4, 1, 1, 0, kGrey210}, {4, 0, 2, 0, kGrey210}, {4, 2, 2, 0, kGrey210},
    {5, 1, 1, 0, kGrey210}, {5, 2, 1, 0, kGrey210}, {5, 1, 2, 0, kGrey210},
    {6, 0, 0, 0, kWhite}, {6, 2, 0, 0, kWhite}, {6, 1, 1, 0, kWhite}, {6, 0, 2, 0, kWhite},
    {6, 2, 2, 0, kWhite},
    {7, 0, 0, 0, kWhite}, {7, 2, 0, 0, kWhite}, {7, 0, 2, 0, kWhite}, {7, 2, 2, 0, kWhite},
    {7, 1, 1, 0, kWhite}, {7, 2, 1, 0, kWhite},
    {8, 1, 0, 0, kWhite}, {8, 0, 1, 0, kWhite}, {8, 1, 1, 0, kWhite}, {8, 2, 1, 0, kWhite},
    {8, 1, 2, 0, kWhite},
};

}  // namespace

int32_t WeatherBudget(int32_t density, int32_t screenWidth, int32_t screenHeight,
                      int32_t areaWidth, int32_t areaHeight) {
  // Also keeps the divisions below from dividing by zero.
  if (screenWidth <= 0 || screenHeight <= 0) return 0;
  // Whole screens only: an area of 1600 x 1200 on an 800 x 600 screen gives 2 x 2 = 4, so density
  // 150 makes a budget of 600. An area narrower or lower than the screen gives 0.
  const int64_t rows = areaHeight / screenHeight, columns = areaWidth / screenWidth;
  // Clamped area first: the product with density then fits 64 bits.
  const int64_t area = Clamp(rows * columns);
  return Clamp(area * density);
}

void KindMaxima(int32_t budget, int32_t maxima[kWeatherKinds]) {
  // The remainder is dropped, and the three maxima add up to four fifths at most: a budget of 600
  // gives 120, 240 and 120, and one below 5 allows no particles.
  const int32_t fifth = budget / 5;
  maxima[0] = fifth;
  maxima[1] = Clamp(2 * static_cast<int64_t>(fifth));
  maxima[2] = fifth;
}

tagWeatherParticle SpawnParticle(WeatherKind effect, int kind, int32_t screenHeight,
                                 int32_t areaWidth, const WeatherRandom& random) {
  // Zeroed first, so a raindrop has sway 0 and DrawParticle can add sway for both effects. The
  // order of the draws below matters: a repeatable random source gives other particles if they are
  // swapped.
  tagWeatherParticle p{};
  p.kind = kind;
  if (effect == WeatherKind::Rain) {
    static const int32_t kSpeed[kWeatherKinds] = {10, 18, 25};
    static const int32_t kLife[kWeatherKinds] = {10, 15, 20};
    // The range includes its upper end, so neighbouring kinds share an image: 0..2, 2..4 and 4..6.
    // For snow it is 0..3, 3..6 and 6..9, which still fits the ten images.
    p.image = Draw(random, 2) + 2 * kind;
    p.speed = Draw(random, 5) + kSpeed[kind];
    p.x = Draw(random, areaWidth);
    p.y = Draw(random, 50);
    // On a screen 600 high the draw is 0..12, so kind 0 lives 10 to 22 ticks.
    p.life = Clamp(static_cast<int64_t>(Draw(random, screenHeight / 50)) + kLife[kind]);
  } else {
    static const int32_t kAmplitude[kWeatherKinds] = {5, 7, 12};
    static const int32_t kSpeed[kWeatherKinds] = {1, 2, 4};
    static const int32_t kRows[kWeatherKinds] = {50, 100, 100};
    p.image = Draw(random, 3) + 3 * kind;
    p.swayDirection = Draw(random, 2);
    // The draw gives 0, 1 or 2; folding 2 into 0 leaves the two directions MoveParticle knows.
    if (p.swayDirection == 2) p.swayDirection = 0;
    p.swayAmplitude = Draw(random, kAmplitude[kind]);
    p.speed = Draw(random, 2) + kSpeed[kind];
    p.x = Draw(random, areaWidth);
    p.y = Draw(random, kRows[kind]);
    if (kind == 0) {
      // This can be 0, and such a flake is retired in the tick that made it, before it is drawn.
      p.life = Draw(random, screenHeight / 3);
    } else {
      p.life = Clamp(static_cast<int64_t>(Draw(random, screenHeight / 4)) + (kind == 1 ? 20 : 50));
    }
  }
  return p;
}

bool TickDue(uint32_t now, uint32_t* lastTick, int32_t interval) {
  // The subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 it gives 32, which is due
  // at interval 30, while exactly 30 is not. The next interval counts from now, so late time is
  // not made up.
  if (static_cast<int32_t>(now - *lastTick) > interval) {
    *lastTick = now;
    return true;
  }
  return false;
}

void MoveParticle(WeatherKind effect, tagWeatherParticle* p) {
  if (effect == WeatherKind::Rain) {
    p->y = Clamp(static_cast<int64_t>(p->y) + p->speed);
    p->life = Clamp(static_cast<int64_t>(p->life) - 1);
    return;
  }
  p->life = Clamp(static_cast<int64_t>(p->life) - 1);
  p->y = Clamp(static_cast<int64_t>(p->y) + p->speed);
  if (p->swayDirection == 0) {
    p->sway = Clamp(static_cast<int64_t>(p->sway) - 1);
    // The turn comes one step past the amplitude: with 5, sway runs down to -6, then up to 6. The
    // negation is done in 64 bits because the lowest int32_t has no positive counterpart.
    if (p->sway < -static_cast<int64_t>(p->swayAmplitude)) p->swayDirection = 1;
  } else {
    p->sway = Clamp(static_cast<int64_t>(p->sway) + 1);
    if (p->sway > p->swayAmplitude) p->swayDirection = 0;
  }
}

int32_t ScrollLeft(int32_t x, int64_t n, int32_t areaWidth) {
  const int64_t v = x - n;
  // The overshoot is dropped, not carried round: x = 5 moved by 20 in an area 800 wide lands on
  // 799, as it would for any larger n.
  return v < 0 ? Clamp(static_cast<int64_t>(areaWidth) - 1) : Clamp(v);
}

int32_t ScrollRight(int32_t x, int64_t n, int32_t areaWidth) {
  const int64_t v = x + n;
  // x equal to areaWidth is kept, matching the spawn range, which includes it: 795 + 5 stays at
  // 800, and 795 + 10 becomes 0.
  return v > areaWidth ? 0 : Clamp(v);
}

int32_t ClampedSum(int64_t a, int64_t b, int64_t c) { return Clamp(a + b + c); }

WeatherImages ImagesOf(WeatherKind effect) {
  if (effect == WeatherKind::Rain)
    return WeatherImages{3, 10, kRainStrokes, static_cast<int>(sizeof kRainStrokes / sizeof *kRainStrokes)};
  return WeatherImages{3, 3, kSnowStrokes, static_cast<int>(sizeof kSnowStrokes / sizeof *kSnowStrokes)};
}

}  // namespace zelk
