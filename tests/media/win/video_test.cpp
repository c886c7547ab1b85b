// The video player through a real DirectShow graph (Wine's quartz with
// GStreamer) on the one-second AVI the build made: played to its end with
// WM_VIDEONOTIFY forwarded, stopped midway, played twice, the COM count it
// keeps, the order in which it releases the graph, and the failure paths (a
// graph that cannot be made, a Run that fails). Wine's video window does not
// implement put_MessageDrain (E_NOTIMPL); the result is not checked, as the
// player never checks it.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZelkMedia.h"
#include "media/win/video.h"
#include "tests/media/win/media_test_support.h"
#include "tests/support/win/test_support.h"

namespace {

using zelk::test::VtableEntry;
using zelk::test::ComCountIsZero;
using zelk::test::ScopedCreateInstance;
using zelk::test::VtableHook;
using zelk::test::WideLocalMedia;

// An upper limit for the wait, not a delay: the clip lasts one second, and the rest leaves room
// for a slow start of the graph.
constexpr DWORD kPlayMs = 8000;

// Members are destroyed in reverse order, so the player releases its graph while the window that
// gets its notifications still exists.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override { video_.reset(static_cast<CVideo*>(CreateVideo())); }
  // The result is a single byte, so a failing HRESULT is seen here by its low byte alone.
  BYTE Play() { return video_->Play(WideLocalMedia("media_clip.avi").c_str(), window_.hwnd()); }
  zelk::test::ScopedTempDir dir_;
  zelk::test::NotifyWindow window_;
  std::unique_ptr<CVideo> video_;
};

// Run gives S_OK, or S_FALSE while the graph is still starting (Wine's).
bool RanOrStarting(BYTE result) { return result == 0 || result == 1; }

TEST_F(VideoTest, AtTheEndTheForwardedNotificationStopsThePlayer) {
  EXPECT_TRUE(RanOrStarting(Play()));
  EXPECT_TRUE(video_->IsPlaying());
  ASSERT_TRUE(video_->Graph().Held());
  bool ended = false;
  // The player learns of the end only through the window: each WM_VIDEONOTIFY is forwarded to
  // Update, and its false says that playback ended and the player stopped itself. That sets ended
  // and lets the pump finish before its time limit.
  EXPECT_TRUE(window_.PumpUntil(WM_VIDEONOTIFY, kPlayMs, [&] { return ended; }, [&] {
    if (!video_->Update()) ended = true;
  }));
  EXPECT_FALSE(video_->IsPlaying());
  EXPECT_FALSE(video_->Graph().Held()) << "the graph went with the stop";
  EXPECT_TRUE(video_->Update()) << "an idle player has nothing to take";
}

TEST_F(VideoTest, PlayWhilePlayingReturnsTrueAndTheFirstVideoGoesOn) {
  Play();
  IGraphBuilder* graph = video_->Graph().builder;
  EXPECT_EQ(1, Play());
  // The same builder pointer shows that the second Play left the running graph alone, where a
  // rebuilt graph could also have returned 1.
  EXPECT_EQ(graph, video_->Graph().builder);
  EXPECT_TRUE(video_->IsPlaying());
}

TEST_F(VideoTest, StopMidwayReleasesTheGraphAndANewPlayBuildsANewOne) {
  Play();
  Sleep(200);
  // Starts as stopped, so a GetState that failed without writing could not pass for a running
  // graph. The 1000 below is the time in milliseconds it may wait for a pending change of state.
  OAFilterState state = State_Stopped;
  video_->Graph().control->GetState(1000, &state);
  EXPECT_EQ(State_Running, state);
  video_->Stop();
  EXPECT_FALSE(video_->IsPlaying());
  EXPECT_FALSE(video_->Graph().Held());
  EXPECT_EQ(nullptr, video_->Graph().events);
  video_->Stop();  // idle: nothing
  EXPECT_TRUE(RanOrStarting(Play()));
  EXPECT_TRUE(video_->Graph().Held());
  EXPECT_TRUE(video_->IsPlaying());
}

TEST_F(VideoTest, AFileThatCannotBePlayedLeavesThePlayerPlayingUntilStop) {
  video_->Play(L"no_such_video.avi", window_.hwnd());
  // The state does not follow the result of opening the file: once the graph is made, the player
  // counts as playing, and the caller has to call Stop.
  EXPECT_TRUE(video_->IsPlaying());
  video_->Stop();
  EXPECT_FALSE(video_->IsPlaying());
}

TEST(VideoCom, PlayCountsCoInitializeOnceAndStopOrDestructionBalancesIt) {
  // A thread of its own starts with a COM count of zero, so each check sees the player's share and
  // nothing else.
  std::thread([] {
    ASSERT_TRUE(ComCountIsZero());
    zelk::test::ScopedTempDir dir;
    zelk::test::NotifyWindow window;
    {
      std::unique_ptr<iVideo> idle(CreateVideo());
    }
    EXPECT_TRUE(ComCountIsZero()) << "an idle player leaves COM alone";
    std::unique_ptr<iVideo> video(CreateVideo());
    video->Play(WideLocalMedia("media_clip.avi").c_str(), window.hwnd());
    EXPECT_FALSE(ComCountIsZero());
    video->Stop();
    EXPECT_TRUE(ComCountIsZero());
    video->Play(WideLocalMedia("media_clip.avi").c_str(), window.hwnd());
    // The destructor has to do what Stop does. After the Stop and second Play above, one
    // CoUninitialize too few or too many would show.
    video.reset();  // playing: released, and COM uninitialised once
    EXPECT_TRUE(ComCountIsZero());
  }).join();
}

TEST(VideoCom, APlayWhoseCoInitializeFailedDoesNotUninitialise) {
  std::thread([] {
    // In the multithreaded apartment CoInitialize fails (RPC_E_CHANGED_MODE).
    ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    zelk::test::ScopedTempDir dir;
    zelk::test::NotifyWindow window;
    std::unique_ptr<iVideo> video(CreateVideo());
    video->Play(WideLocalMedia("media_clip.avi").c_str(), window.hwnd());
    video->Stop();
    // The second round matters: one play is ended by Stop and one by the destructor, and neither
    // may undo an initialisation that failed.
    video->Play(WideLocalMedia("media_clip.avi").c_str(), window.hwnd());
    video.reset();
    // Still initialised once, by this thread alone.
    EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    CoUninitialize();
    CoUninitialize();
  }).join();
}

// ---- the order in which the graph's interfaces are released ------------------------

using ReleaseFn = ULONG(STDMETHODCALLTYPE*)(IUnknown*);
struct HookedRelease {
  void* iface;
  const char* name;
  ReleaseFn original;
};
std::vector<HookedRelease> g_hookedReleases;
std::vector<std::string> g_released;

ULONG STDMETHODCALLTYPE RecordRelease(IUnknown* self) {
  for (const HookedRelease& h : g_hookedReleases) {
    if (h.iface == self) {
      g_released.push_back(h.name);
      return h.original(self);
    }
  }
  ADD_FAILURE() << "a Release of an interface nobody hooked";
  return 0;
}

// Hooks Release on the player's four interfaces of the real graph and keeps
// a reference of its own, so that the graph outlives the player's releases
// and the tables can be put back before it goes.
class ReleaseRecorder {
 public:
  explicit ReleaseRecorder(const zelk::media::FilterGraph& graph) : graph_(graph.builder) {
    graph_->AddRef();
    g_hookedReleases.clear();
    g_released.clear();
    Hook(graph.builder, VtableEntry(&IGraphBuilder::ShouldOperationContinue) + 1, "graph builder");
    Hook(graph.control, VtableEntry(&IMediaControl::StopWhenReady) + 1, "media control");
    Hook(graph.events, VtableEntry(&IMediaEventEx::GetNotifyFlags) + 1, "media events");
    Hook(graph.window, VtableEntry(&IVideoWindow::IsCursorHidden) + 1, "video window");
  }
  // Puts the tables back; gives the count left once the graph is let go.
  ULONG LetGo() {
    hooks_.clear();
    g_hookedReleases.clear();
    return graph_->Release();
  }

 private:
  void Hook(void* iface, int entries, const char* name) {
    for (const HookedRelease& h : g_hookedReleases) ASSERT_NE(h.iface, iface) << name;
    hooks_.push_back(std::make_unique<VtableHook>(iface, entries));
    auto original = reinterpret_cast<ReleaseFn>(
        hooks_.back()->Replace(VtableEntry(&IUnknown::Release), reinterpret_cast<void*>(RecordRelease)));
    g_hookedReleases.push_back({iface, name, original});
  }
  IGraphBuilder* graph_;
  std::vector<std::unique_ptr<VtableHook>> hooks_;
};

TEST_F(VideoTest, StopAndDestructionReleaseTheGraphsInterfacesInTheirOrders) {
  // The test's own COM count keeps the graph's library in while the test
  // holds the graph past the player.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  Play();
  ASSERT_TRUE(video_->Graph().Held());
  ASSERT_NE(nullptr, video_->Graph().window);
  {
    ReleaseRecorder recorder(video_->Graph());
    video_->Stop();
    EXPECT_EQ((std::vector<std::string>{"media events", "media control", "graph builder", "video window"}),
              g_released);
    EXPECT_EQ(0u, recorder.LetGo()) << "the player let go of every interface";
  }
  Play();
  ASSERT_TRUE(video_->IsPlaying());
  {
    ReleaseRecorder recorder(video_->Graph());
    video_.reset();  // playing: released, not stopped
    EXPECT_EQ((std::vector<std::string>{"media control", "media events", "graph builder", "video window"}),
              g_released);
    EXPECT_EQ(0u, recorder.LetGo());
  }
  CoUninitialize();
}

// ---- a graph that cannot be made, a Run that fails -------------------------------

enum class Fault { kCreation, kNoVideoWindow, kRunFails };
// Read when the graph is created, so a test sets it before it calls Play.
Fault g_fault;
// Holds a reference of the test's own, which keeps the graph alive after the player is done with
// it and lets the final Release report the count.
IGraphBuilder* g_made;
using QueryFn = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, REFIID, void**);
QueryFn g_query;

// Refuses one interface and passes the others to the original entry, so the player fails partway,
// with some interfaces already in hand.
HRESULT STDMETHODCALLTYPE NoVideoWindow(IUnknown* self, REFIID iid, void** out) {
  if (IsEqualGUID(iid, IID_IVideoWindow)) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return g_query(self, iid, out);
}

// VFW_E_INVALIDMEDIATYPE: a failure whose low byte is 0.
HRESULT STDMETHODCALLTYPE RunFails(IMediaControl*) { return static_cast<HRESULT>(0x80040200); }

HRESULT WINAPI FaultyGraph(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
  if (g_fault == Fault::kCreation) return REGDB_E_CLASSNOTREG;
  HRESULT hr = CoCreateInstance(clsid, outer, context, iid, out);
  if (FAILED(hr)) return hr;
  g_made = static_cast<IGraphBuilder*>(*out);
  g_made->AddRef();
  if (g_fault == Fault::kNoVideoWindow) {
    auto* hook = new VtableHook(g_made, VtableEntry(&IGraphBuilder::ShouldOperationContinue) + 1);
    g_query = reinterpret_cast<QueryFn>(hook->Replace(0, reinterpret_cast<void*>(NoVideoWindow)));
    hook->Keep();
    delete hook;
  } else {
    IMediaControl* control = nullptr;
    g_made->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    auto* hook = new VtableHook(control, VtableEntry(&IMediaControl::StopWhenReady) + 1);
    hook->Replace(VtableEntry(&IMediaControl::Run), reinterpret_cast<void*>(RunFails));
    hook->Keep();
    delete hook;
    control->Release();
  }
  return hr;
}

TEST_F(VideoTest, AGraphThatCannotBeMadeLeavesThePlayerIdleWithAFailureResult) {
  ScopedCreateInstance seam(FaultyGraph);
  g_fault = Fault::kCreation;
  // REGDB_E_CLASSNOTREG is 0x80040154, and its last byte 0x54 is what fits into the BYTE result.
  EXPECT_EQ(0x54, Play()) << "REGDB_E_CLASSNOTREG's low byte";
  EXPECT_FALSE(video_->IsPlaying());
  EXPECT_FALSE(video_->Graph().Held());

  g_fault = Fault::kNoVideoWindow;
  g_made = nullptr;
  // E_NOINTERFACE is 0x80004002, which leaves 0x02. That differs from the 0 and 1 of a play that
  // worked.
  EXPECT_EQ(0x02, Play()) << "E_NOINTERFACE's low byte";
  EXPECT_FALSE(video_->IsPlaying());
  EXPECT_FALSE(video_->Graph().Held());
  EXPECT_EQ(nullptr, video_->Graph().control);
  EXPECT_EQ(nullptr, video_->Graph().events);
  ASSERT_NE(nullptr, g_made);
  EXPECT_EQ(0u, g_made->Release()) << "what was obtained was released";
  EXPECT_TRUE(video_->Update());
  video_->Stop();
}

TEST_F(VideoTest, ARunThatFailsWithALowByteOfZeroDoesNotReadAsSuccess) {
  ScopedCreateInstance seam(FaultyGraph);
  g_fault = Fault::kRunFails;
  g_made = nullptr;
  // 0x80040200 cut to a byte would be 0, the value of success, so the player must give another
  // non-zero byte, here 5. It still counts as playing, as the graph was made, and Stop has to
  // release it.
  EXPECT_EQ(5, Play());
  EXPECT_TRUE(video_->IsPlaying());
  video_->Stop();
  ASSERT_NE(nullptr, g_made);
  EXPECT_EQ(0u, g_made->Release());
}

}  // namespace
