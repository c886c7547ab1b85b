// The background piece through a real DirectShow graph (Wine's quartz with
// GStreamer) playing the MP3 the build made: played once or for ever, the
// WM_MP3NOTIFY that reaches the window, the rewind, stop, and the graph's
// release and failure paths.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelkCore.h"
#include "ZelkMedia.h"
#include "media/win/game_music.h"
#include "tests/media/win/media_test_support.h"
#include "tests/support/win/test_support.h"

namespace {

using zelk::test::VtableEntry;
using zelk::test::LocalMedia;
using zelk::test::MediaFile;
using zelk::test::ScopedCreateInstance;
using zelk::test::VtableHook;

char* F(const std::string& s) { return const_cast<char*>(s.c_str()); }

// The piece is one second long: a run from the start takes at least this
// long to complete, while a run from the end completes at once.
constexpr DWORD kPlayMs = 8000;
constexpr DWORD kReplayAtLeastMs = 700;

class BackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDebugMessageOutput();
    music_.reset(static_cast<CGameMusic*>(CreateMusic(window_.hwnd())));
    music_->SetBackgroundMode(2);
  }
  void TearDown() override {
    music_.reset();
    ReleaseDebugMessageOutput();
  }
  void Load() {
    EXPECT_EQ(0, music_->LoadBackground(F(LocalMedia("media_loop.mp3"))));
    ASSERT_TRUE(music_->BackgroundGraph().Held());
  }
  LONGLONG Position(LONGLONG* stop = nullptr) {
    LONGLONG current = 0, end = 0;
    music_->BackgroundGraph().seeking->GetPositions(&current, &end);
    if (stop) *stop = end;
    return current;
  }
  // Pumps the window until the manager has handled `ends` completions;
  // `at` gets the time of each.
  int ForwardUntil(int ends, DWORD ms, std::vector<DWORD>* at = nullptr) {
    int handled = 0;
    window_.PumpUntil(WM_MP3NOTIFY, ms, [&] { return handled >= ends; }, [&] {
      if (!music_->OnMP3Notify()) {
        ++handled;
        if (at) at->push_back(GetTickCount());
      }
    });
    return handled;
  }
  zelk::test::ScopedTempDir dir_;
  zelk::test::NotifyWindow window_;
  std::unique_ptr<CGameMusic> music_;
};

TEST_F(BackgroundTest, RepeatingForEverTheNotificationRewindsAndReplaysThePiece) {
  Load();
  EXPECT_EQ(0, music_->PlayBackground());
  std::vector<DWORD> ends;
  ASSERT_EQ(2, ForwardUntil(2, kPlayMs, &ends)) << "two completions, so the piece was run again";
  EXPECT_GE(ends[1] - ends[0], kReplayAtLeastMs) << "rewound: the second run played the whole piece";
  music_->StopBackground();
  music_.reset();
  ReleaseDebugMessageOutput();
  const std::string log = zelk::test::DebugLog();
  EXPECT_NE(std::string::npos, log.find("WM_MP3NOTIFY installed!<br>"));
  const size_t first = log.find("WM_MP3NOTIFY PlayBG!<br>");
  ASSERT_NE(std::string::npos, first);
  EXPECT_NE(std::string::npos, log.find("WM_MP3NOTIFY PlayBG!<br>", first + 1));
  EXPECT_EQ(std::string::npos, log.find("StopBG"));
}

TEST_F(BackgroundTest, PlayingOnceSendsNoNotificationAndPlayAfterTheEndDoesNotRewind) {
  music_->SetBackgroundRepeats(0);
  Load();
  EXPECT_EQ(0, music_->PlayBackground());
  long code = 0;
  // The piece plays to its end, with the events queued but no message sent.
  EXPECT_EQ(S_OK, music_->BackgroundGraph().events->WaitForCompletion(kPlayMs, &code));
  EXPECT_EQ(EC_COMPLETE, code);
  window_.PumpUntil(WM_MP3NOTIFY, 300, [] { return false; });
  EXPECT_EQ(0, window_.Count(WM_MP3NOTIFY));
  LONGLONG stop = 0;
  EXPECT_GE(Position(&stop), stop);
  EXPECT_EQ(0, music_->PlayBackground());
  EXPECT_GE(Position(&stop), stop) << "not rewound";
  ReleaseDebugMessageOutput();
  EXPECT_EQ(std::string::npos, zelk::test::DebugLog().find("WM_MP3NOTIFY installed!"));
}

TEST_F(BackgroundTest, AFinishedLoopingPieceIsRewoundByPlay) {
  music_->SetBackgroundRepeats(0);
  Load();
  music_->PlayBackground();
  long code = 0;
  ASSERT_EQ(S_OK, music_->BackgroundGraph().events->WaitForCompletion(kPlayMs, &code));
  // Repeats only take effect at the next play in mode 2.
  music_->SetBackgroundRepeats(-1);
  LONGLONG stop = 0;
  EXPECT_GE(Position(&stop), stop);
  const DWORD start = GetTickCount();
  music_->PlayBackground();
  std::vector<DWORD> ends;
  ASSERT_EQ(1, ForwardUntil(1, kPlayMs, &ends));
  EXPECT_GE(ends[0] - start, kReplayAtLeastMs) << "rewound: the whole piece played again";
}

TEST_F(BackgroundTest, ACompletionWhenPlayingOnceStopsThePiece) {
  Load();
  // Looping at the play, so the window gets the completion; the game then
  // asks for one play, which the completion honours.
  EXPECT_EQ(0, music_->PlayBackground());
  EXPECT_EQ(0, music_->SetBackgroundRepeats(0));
  ASSERT_EQ(1, ForwardUntil(1, kPlayMs)) << "the completion was handled";
  const zelk::media::FilterGraph& graph = music_->BackgroundGraph();
  ASSERT_TRUE(graph.Held()) << "the graph stays loaded";
  OAFilterState state = State_Running;
  graph.control->GetState(1000, &state);
  EXPECT_EQ(State_Stopped, state);
  long flags = 0;
  EXPECT_EQ(S_OK, graph.events->GetNotifyFlags(&flags));
  EXPECT_EQ(AM_MEDIAEVENT_NONOTIFY, flags);
  // Stopped, not run again: no further completion reaches the window.
  const int seen = window_.Count(WM_MP3NOTIFY);
  window_.PumpUntil(WM_MP3NOTIFY, 1500, [] { return false; });
  EXPECT_EQ(seen, window_.Count(WM_MP3NOTIFY));
  music_.reset();
  ReleaseDebugMessageOutput();
  const std::string log = zelk::test::DebugLog();
  EXPECT_NE(std::string::npos, log.find("WM_MP3NOTIFY StopBG!<br>"));
  EXPECT_EQ(std::string::npos, log.find("PlayBG"));
}

TEST_F(BackgroundTest, AfterAStopPlayLoopsAgain) {
  Load();
  music_->PlayBackground();
  Sleep(200);
  EXPECT_EQ(0, music_->StopBackground());
  OAFilterState state = State_Running;
  music_->BackgroundGraph().control->GetState(1000, &state);
  EXPECT_EQ(State_Stopped, state);
  EXPECT_TRUE(music_->BackgroundGraph().Held()) << "the graph stays loaded";
  // The stop switched the notifications off; the next play switches them on.
  music_->PlayBackground();
  EXPECT_EQ(1, ForwardUntil(1, kPlayMs));
}

TEST_F(BackgroundTest, ANewGraphReleasesTheOneStillHeld) {
  Load();
  IGraphBuilder* old = music_->BackgroundGraph().builder;
  old->AddRef();
  // A load in a mode that plays nothing clears the loaded mark but keeps the graph.
  music_->SetBackgroundMode(3);
  music_->LoadBackground(F(LocalMedia("media_loop.mp3")));
  EXPECT_EQ(old, music_->BackgroundGraph().builder);
  music_->SetBackgroundMode(2);
  Load();
  EXPECT_NE(old, music_->BackgroundGraph().builder);
  EXPECT_EQ(0u, old->Release()) << "the library let go of the first graph";
}

TEST_F(BackgroundTest, ANameTooLongForTheGraphLeavesItEmpty) {
  EXPECT_EQ(0, music_->LoadBackground(F(std::string(300, 'n'))));
  ASSERT_TRUE(music_->BackgroundGraph().Held());
  EXPECT_EQ(0, music_->PlayBackground());
  EXPECT_TRUE(music_->OnMP3Notify());
  EXPECT_EQ(0, music_->StopBackground());
}

// ---- a graph that cannot be made --------------------------------------------------

IGraphBuilder* g_made;
bool g_failGraph;
using QueryFn = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, REFIID, void**);
QueryFn g_query;

HRESULT STDMETHODCALLTYPE NoSeeking(IUnknown* self, REFIID iid, void** out) {
  if (IsEqualGUID(iid, IID_IMediaSeeking)) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return g_query(self, iid, out);
}

// The real graph, whose builder answers no to IMediaSeeking; the test keeps
// a reference to see that the library released its own.
HRESULT WINAPI GraphWithoutSeeking(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
  if (g_failGraph) return REGDB_E_CLASSNOTREG;
  HRESULT hr = CoCreateInstance(clsid, outer, context, iid, out);
  if (SUCCEEDED(hr)) {
    g_made = static_cast<IGraphBuilder*>(*out);
    g_made->AddRef();
    auto* hook = new VtableHook(g_made, VtableEntry(&IGraphBuilder::ShouldOperationContinue) + 1);
    g_query = reinterpret_cast<QueryFn>(hook->Replace(0, reinterpret_cast<void*>(NoSeeking)));
    hook->Keep();
    delete hook;
  }
  return hr;
}

TEST_F(BackgroundTest, AGraphThatCannotBeMadeWholeIsReleasedAndNothingPlays) {
  for (bool failCreation : {true, false}) {
    ScopedCreateInstance seam(GraphWithoutSeeking);
    g_failGraph = failCreation;
    g_made = nullptr;
    EXPECT_EQ(0, music_->LoadBackground(F(LocalMedia("media_loop.mp3"))));
    EXPECT_TRUE(music_->IsBackgroundLoaded());
    const zelk::media::FilterGraph& graph = music_->BackgroundGraph();
    EXPECT_FALSE(graph.Held());
    EXPECT_EQ(nullptr, graph.control);
    EXPECT_EQ(nullptr, graph.events);
    EXPECT_EQ(nullptr, graph.seeking);
    EXPECT_EQ(0, music_->PlayBackground());
    EXPECT_EQ(0, music_->StopBackground());
    EXPECT_TRUE(music_->OnMP3Notify());
    if (!failCreation) {
      ASSERT_NE(nullptr, g_made);
      EXPECT_EQ(0u, g_made->Release()) << "the control and events obtained were released too";
    }
  }
}

}  // namespace
