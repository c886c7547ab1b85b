// CWeather: the state and the timer shared by the effects; CRain and CSnow:
// their images, kind budgets, spawning, moving and drawing. The rules are
// pure code in pixel/weather_rules.h.
#ifndef ZELK_GRAPHICS2D_WEATHER_WEATHER_H
#define ZELK_GRAPHICS2D_WEATHER_WEATHER_H

#include <stdint.h>

#include <functional>
#include <list>

#include "ZelkGraphics.h"
#include "graphics2d/weather/pixel/weather_rules.h"

class CWeather : public iWeather {
 public:
  ~CWeather() override;

  void SetScreenSize(long w, long h) override;
  void SetAreaSize(long w, long h) override;
  void SetInterval(long ms) override;
  bool IsRunning() override;
  // Nothing here; the effects compute their budget.
  void SetDensity(long n) override;
  long GetDensity() override;
  // True, nothing stored.
  bool Init(iDisplay* display, iBitmapX* target) override;
  void Start() override;
  void Stop() override;
  void Clear() override;
  // The tick test only: whether this call is a tick.
  bool Update(long offsetX, long offsetY) override;
  void MoveLeft(long n) override;
  void MoveRight(long n) override;

  // The clock and the random source (the platform's millisecond clock and
  // Random by default). A new clock also restarts the tick timer from its
  // reading, as construction does.
  void SetClock(std::function<uint32_t()> clock);
  void SetRandom(zelk::WeatherRandom random);

  const std::list<tagWeatherParticle*>& Particles() const { return m_particles; }
  iBitmapX* Image(int i) const { return i >= 0 && i < zelk::kWeatherImages ? m_images[i] : nullptr; }
  int32_t KindCount(int k) const { return m_counts[k]; }
  int32_t KindMaximum(int k) const { return m_maxima[k]; }

 protected:
  explicit CWeather(zelk::WeatherKind effect);

  // The effects' part of the slots.
  void SetBudget(long density);
  bool InitImages(iDisplay* display, iBitmapX* target);
  bool UpdateParticles(long offsetX, long offsetY);
  void ReleaseImages();

 private:
  void Spawn(int kind);
  void DrawParticle(const tagWeatherParticle& p, long offsetX, long offsetY);

  std::list<tagWeatherParticle*> m_particles;
  bool m_running = false;
  int32_t m_screenWidth = zelk::kDefaultScreenWidth, m_screenHeight = zelk::kDefaultScreenHeight;
  int32_t m_areaWidth = zelk::kDefaultScreenWidth, m_areaHeight = zelk::kDefaultScreenHeight;
  uint32_t m_lastTick = 0;
  int32_t m_interval = zelk::kDefaultInterval;
  int32_t m_budget = 0;
  iDisplay* m_display = nullptr;  // not owned
  iBitmapX* m_target = nullptr;   // not owned

  zelk::WeatherKind m_effect;
  iBitmapX* m_images[zelk::kWeatherImages] = {};  // made by m_display, given back to it
  int32_t m_maxima[zelk::kWeatherKinds] = {};
  int32_t m_counts[zelk::kWeatherKinds] = {};
  std::function<uint32_t()> m_clock;
  zelk::WeatherRandom m_random;
};

// What CRain and CSnow share, each with its own rules: the budget from a
// density, the images, the update; the images go back to the display.
template <zelk::WeatherKind Kind>
class CWeatherEffect : public CWeather {
 public:
  CWeatherEffect() : CWeather(Kind) { SetBudget(zelk::kDefaultDensity); }
  ~CWeatherEffect() override { ReleaseImages(); }
  void SetDensity(long n) override { SetBudget(n); }
  bool Init(iDisplay* display, iBitmapX* target) override { return InitImages(display, target); }
  bool Update(long offsetX, long offsetY) override { return UpdateParticles(offsetX, offsetY); }
};

class CRain : public CWeatherEffect<zelk::WeatherKind::Rain> {};
class CSnow : public CWeatherEffect<zelk::WeatherKind::Snow> {};

#endif
