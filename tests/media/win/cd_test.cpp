// CD audio: the exact MCI command strings PlayCD and StopCD send, through
// the library's seam over mciSendStringA, and their failure path on a
// machine without a CD drive (the real MCI).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ZelkMedia.h"
#include "media/win/media_com.h"

namespace {

struct Sent {
  std::string command;
  bool noReturnBuffer;
  bool noCallback;
  MCIERROR result;
};
std::vector<Sent> g_sent;
// When false, Record reports success without reaching MCI, so the command strings can be checked
// on any machine. SetUp does not reset it, so each test sets it first.
bool g_passOn = false;

MCIERROR WINAPI Record(LPCSTR command, LPSTR buffer, UINT length, HWND callback) {
  MCIERROR result = g_passOn ? mciSendStringA(command, buffer, length, callback) : 0;
  // The command is copied into a std::string, so the record does not depend on the caller's buffer
  // after the call.
  g_sent.push_back({command, buffer == nullptr && length == 0, callback == nullptr, result});
  return result;
}

class CdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_sent.clear();
    // Kept so that TearDown can put the library's own function back for later tests.
    previous_ = zelk::media::g_mciSendString;
    zelk::media::g_mciSendString = Record;
  }
  void TearDown() override { zelk::media::g_mciSendString = previous_; }
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const Sent& s : g_sent) {
      // EXPECT rather than ASSERT, so a bad argument is reported with its command and the full
      // list is still returned for comparison.
      EXPECT_TRUE(s.noReturnBuffer) << s.command;
      EXPECT_TRUE(s.noCallback) << s.command;
      out.push_back(s.command);
    }
    return out;
  }
  zelk::media::MciSendStringFn previous_;
};

TEST_F(CdTest, PlayCdOpensSetsTmsfAndPlaysFromTheTrack) {
  g_passOn = false;
  PlayCD(5);
  EXPECT_EQ((std::vector<std::string>{"open cdaudio alias cd notify", "set cd time format tmsf", "play cd",
                                      "play cd from 5"}),
            Commands());
}

TEST_F(CdTest, StopCdStopsAndCloses) {
  g_passOn = false;
  StopCD();
  EXPECT_EQ((std::vector<std::string>{"stop cd notify", "close cd"}), Commands());
}

TEST_F(CdTest, WithoutADriveEveryCommandFailsAndIsStillSent) {
  g_passOn = true;
  PlayCD(1);
  StopCD();
  // Four commands from PlayCD and two from StopCD: a failed open does not cut the sequence short.
  ASSERT_EQ(6u, g_sent.size());
  EXPECT_EQ("open cdaudio alias cd notify", g_sent[0].command);
  for (const Sent& s : g_sent) EXPECT_NE(0u, s.result) << s.command;
}

}  // namespace
