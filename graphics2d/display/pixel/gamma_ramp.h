// Editing a gamma ramp (pure): the arithmetic of iDisplay::AdjustGamma.
#ifndef ZELK_GRAPHICS2D_DISPLAY_GAMMA_RAMP_H
#define ZELK_GRAPHICS2D_DISPLAY_GAMMA_RAMP_H

#include <stdint.h>

namespace zelk {

// Which of the three ramps (bit 0 red, bit 1 green, bit 2 blue) a channel of
// iDisplay::AdjustGamma (GAMMA_ALL, GAMMA_RED, ...) names; an unknown
// channel names none.
uint32_t GammaChannelRamps(int32_t channel);

// Moves the 256 entries of one ramp by delta: upwards an entry stops at
// 0xFFFE, downwards at 0; the downward step is kept to 16 bits.
void AdjustGammaEntries(uint16_t* entries, int32_t delta);

}  // namespace zelk

#endif
