// The rules of the rain and snow effects (pure): the particle budget and the
// kind maxima, the spawn values drawn from a random source, the tick gate on
// a millisecond clock, the fall and sway of a particle, the sideways scroll,
// and what the ten images of each effect hold.
#ifndef ZELK_GRAPHICS2D_WEATHER_PIXEL_WEATHER_RULES_H
#define ZELK_GRAPHICS2D_WEATHER_PIXEL_WEATHER_RULES_H

#include <stdint.h>

#include <functional>

// One drop or flake.
struct tagWeatherParticle {
  int32_t x;              // position in the area
  int32_t y;
  int32_t image;          // 0..9
  int32_t kind;           // 0, 1 or 2
  int32_t speed;          // added to y per tick
  int32_t sway;           // added to x when drawn (snow)
  int32_t swayAmplitude;  // the sway turns past +/- this (snow)
  int32_t swayDirection;  // 0 left, 1 right (snow)
  int32_t life;           // ticks left
};

namespace zelk {

enum class WeatherKind { Rain, Snow };

constexpr int kWeatherImages = 10;
constexpr int kWeatherKinds = 3;
constexpr int32_t kDefaultDensity = 150;
constexpr int32_t kDefaultInterval = 30;
constexpr int32_t kDefaultScreenWidth = 800, kDefaultScreenHeight = 600;

// Random(n): a whole number from 0 to n.
using WeatherRandom = std::function<long(int)>;

// density x (areaHeight / screenHeight) x (areaWidth / screenWidth), integer
// quotients; 0 when the screen has no size. Kept to the int range.
int32_t WeatherBudget(int32_t density, int32_t screenWidth, int32_t screenHeight,
                      int32_t areaWidth, int32_t areaHeight);

// The most live particles of each kind: budget / 5, 2 x (budget / 5), budget / 5.
void KindMaxima(int32_t budget, int32_t maxima[kWeatherKinds]);

// A new particle of the kind, its fields drawn from random in the effect's
// order. A negative range counts as 0.
tagWeatherParticle SpawnParticle(WeatherKind effect, int kind, int32_t screenHeight,
                                 int32_t areaWidth, const WeatherRandom& random);

// True, and *lastTick = now, when more than interval ms passed since *lastTick
// (the difference taken as a signed 32-bit value).
bool TickDue(uint32_t now, uint32_t* lastTick, int32_t interval);

// One tick of a particle: rain falls and ages; snow ages, falls and sways.
void MoveParticle(WeatherKind effect, tagWeatherParticle* p);

// x - n, or areaWidth - 1 when that is below 0.
int32_t ScrollLeft(int32_t x, int64_t n, int32_t areaWidth);
// x + n, or 0 when that is beyond areaWidth.
int32_t ScrollRight(int32_t x, int64_t n, int32_t areaWidth);

// The sum of the position terms, kept to the int range (beyond it nothing
// shows on any bitmap).
int32_t ClampedSum(int64_t a, int64_t b, int64_t c);

// The images: each is width x height; rain images are vertical lines from
// (1, 0) to (1, length), snow images single points. Grey levels are 8-bit.
struct WeatherStroke {
  int8_t image;
  int8_t x, y;   // a snow point; for rain unused
  int8_t length; // a rain line's last row; for snow unused
  uint8_t grey;
};
struct WeatherImages {
  int32_t width, height;
  const WeatherStroke* strokes;
  int count;
};
WeatherImages ImagesOf(WeatherKind effect);

}  // namespace zelk

#endif
