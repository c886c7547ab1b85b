/*
 * Builds the MCI strings: PlayCdCommands(3) ends with "play cd from 3", and the stop list closes
 * the alias the play list opened.
 */
#include "media/cd_commands.h"

#include <stdio.h>

namespace zelk::media {

std::vector<std::string> PlayCdCommands(int track) {
  char from[256] = {};
  snprintf(from, sizeof from, "play cd from %d", track);
  return {"open cdaudio alias cd notify", "set cd time format tmsf", "play cd", from};
}

std::vector<std::string> StopCdCommands() { return {"stop cd notify", "close cd"}; }

}  // namespace zelk::media
