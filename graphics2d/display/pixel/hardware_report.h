// The graphics hardware report that CreatePlane2D writes to the debug log
// (pure: the texts and the choice of each value).
#ifndef ZELK_GRAPHICS2D_DISPLAY_HARDWARE_REPORT_H
#define ZELK_GRAPHICS2D_DISPLAY_HARDWARE_REPORT_H

#include <stdint.h>

#include <string>
#include <vector>

namespace zelk {

struct HardwareFacts {
  uint32_t caps = 0;   // DDCAPS dwCaps
  uint32_t caps2 = 0;  // DDCAPS dwCaps2
  bool gamma = false;  // the primary surface has a gamma ramp
  uint32_t totalPhys = 0, availPhys = 0;
  int32_t videoTotal = 0, videoFree = 0;
};

// The fourteen lines, each as the debug log's InfoMessage gets it (GBK).
std::vector<std::string> HardwareReportLines(const HardwareFacts& f);

}  // namespace zelk

#endif
