/*
 * Passes on winmm's millisecond count unchanged.
 */
#include "graphics2d/weather/weather_clock.h"

#include <windows.h>
#include <mmsystem.h>

namespace zelk {

// Wraps to 0 after 2^32 ms, about 49.7 days.
uint32_t WeatherClock() { return timeGetTime(); }

}  // namespace zelk
