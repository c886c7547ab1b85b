// CD audio through MCI command strings; every result is ignored, so a
// failing command (no drive, the alias already open) does not stop the rest.
#include "ZelkMedia.h"
#include "media/cd_commands.h"
#include "media/win/media_com.h"

namespace {
void Send(const std::vector<std::string>& commands) {
  for (const std::string& command : commands) zelk::media::g_mciSendString(command.c_str(), nullptr, 0, nullptr);
}
}  // namespace

void PlayCD(int track) { Send(zelk::media::PlayCdCommands(track)); }

void StopCD() { Send(zelk::media::StopCdCommands()); }
