// The millisecond clock the weather effects tick on: the multimedia timer on
// Windows, a steady clock in the host build. Only differences of two
// readings count.
#ifndef ZELK_GRAPHICS2D_WEATHER_WEATHER_CLOCK_H
#define ZELK_GRAPHICS2D_WEATHER_WEATHER_CLOCK_H

#include <stdint.h>

namespace zelk {

uint32_t WeatherClock();

}  // namespace zelk

#endif
