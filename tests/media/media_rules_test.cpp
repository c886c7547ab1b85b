// The pure rules of the sound and video code: what each background mode
// plays, the CD command strings, the checked name widening, the event drain
// and the byte a video's Run result becomes.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "media/background_mode.h"
#include "media/cd_commands.h"
#include "media/media_events.h"
#include "media/wide_name.h"

namespace zelk::media {
namespace {

TEST(BackgroundModes, EachModeNamesItsKind) {
  const struct {
    int mode;
    BackgroundKind kind;
  } cases[] = {
      {-1, BackgroundKind::kNone},   {0, BackgroundKind::kSegment}, {1, BackgroundKind::kSegment},
      {2, BackgroundKind::kGraph},   {3, BackgroundKind::kNone},    {-2147483647 - 1, BackgroundKind::kNone},
      {2147483647, BackgroundKind::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(c.kind, KindOfMode(c.mode)) << "mode " << c.mode;
}

TEST(CdCommands, PlayOpensSetsTmsfPlaysThenPlaysFromTheTrack) {
  EXPECT_EQ((std::vector<std::string>{"open cdaudio alias cd notify", "set cd time format tmsf", "play cd",
                                      "play cd from 5"}),
            PlayCdCommands(5));
  EXPECT_EQ("play cd from -2147483648", PlayCdCommands(-2147483647 - 1)[3]);
  EXPECT_EQ("play cd from 0", PlayCdCommands(0)[3]);
}

TEST(CdCommands, StopStopsThenCloses) {
  EXPECT_EQ((std::vector<std::string>{"stop cd notify", "close cd"}), StopCdCommands());
}

// A converter of plain ASCII, one unit a byte, with MultiByteToWideChar's
// contract for a NUL-terminated name.
int Ascii(const char* name, uint16_t* out, int capacity) {
  const int needed = static_cast<int>(std::string(name).size()) + 1;
  if (capacity == 0) return needed;
  if (capacity < needed) {
    // As the platform does: what fits is written, unterminated.
    for (int i = 0; i < capacity; ++i) out[i] = static_cast<uint8_t>(name[i]);
    return 0;
  }
  for (int i = 0; i < needed; ++i) out[i] = static_cast<uint8_t>(name[i]);
  return needed;
}

int Refuses(const char*, uint16_t*, int) { return 0; }
// Sizes the name as 4 units and then writes 3 (a converter that changes its mind).
int Inconsistent(const char*, uint16_t* out, int capacity) {
  if (capacity == 0) return 4;
  out[0] = 'a', out[1] = 'b', out[2] = 0;
  return 3;
}

std::u16string Units(const uint16_t* p) {
  std::u16string s;
  while (*p) s += static_cast<char16_t>(*p++);
  return s;
}

TEST(WideName, ANameThatFitsWithItsTerminatorIsWidenedWhole) {
  uint16_t out[6];
  ASSERT_TRUE(WidenName("a.mp3", out, 6, Ascii));
  EXPECT_EQ(u"a.mp3", Units(out));
}

TEST(WideName, ANameOneUnitTooLongFailsWithAnEmptyTerminatedBuffer) {
  uint16_t out[5];
  for (uint16_t& u : out) u = 0x5555;
  EXPECT_FALSE(WidenName("a.mp3", out, 5, Ascii));
  EXPECT_EQ(0, out[0]);
  // Nothing past the first unit was written: no partial name is left.
  EXPECT_EQ(0x5555, out[1]);
}

TEST(WideName, ANullNameAFailedConversionOrAnInconsistentOneFails) {
  uint16_t out[8] = {'x'};
  EXPECT_FALSE(WidenName(nullptr, out, 8, Ascii));
  EXPECT_EQ(0, out[0]);
  out[0] = 'x';
  EXPECT_FALSE(WidenName("a", out, 8, Refuses));
  EXPECT_EQ(0, out[0]);
  EXPECT_FALSE(WidenName("abc", out, 8, Inconsistent));
  EXPECT_EQ(0, out[0]);
  EXPECT_FALSE(WidenName("a", out, 0, Ascii));
}

TEST(WideName, TheBuffersHoldTheirSizes) {
  EXPECT_EQ(260, kSegmentNameUnits);
  EXPECT_EQ(256, kGraphNameUnits);
  std::string longest(kGraphNameUnits - 1, 'n');
  std::vector<uint16_t> out(kGraphNameUnits);
  EXPECT_TRUE(WidenName(longest.c_str(), out.data(), kGraphNameUnits, Ascii));
  longest += 'n';
  EXPECT_FALSE(WidenName(longest.c_str(), out.data(), kGraphNameUnits, Ascii));
}

class Queue : public EventSource {
 public:
  explicit Queue(std::deque<int32_t> codes) : codes_(std::move(codes)) {}
  bool Next(int32_t* code) override {
    if (codes_.empty()) return false;
    *code = codes_.front();
    codes_.pop_front();
    ++taken_;
    return true;
  }
  std::deque<int32_t> codes_;
  int taken_ = 0;
};

TEST(EventDrain, StopsAtTheFirstCompletionAndLeavesTheRestQueued) {
  Queue q({13, 1, 1, 13});  // clock changed, complete, complete, clock changed
  EXPECT_TRUE(TakeUntilComplete(q));
  EXPECT_EQ(2, q.taken_);
  EXPECT_EQ((std::deque<int32_t>{1, 13}), q.codes_);
  EXPECT_TRUE(TakeUntilComplete(q));
  EXPECT_FALSE(TakeUntilComplete(q));
  EXPECT_TRUE(q.codes_.empty());
}

TEST(EventDrain, AQueueWithoutCompletionIsTakenWhole) {
  Queue q({13, 2, 3});
  EXPECT_FALSE(TakeUntilComplete(q));
  EXPECT_EQ(3, q.taken_);
  Queue empty({});
  EXPECT_FALSE(TakeUntilComplete(empty));
}

TEST(VideoRunResult, TheLowByteExceptForAFailureThatWouldReadAsSuccess) {
  const struct {
    uint32_t run;
    uint8_t byte;
  } cases[] = {
      {0x00000000, 0},     // S_OK
      {0x00000001, 1},     // S_FALSE: the graph is still starting
      {0x00040100, 0},     // a success code whose low byte is 0 stays success
      {0x80004005, 5},     // E_FAIL
      {0x80040227, 0x27},  // VFW_E_WRONG_STATE
      {0x80040200, 5},     // VFW_E_INVALIDMEDIATYPE: low byte 0, still a failure
      {0x80070000, 5},
      {0x80040154, 0x54},  // class not registered
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.byte, RunResultByte(static_cast<int32_t>(c.run))) << std::hex << c.run;
}

}  // namespace
}  // namespace zelk::media
