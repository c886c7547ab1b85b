// The MCI command strings that play and stop an audio CD.
#ifndef ZELK_MEDIA_CD_COMMANDS_H
#define ZELK_MEDIA_CD_COMMANDS_H

#include <string>
#include <vector>

namespace zelk::media {

// Open, TMSF time format, play, then play from the track (in TMSF a plain
// number names a track).
std::vector<std::string> PlayCdCommands(int track);
std::vector<std::string> StopCdCommands();

}  // namespace zelk::media

#endif
