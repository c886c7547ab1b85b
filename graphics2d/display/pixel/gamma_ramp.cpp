/*
 * Picks which ramps a gamma channel names and shifts one ramp's entries by a signed step, clamped
 * at both ends.
 */
#include "graphics2d/display/pixel/gamma_ramp.h"

#include "ZelkGraphics.h"

namespace zelk {

uint32_t GammaChannelRamps(int32_t channel) {
  switch (channel) {
    case GAMMA_ALL: return 7;
    case GAMMA_RED: return 1;
    case GAMMA_GREEN: return 2;
    case GAMMA_BLUE: return 4;
    default: return 0;
  }
}

void AdjustGammaEntries(uint16_t* entries, int32_t delta) {
  if (delta > 0) {
    // In 64 bits top can go below zero: for steps over 65535 every entry then takes 0xFFFE.
    const int64_t top = 0xFFFF - static_cast<int64_t>(delta);
    for (int i = 0; i < 256; ++i)
      entries[i] = entries[i] < top ? static_cast<uint16_t>(entries[i] + delta) : 0xFFFE;
  } else if (delta < 0) {
    // Negated as unsigned, so the lowest int32_t does not overflow.
    const uint16_t d = static_cast<uint16_t>(0u - static_cast<uint32_t>(delta));
    for (int i = 0; i < 256; ++i)
      entries[i] = entries[i] < d ? 0 : static_cast<uint16_t>(entries[i] - d);
  }
}

}  // namespace zelk
