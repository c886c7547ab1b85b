/*
 * Reads the steady clock in milliseconds, cut to 32 bits, so it wraps after about 49.7 days.
 */
#include "graphics2d/weather/weather_clock.h"

#include <chrono>

namespace zelk {

uint32_t WeatherClock() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace zelk
