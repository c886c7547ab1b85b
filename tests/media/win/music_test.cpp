// The music manager and its segments on Wine's DirectMusic, with real files
// the build made. Wine 8 loads WAV and MIDI files as segments and takes
// every call, but it plays nothing and its IsPlaying always answers S_FALSE:
// the playing answer, a missing sound card and failed set-up steps are
// reached through hooks on single operations of the real objects.
#include <gtest/gtest.h>

#include <windows.h>
#include <dmusici.h>
#include <dsound.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ZelkCore.h"
#include "ZelkMedia.h"
#include "media/win/game_music.h"
#include "media/win/music_segment.h"
#include "tests/media/win/media_test_support.h"
#include "tests/support/expected_reports.h"
#include "tests/support/win/test_support.h"

namespace {

using zelk::test::BoxAnswerer;
using zelk::test::ComCountIsZero;
using zelk::test::VtableEntry;
using zelk::test::LocalMedia;
using zelk::test::MediaFile;
using zelk::test::ScopedCreateInstance;
using zelk::test::VtableHook;

// The cast is needed because HRESULT is a signed 32-bit type and the value has its top bit set.
// The set top bit also makes it a failure for SUCCEEDED and FAILED.
constexpr HRESULT kFailedOpen = static_cast<HRESULT>(0x88781182);
constexpr HRESULT kNoDriver = static_cast<HRESULT>(0x88780078);
const char kWarningTitle[] = "Zelk Game Engine <Warning>";

// The manager takes a plain char pointer. It points into the string, so a temporary, as in
// F(LocalMedia(file)), is good only until the end of the full call expression; never keep the
// result in a variable.
char* F(const std::string& s) { return const_cast<char*>(s.c_str()); }

// Each test gets a fresh manager, window and folder. Members are destroyed in reverse order, so
// music_ stands last: the manager and its segments go while the window and the folder still exist.
// Keep that order when adding members.
class MusicTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps gtest from running the test body, so the tests can use the
  // performance without checking it again.
  void SetUp() override {
    music_.reset(static_cast<CGameMusic*>(CreateMusic(window_.hwnd())));
    ASSERT_NE(nullptr, music_->GetPerformance());
  }
  // Loads through the manager, which lists the segment and deletes it, so a test must not delete
  // the result. ASSERT macros work only in functions returning void, hence EXPECT here: on failure
  // the result may be null, and callers check it before use.
  CMusicSegment* Load(const char* file, BOOL download = TRUE, BOOL midi = FALSE) {
    iMusicSegment* segment = nullptr;
    EXPECT_EQ(S_OK, music_->CreateSegmentFromFile(&segment, F(LocalMedia(file)), download, midi, nullptr));
    return static_cast<CMusicSegment*>(segment);
  }
  zelk::test::ScopedTempDir dir_;
  zelk::test::NotifyWindow window_;
  std::unique_ptr<CGameMusic> music_;
};

TEST_F(MusicTest, SetUpMakesLoaderPerformanceAndTheDefaultPathsListener) {
  EXPECT_NE(nullptr, music_->GetLoader());
  EXPECT_NE(nullptr, music_->GetListener());
  IDirectMusicAudioPath8* path = music_->GetDefaultAudioPath();
  ASSERT_NE(nullptr, path);
  // This getter hands out a reference that the caller gives back. The pointers from GetLoader,
  // GetPerformance and GetListener are used throughout without a Release.
  path->Release();
  // 64 is the size of DS3DLISTENER: 4 bytes of dwSize, four vectors of 12 bytes (position,
  // velocity, front, top) and three floats of 4 bytes, so 4 + 48 + 12.
  EXPECT_EQ(64u, music_->ListenerParameters().dwSize);
  EXPECT_TRUE(music_->Segments().empty());
}

TEST_F(MusicTest, ListenerFactorsAreWrittenToTheListener) {
  music_->SetListenerFactors(2.0f, 1.0f, 0.5f);
  DS3DLISTENER read = {};
  // DirectSound tells the structure by its size, so dwSize has to be set before the call or the
  // call is refused.
  read.dwSize = sizeof read;
  ASSERT_EQ(S_OK, music_->GetListener()->GetAllParameters(&read));
  EXPECT_EQ(2.0f, read.flDistanceFactor);
  EXPECT_EQ(1.0f, read.flDopplerFactor);
  EXPECT_EQ(0.5f, read.flRolloffFactor);
}

// Walks one segment through its whole life: creation with path, buffer and download, the 3D
// setters, repeats, play, stop and unload. The buffer is read back through DirectSound and not
// through the segment, so the values are those that reached the real object.
TEST_F(MusicTest, ASegmentGetsItsOwn3DPathAndBufferInHeadRelativeMode) {
  CMusicSegment* segment = Load("media_tone.wav");
  ASSERT_NE(nullptr, segment);
  EXPECT_EQ((std::vector<iMusicSegment*>{segment}), music_->Segments());
  EXPECT_NE(nullptr, segment->GetSegment());
  ASSERT_NE(nullptr, segment->GetAudioPath());
  ASSERT_NE(nullptr, segment->Get3DBuffer());
  EXPECT_TRUE(segment->IsDownloaded());
  DS3DBUFFER params = {};
  params.dwSize = sizeof params;
  ASSERT_EQ(S_OK, segment->Get3DBuffer()->GetAllParameters(&params));
  EXPECT_EQ(static_cast<DWORD>(DS3DMODE_HEADRELATIVE), params.dwMode);

  segment->SetMinMaxDistance(2.0f, 50.0f);
  // The vectors have different components, and z is the one checked: 3.0 for the position and -0.5
  // for the velocity, so swapped arguments would show.
  const D3DVECTOR at = {1.0f, 2.0f, 3.0f}, moving = {0.5f, 0.0f, -0.5f};
  segment->SetPositionVelocity(&at, &moving);
  ASSERT_EQ(S_OK, segment->Get3DBuffer()->GetAllParameters(&params));
  EXPECT_EQ(2.0f, params.flMinDistance);
  EXPECT_EQ(50.0f, params.flMaxDistance);
  EXPECT_EQ(3.0f, params.vPosition.z);
  EXPECT_EQ(-0.5f, params.vVelocity.z);
  // Checked a second time because the setters must not disturb the mode: writing a whole
  // DS3DBUFFER with a zero dwMode would put the buffer back to DS3DMODE_NORMAL.
  EXPECT_EQ(static_cast<DWORD>(DS3DMODE_HEADRELATIVE), params.dwMode);

  EXPECT_EQ(S_OK, segment->SetRepeats(2));
  DWORD repeats = 0;
  segment->GetSegment()->GetRepeats(&repeats);
  EXPECT_EQ(2u, repeats);
  EXPECT_EQ(S_OK, segment->Play(DMUS_SEGF_DEFAULT, nullptr));
  EXPECT_EQ(S_OK, segment->Stop(0));
  EXPECT_EQ(S_OK, segment->UnloadInstruments(nullptr));
  // Unloading has to clear the flag as well, since a segment that counts as not downloaded refuses
  // to play.
  EXPECT_FALSE(segment->IsDownloaded());
}

// Both cases are ordinary answers for the game to handle, so they come back as a value without a
// message box. The sentinel is an address nothing may follow; unlike null, it tells an out pointer
// left alone from one that was cleared.
TEST_F(MusicTest, AMissingFileOrANameTooLongGivesFailedOpenWithNoBoxAndOutUntouched) {
  BoxAnswerer none(zelk::test::kFatalTitle, IDCANCEL, 1, 1500);
  iMusicSegment* const sentinel = reinterpret_cast<iMusicSegment*>(0x1234);
  iMusicSegment* out = sentinel;
  EXPECT_EQ(kFailedOpen, music_->CreateSegmentFromFile(&out, F(LocalMedia("no_such.wav")), TRUE, FALSE, nullptr));
  EXPECT_EQ(sentinel, out);
  // 259 units and the terminator fit; one more does not.
  std::string longName(300, 'n');
  // 300 units are well over the limit of 259. The result is the same as for a missing file, so a
  // caller cannot tell the two apart by the value.
  EXPECT_EQ(kFailedOpen, music_->CreateSegmentFromFile(&out, F(longName), TRUE, FALSE, nullptr));
  EXPECT_EQ(sentinel, out);
  EXPECT_TRUE(none.Wait().empty());
  EXPECT_TRUE(music_->Segments().empty());
}

// Here the file exists but the loader refuses it, which is a different path from a missing file: a
// fatal box naming the failed call, and -1 in place of kFailedOpen. The out pointer stays as it
// was in both.
TEST_F(MusicTest, AFileDirectMusicCannotReadIsReportedAndLeavesOutUntouched) {
  BoxAnswerer fatal(zelk::test::kFatalTitle, IDCANCEL);
  iMusicSegment* const sentinel = reinterpret_cast<iMusicSegment*>(0x1234);
  iMusicSegment* out = sentinel;
  // Wine's loader takes no MP3 as a segment (DMUS_E_UNSUPPORTED_STREAM).
  EXPECT_EQ(-1, music_->CreateSegmentFromFile(&out, F(LocalMedia("media_loop.mp3")), TRUE, FALSE, nullptr));
  auto& boxes = fatal.Wait();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(zelk::test::FatalBox("LoadObjectFromFile"), boxes[0].text);
  EXPECT_EQ(sentinel, out);
  EXPECT_TRUE(music_->Segments().empty());
}

TEST_F(MusicTest, AWaveSegmentHasNoAudioPathOfItsOwnAndNoStyle) {
  CMusicSegment* segment = Load("media_tone.wav");
  ASSERT_NE(nullptr, segment);
  EXPECT_EQ(nullptr, segment->GetEmbeddedAudioPath());
  IDirectMusicStyle8* style = nullptr;
  // The segment passes on DirectMusic's own error for a missing style track, and the style pointer
  // stays null, so there is nothing to release.
  EXPECT_EQ(DMUS_E_TRACK_NOT_FOUND, segment->GetStyle(&style, 0));
  EXPECT_EQ(nullptr, style);
}

TEST_F(MusicTest, AGbkFileNameIsWidenedWithTheAnsiCodePage) {
  // A local of the test body is destroyed before the fixture's members. Without the reset of
  // music_ at the end, this folder would go while the manager still had a segment from a file in
  // it.
  zelk::test::ScopedTempDir dir;
  // 音乐.wav in code page 936
  const std::string name = dir.File("\xd2\xf4\xc0\xd6.wav");
  // CopyFileA turns the name's bytes into wide characters with the ANSI code page. The load below
  // finds the file only if the manager widens the same bytes in the same way.
  ASSERT_TRUE(CopyFileA(MediaFile("media_tone.wav").c_str(), name.c_str(), FALSE));
  iMusicSegment* out = nullptr;
  EXPECT_EQ(S_OK, music_->CreateSegmentFromFile(&out, F(name), TRUE, FALSE, nullptr));
  EXPECT_NE(nullptr, out);
  music_.reset();  // the segment goes with the manager, before the folder
}

// Initialize works once per manager. The second call gets another window and otherwise plausible
// arguments, so the E_FAIL comes from the earlier set-up alone, and the three pointers must be the
// same afterwards.
TEST_F(MusicTest, ASecondInitializeIsRefusedAndTheFirstSetUpStays) {
  IDirectMusicLoader8* loader = music_->GetLoader();
  IDirectMusicPerformance8* performance = music_->GetPerformance();
  IDirectSound3DListener* listener = music_->GetListener();
  // Without this the later comparison could pass with null on both sides.
  ASSERT_NE(nullptr, listener);
  zelk::test::NotifyWindow other;
  BoxAnswerer none(zelk::test::kFatalTitle, IDCANCEL, 1, 1500);
  EXPECT_EQ(E_FAIL, music_->Initialize(other.hwnd(), 64, DMUS_APATH_DYNAMIC_STEREO, nullptr));
  EXPECT_TRUE(none.Wait().empty());
  EXPECT_EQ(loader, music_->GetLoader());
  EXPECT_EQ(performance, music_->GetPerformance());
  EXPECT_EQ(listener, music_->GetListener());
  // The first performance still plays what the first loader loads.
  CMusicSegment* segment = Load("media_tone.wav");
  ASSERT_NE(nullptr, segment);
  EXPECT_EQ(S_OK, segment->Play(DMUS_SEGF_DEFAULT, nullptr));
}

// With download FALSE the segment is created and listed but its instruments are not loaded. Play
// checks for that and answers E_FAIL, and a later DownloadInstruments is enough to make the same
// segment playable.
TEST_F(MusicTest, AnUndownloadedSegmentRefusesToPlayUntilItsInstrumentsAreDownloaded) {
  CMusicSegment* segment = Load("media_tone.wav", FALSE);
  ASSERT_NE(nullptr, segment);
  EXPECT_EQ(E_FAIL, segment->Play(DMUS_SEGF_DEFAULT, nullptr));
  EXPECT_EQ(S_OK, segment->DownloadInstruments(nullptr));
  EXPECT_EQ(S_OK, segment->Play(DMUS_SEGF_DEFAULT, nullptr));
}

// ReleaseSegment may only compare the pointer with the list before it finds it there. The address
// 0x10 is no object, and after a successful release the pointer dangles, so following either would
// crash instead of giving -1.
TEST_F(MusicTest, ReleaseSegmentDeletesOnlyAListedSegment) {
  iMusicSegment* unknown = reinterpret_cast<iMusicSegment*>(0x10);
  EXPECT_EQ(-1, music_->ReleaseSegment(unknown));  // empty list
  CMusicSegment* first = Load("media_tone.wav");
  CMusicSegment* second = Load("media_notes.mid", TRUE, TRUE);
  EXPECT_EQ(-1, music_->ReleaseSegment(unknown));
  EXPECT_EQ(2u, music_->Segments().size());
  EXPECT_EQ(0, music_->ReleaseSegment(first));
  EXPECT_EQ((std::vector<iMusicSegment*>{second}), music_->Segments());
  EXPECT_EQ(-1, music_->ReleaseSegment(first));
  EXPECT_EQ(0, music_->ReleaseSegment(second));
  EXPECT_EQ(-1, music_->ReleaseSegment(second));
}

TEST_F(MusicTest, TheReservedSlotsReturnZero) {
  EXPECT_EQ(0, music_->Reserved16());
  EXPECT_EQ(0, music_->Reserved17());
}

// ---- hooks on the real objects -----------------------------------------------

std::vector<std::string> g_calls;

using CollectGarbageFn = HRESULT(STDMETHODCALLTYPE*)(IDirectMusicLoader8*);
// A replaced vtable entry is a plain function without state of its own, so the original entry is
// kept in a global. It has to be set before the hooked operation is next called, because the
// recorder passes the call on through it.
CollectGarbageFn g_collectGarbage;
// Written as a COM method looks at binary level: the object is the explicit first parameter and
// the calling convention is STDMETHODCALLTYPE. Any mismatch with the real signature would corrupt
// the call, as the cast to void pointer hides it from the compiler.
HRESULT STDMETHODCALLTYPE RecordCollectGarbage(IDirectMusicLoader8* self) {
  g_calls.push_back("CollectGarbage");
  return g_collectGarbage(self);
}

TEST_F(MusicTest, CollectGarbageReachesTheLoaderAndLeavesTheListedSegmentsWorking) {
  CMusicSegment* tone = Load("media_tone.wav");
  CMusicSegment* notes = Load("media_notes.mid", TRUE, TRUE);
  ASSERT_NE(nullptr, tone);
  ASSERT_NE(nullptr, notes);
  // The list is a global that keeps entries from earlier tests and from the loads above.
  g_calls.clear();
  {
    // The hook needs the number of entries to copy. LoadObjectFromFile is the last method of
    // IDirectMusicLoader8: three entries of IUnknown, nine of the older loader and three new ones
    // put it at index 14, so the table has 15. A shorter copy would lose the methods at the end.
    VtableHook loader(music_->GetLoader(), VtableEntry(&IDirectMusicLoader8::LoadObjectFromFile) + 1);
    g_collectGarbage = reinterpret_cast<CollectGarbageFn>(
        loader.Replace(VtableEntry(&IDirectMusicLoader8::CollectGarbage), reinterpret_cast<void*>(RecordCollectGarbage)));
    music_->CollectGarbage();
  }
  EXPECT_EQ((std::vector<std::string>{"CollectGarbage"}), g_calls);
  // The inner parentheses keep the preprocessor from taking the comma between the braces as the
  // end of a macro argument.
  EXPECT_EQ((std::vector<iMusicSegment*>{tone, notes}), music_->Segments());
  // The hook is gone here, so both segments are tried on the restored loader: collecting garbage
  // must not free anything a listed segment still needs.
  for (CMusicSegment* segment : {tone, notes}) {
    EXPECT_EQ(S_OK, segment->SetRepeats(1));
    DWORD repeats = 0;
    EXPECT_EQ(S_OK, segment->GetSegment()->GetRepeats(&repeats));
    EXPECT_EQ(1u, repeats);
    EXPECT_EQ(S_OK, segment->Play(DMUS_SEGF_DEFAULT, nullptr));
    EXPECT_EQ(S_OK, segment->Stop(0));
  }
  EXPECT_EQ(0, music_->ReleaseSegment(tone));
  EXPECT_EQ(0, music_->ReleaseSegment(notes));
}

using StopFn = HRESULT(STDMETHODCALLTYPE*)(IDirectMusicPerformance8*, IDirectMusicSegment*, IDirectMusicSegmentState*,
                                           MUSIC_TIME, DWORD);
StopFn g_stop;
HRESULT STDMETHODCALLTYPE RecordStop(IDirectMusicPerformance8* self, IDirectMusicSegment* segment,
                                     IDirectMusicSegmentState* state, MUSIC_TIME time, DWORD flags) {
  // Null for both segment and state means everything the performance plays, and zero for time and
  // flags means at once. A StopAll that stopped the segments one by one would be recorded as
  // Stop(other), once for each.
  const bool everything = segment == nullptr && state == nullptr && time == 0 && flags == 0;
  g_calls.push_back(everything ? "Stop(everything, at once)" : "Stop(other)");
  return g_stop(self, segment, state, time, flags);
}

// Wine's performance shows nothing of what plays: what reaches the real
// performance is what the test sees.
TEST_F(MusicTest, StopAllStopsEverythingThePerformancePlaysAtOnce) {
  CMusicSegment* tone = Load("media_tone.wav");
  CMusicSegment* notes = Load("media_notes.mid", TRUE, TRUE);
  ASSERT_NE(nullptr, tone);
  ASSERT_NE(nullptr, notes);
  ASSERT_EQ(S_OK, tone->Play(DMUS_SEGF_DEFAULT, nullptr));
  // Played as a secondary segment so that it sounds along with the first; a second primary segment
  // would take the first one's place.
  ASSERT_EQ(S_OK, notes->Play(DMUS_SEGF_SECONDARY, nullptr));
  g_calls.clear();
  {
    // GetParamEx is the last method of IDirectMusicPerformance8, so its index plus one is the size
    // of the whole table.
    VtableHook performance(music_->GetPerformance(), VtableEntry(&IDirectMusicPerformance8::GetParamEx) + 1);
    g_stop = reinterpret_cast<StopFn>(
        performance.Replace(VtableEntry(&IDirectMusicPerformance8::Stop), reinterpret_cast<void*>(RecordStop)));
    music_->StopAll();
  }
  EXPECT_EQ((std::vector<std::string>{"Stop(everything, at once)"}), g_calls);
  // The segments stay listed and play again.
  EXPECT_EQ((std::vector<iMusicSegment*>{tone, notes}), music_->Segments());
  EXPECT_EQ(S_OK, tone->Play(DMUS_SEGF_DEFAULT, nullptr));
}

HRESULT STDMETHODCALLTYPE IsPlayingYes(IDirectMusicPerformance8*, IDirectMusicSegment*, IDirectMusicSegmentState*) {
  return S_OK;
}

// S_FALSE is a success code, so a test with SUCCEEDED would report every segment as playing. The
// three checks go false, true, false: the middle one alone runs with the hook, and the last shows
// that the answer is asked for anew each time and not remembered.
TEST_F(MusicTest, IsPlayingIsTrueOnlyWhenThePerformanceAnswersSOk) {
  CMusicSegment* segment = Load("media_tone.wav");
  ASSERT_NE(nullptr, segment);
  // Wine's performance answers S_FALSE whatever plays.
  EXPECT_EQ(S_OK, segment->Play(DMUS_SEGF_DEFAULT, nullptr));
  EXPECT_FALSE(segment->IsPlaying());
  {
    VtableHook hook(music_->GetPerformance(), VtableEntry(&IDirectMusicPerformance8::GetParamEx) + 1);
    hook.Replace(VtableEntry(&IDirectMusicPerformance8::IsPlaying), reinterpret_cast<void*>(IsPlayingYes));
    EXPECT_TRUE(segment->IsPlaying());
  }
  EXPECT_FALSE(segment->IsPlaying());
}

using SetParamFn = HRESULT(STDMETHODCALLTYPE*)(IDirectMusicSegment8*, REFGUID, DWORD, DWORD, MUSIC_TIME, void*);
using DownloadFn = HRESULT(STDMETHODCALLTYPE*)(IDirectMusicSegment8*, IUnknown*);
using LoadFn = HRESULT(STDMETHODCALLTYPE*)(IDirectMusicLoader8*, REFGUID, REFIID, WCHAR*, void**);
SetParamFn g_setParam;
DownloadFn g_download;
LoadFn g_load;
// Each hooked load stores a new hook here and the test deletes none of them. The copied table must
// last as long as the segment, because the manager still calls through it when it frees the
// segment.
VtableHook* g_segmentHook;

// Records the MIDI parameter under its own name only if all the arguments fit: every group
// (0xFFFFFFFF), index 0, time 0 and no data. A right GUID with a wrong group shows as
// SetParam(other).
HRESULT STDMETHODCALLTYPE RecordSetParam(IDirectMusicSegment8* self, REFGUID type, DWORD group, DWORD index,
                                         MUSIC_TIME time, void* data) {
  g_calls.push_back(IsEqualGUID(type, GUID_StandardMIDIFile) && group == 0xFFFFFFFF && index == 0 && time == 0 &&
                            data == nullptr
                        ? "SetParam(StandardMIDIFile)"
                        : "SetParam(other)");
  return g_setParam(self, type, group, index, time, data);
}

HRESULT STDMETHODCALLTYPE RecordDownload(IDirectMusicSegment8* self, IUnknown* target) {
  g_calls.push_back("Download");
  return g_download(self, target);
}

// Hooks the segment the loader hands out.
HRESULT STDMETHODCALLTYPE LoadAndHook(IDirectMusicLoader8* self, REFGUID clsid, REFIID iid, WCHAR* name,
                                      void** out) {
  // The real load comes first, as there is no segment to hook before it returns. On failure the
  // out pointer is not looked at.
  HRESULT hr = g_load(self, clsid, iid, name, out);
  if (SUCCEEDED(hr)) {
    auto* segment = static_cast<IDirectMusicSegment8*>(*out);
    g_segmentHook = new VtableHook(segment, VtableEntry(&IDirectMusicSegment8::Unload) + 1);
    g_setParam = reinterpret_cast<SetParamFn>(
        g_segmentHook->Replace(VtableEntry(&IDirectMusicSegment8::SetParam), reinterpret_cast<void*>(RecordSetParam)));
    g_download = reinterpret_cast<DownloadFn>(
        g_segmentHook->Replace(VtableEntry(&IDirectMusicSegment8::Download), reinterpret_cast<void*>(RecordDownload)));
  }
  return hr;
}

// The parameter tells the segment to treat its data as a standard MIDI file, which decides the
// instruments that the download then fetches. Set after the download it would come too late, so
// the order in g_calls matters and not only its content.
TEST_F(MusicTest, AMidiSegmentGetsTheStandardMidiParameterBeforeItsInstrumentsAreDownloaded) {
  g_calls.clear();
  {
    // SetParam and Download both happen inside CreateSegmentFromFile, before the test gets the
    // segment. Hooking the loader is the way in between: LoadAndHook changes the segment before
    // the manager sees it.
    VtableHook loader(music_->GetLoader(), VtableEntry(&IDirectMusicLoader8::LoadObjectFromFile) + 1);
    g_load = reinterpret_cast<LoadFn>(loader.Replace(VtableEntry(&IDirectMusicLoader8::LoadObjectFromFile),
                                                     reinterpret_cast<void*>(LoadAndHook)));
    ASSERT_NE(nullptr, Load("media_notes.mid", TRUE, TRUE));
  }
  EXPECT_EQ((std::vector<std::string>{"SetParam(StandardMIDIFile)", "Download"}), g_calls);
  g_calls.clear();
  {
    VtableHook loader(music_->GetLoader(), VtableEntry(&IDirectMusicLoader8::LoadObjectFromFile) + 1);
    g_load = reinterpret_cast<LoadFn>(loader.Replace(VtableEntry(&IDirectMusicLoader8::LoadObjectFromFile),
                                                     reinterpret_cast<void*>(LoadAndHook)));
    // The counterpart: with midi FALSE the parameter must not be set, so Download stands alone in
    // the list.
    ASSERT_NE(nullptr, Load("media_tone.wav", TRUE, FALSE));
  }
  EXPECT_EQ((std::vector<std::string>{"Download"}), g_calls);
  // The segments' hooks stay until the manager frees them.
}

// The manager's own objects, made by the real CoCreateInstance, with hooks.
using InitAudioFn = HRESULT(STDMETHODCALLTYPE*)(IDirectMusicPerformance8*, IDirectMusic**, IDirectSound**, HWND,
                                                DWORD, DWORD, DWORD, DMUS_AUDIOPARAMS*);
HRESULT STDMETHODCALLTYPE NoDriver(IDirectMusicPerformance8*, IDirectMusic**, IDirectSound**, HWND, DWORD, DWORD,
                                   DWORD, DMUS_AUDIOPARAMS*) {
  return kNoDriver;
}
// Clears the out pointer as a failing COM method should, so the caller sees both the error and a
// null path.
HRESULT STDMETHODCALLTYPE NoPath(IDirectMusicPerformance8*, DWORD, DWORD, BOOL, IDirectMusicAudioPath** out) {
  *out = nullptr;
  return E_OUTOFMEMORY;
}
// These three globals steer CreateHooked. They outlive a test, so each test sets those it needs
// before the manager is initialised and puts them back at its end.
bool g_failPerformance;
void* g_performanceEntry;  // the entry replaced on the performance made
int g_performanceSlot;

// Stands in for CoCreateInstance. Only the performance class is treated specially: it is refused,
// made with one entry replaced, or made plain. Everything else, such as the loader, is really
// created, so a test can fail one step and see what the others left behind.
HRESULT WINAPI CreateHooked(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
  if (IsEqualGUID(clsid, CLSID_DirectMusicPerformance)) {
    if (g_failPerformance) return REGDB_E_CLASSNOTREG;
    HRESULT hr = CoCreateInstance(clsid, outer, context, iid, out);
    if (SUCCEEDED(hr) && g_performanceEntry) {
      // The entry is replaced before the caller receives the object, so even the first call on it,
      // such as InitAudio during set-up, already meets the replacement.
      auto* hook = new VtableHook(*out, VtableEntry(&IDirectMusicPerformance8::GetParamEx) + 1);
      hook->Replace(g_performanceSlot, g_performanceEntry);
      // Keep has to come before the delete. Otherwise the hook's destructor would give the
      // original table back, and the replaced entry would be gone before the manager used it.
      hook->Keep();  // the manager releases the performance
      delete hook;
    }
    return hr;
  }
  return CoCreateInstance(clsid, outer, context, iid, out);
}

TEST(MusicSetUp, WithoutASoundCardItWarnsAndReturnsNoDriverWithoutAListener) {
  // The seam must be in place before the manager creates its COM objects; it puts the previous
  // function back when the test ends.
  ScopedCreateInstance seam(CreateHooked);
  g_failPerformance = false;
  g_performanceSlot = VtableEntry(&IDirectMusicPerformance8::InitAudio);
  g_performanceEntry = reinterpret_cast<void*>(NoDriver);
  zelk::test::NotifyWindow window;
  BoxAnswerer warning(kWarningTitle, IDOK);
  std::unique_ptr<iGameMusic> music(CreateMusic());
  EXPECT_EQ(kNoDriver, music->Initialize(window.hwnd(), 128, DMUS_APATH_DYNAMIC_STEREO, nullptr));
  auto& boxes = warning.Wait();
  ASSERT_EQ(1u, boxes.size());
  // 警告: Warning: No sound card found\n按 OK 继续程序的执行。
  EXPECT_EQ("\xbe\xaf\xb8\xe6: Warning: No sound card found\n\xb0\xb4 OK \xbc\xcc\xd0\xf8\xb3\xcc\xd0\xf2\xb5\xc4"
            "\xd6\xb4\xd0\xd0\xa1\xa3",
            boxes[0].text);
  EXPECT_NE(nullptr, music->GetLoader());
  EXPECT_NE(nullptr, music->GetPerformance());
  // The listener belongs to the audio path of a working set-up, so it stays null here while the
  // loader and the performance remain.
  EXPECT_EQ(nullptr, music->GetListener());
  // Set up once, even without a sound card: no second performance, no box.
  IDirectMusicPerformance8* performance = music->GetPerformance();
  BoxAnswerer none(kWarningTitle, IDOK, 1, 1500);
  EXPECT_EQ(E_FAIL, music->Initialize(window.hwnd(), 128, DMUS_APATH_DYNAMIC_STEREO, nullptr));
  EXPECT_TRUE(none.Wait().empty());
  EXPECT_EQ(performance, music->GetPerformance());
  g_performanceEntry = nullptr;
}

// The box names the failed call and Initialize gives -1. What was made before the failure is not
// undone: the loader stays, while everything that depends on the performance answers null.
TEST(MusicSetUp, AFailedCreationIsReportedAndGivesFailedsValue) {
  ScopedCreateInstance seam(CreateHooked);
  g_failPerformance = true;
  zelk::test::NotifyWindow window;
  BoxAnswerer fatal(zelk::test::kFatalTitle, IDCANCEL);
  std::unique_ptr<iGameMusic> music(CreateMusic());
  EXPECT_EQ(-1, music->Initialize(window.hwnd(), 128, DMUS_APATH_DYNAMIC_STEREO, nullptr));
  auto& boxes = fatal.Wait();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(zelk::test::FatalBox("CoCreateInstance"), boxes[0].text);
  EXPECT_NE(nullptr, music->GetLoader());
  EXPECT_EQ(nullptr, music->GetPerformance());
  EXPECT_EQ(nullptr, music->GetDefaultAudioPath());
  // Nothing to load with and nothing goes through a missing object.
  iMusicSegment* out = nullptr;
  // The file is there and so is the loader, so the refusal comes from the unfinished set-up and
  // not from the load itself.
  EXPECT_EQ(CO_E_NOTINITIALIZED,
            music->CreateSegmentFromFile(&out, F(LocalMedia("media_tone.wav")), TRUE, FALSE, nullptr));
  EXPECT_EQ(nullptr, out);
  // No value to check: the call must return without touching the missing performance.
  music->StopAll();
  g_failPerformance = false;
}

// The segment the loader handed out last, with a reference of the test's own
// so that its release can be seen; with a Download that fails while asked.
// Wine's loader keeps its cache's reference even past
// ReleaseObjectByUnknown: g_othersHold counts the references that neither
// the manager's segment nor the test held at the load.
IDirectMusicSegment8* g_loaded;
ULONG g_othersHold;
bool g_failDownload;
std::unique_ptr<VtableHook> g_downloadHook;

// Fails without touching the segment, so a later real download can still succeed.
HRESULT STDMETHODCALLTYPE DownloadFails(IDirectMusicSegment8*, IUnknown*) { return E_OUTOFMEMORY; }

HRESULT STDMETHODCALLTYPE LoadAndKeep(IDirectMusicLoader8* self, REFGUID clsid, REFIID iid, WCHAR* name,
                                      void** out) {
  HRESULT hr = g_load(self, clsid, iid, name, out);
  if (SUCCEEDED(hr)) {
    g_loaded = static_cast<IDirectMusicSegment8*>(*out);
    // Keeps the object alive after the manager's segment is deleted; without it the test's last
    // Release would go to freed memory.
    g_loaded->AddRef();  // the test's own
    // Release gives the count: less the returned one and the test's.
    g_loaded->AddRef();
    // With one reference in the loader's cache, the count after the load is 2. Two AddRefs make 4,
    // Release answers 3, and less 2 leaves 1. If the deleted segment let go, the test's own last
    // Release then answers 1 at most; a reference left behind would make it 2.
    g_othersHold = g_loaded->Release() - 2;
    if (g_failDownload) {
      g_downloadHook = std::make_unique<VtableHook>(g_loaded, VtableEntry(&IDirectMusicSegment8::Unload) + 1);
      // The original Download is not saved here, because the replacement never calls it and the
      // hook itself restores it.
      g_downloadHook->Replace(VtableEntry(&IDirectMusicSegment8::Download), reinterpret_cast<void*>(DownloadFails));
    }
  }
  return hr;
}

// Watches the manager's loads while it lives; the segment's own Download
// comes back when it goes (the segment itself lives on).
class LoadWatch {
 public:
  // Clears g_loaded first, so that a non-null value afterwards proves that this watch saw a load,
  // not an earlier one.
  LoadWatch(IDirectMusicLoader8* loader, bool failDownload)
      : hook_(loader, VtableEntry(&IDirectMusicLoader8::LoadObjectFromFile) + 1) {
    g_loaded = nullptr;
    g_failDownload = failDownload;
    g_load = reinterpret_cast<LoadFn>(
        hook_.Replace(VtableEntry(&IDirectMusicLoader8::LoadObjectFromFile), reinterpret_cast<void*>(LoadAndKeep)));
  }
  // The body runs before the members are destroyed: first the segment gets its Download back, then
  // hook_ restores the loader. g_loaded is left as it is, since the test still has to release it.
  ~LoadWatch() {
    g_downloadHook.reset();
    g_failDownload = false;
  }

 private:
  VtableHook hook_;
};

TEST_F(MusicTest, ASegmentWhoseDownloadFailsIsTheGamesUnlistedAndItsDownloadCanBeRetried) {
  // Loaded before the watch, so its download is real. It also gives the list an entry, which shows
  // that the failed segment is missing from it and that the rest is left alone.
  CMusicSegment* listed = Load("media_notes.mid");
  ASSERT_NE(nullptr, listed);
  iMusicSegment* out = nullptr;
  {
    // The inner scope decides when the download works again: the retry below succeeds because the
    // watch has gone by then.
    LoadWatch watch(music_->GetLoader(), true);
    BoxAnswerer fatal(zelk::test::kFatalTitle, IDCANCEL);
    // A return of -1 does not mean there is no segment. After a failed load the out pointer is
    // untouched, but after a failed download it holds a segment that the caller has to delete.
    EXPECT_EQ(-1, music_->CreateSegmentFromFile(&out, F(LocalMedia("media_tone.wav")), TRUE, FALSE, nullptr));
    auto& boxes = fatal.Wait();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(zelk::test::FatalBox("Download"), boxes[0].text);
  }
  ASSERT_NE(nullptr, out) << "the segment is handed to the game";
  ASSERT_NE(nullptr, g_loaded);
  EXPECT_EQ(g_loaded, out->GetSegment());
  EXPECT_EQ((std::vector<iMusicSegment*>{listed}), music_->Segments()) << "not listed";
  EXPECT_EQ(-1, music_->ReleaseSegment(out)) << "not the manager's to delete";
  EXPECT_EQ((std::vector<iMusicSegment*>{listed}), music_->Segments());
  // Its 3D path was made before the download failed.
  EXPECT_NE(nullptr, out->GetAudioPath());
  EXPECT_EQ(E_FAIL, out->Play(DMUS_SEGF_DEFAULT, nullptr)) << "nothing downloaded yet";
  EXPECT_EQ(S_OK, out->DownloadInstruments(nullptr));
  EXPECT_EQ(S_OK, out->Play(DMUS_SEGF_DEFAULT, nullptr));
  EXPECT_EQ(S_OK, out->Stop(0));
  delete out;  // the game's
  // At most, not equal: the loader may have dropped its own reference in the meantime, which makes
  // the count lower and is no error.
  EXPECT_LE(g_loaded->Release(), g_othersHold) << "deleting it let go of the segment";
  EXPECT_EQ((std::vector<iMusicSegment*>{listed}), music_->Segments());
}

TEST_F(MusicTest, ASegmentWhose3DPathCannotBeMadeIsReportedAndHandedOverUnlisted) {
  VtableHook hook(music_->GetPerformance(), VtableEntry(&IDirectMusicPerformance8::GetParamEx) + 1);
  // The manager's default path was already made in SetUp, so this failure hits only the paths of
  // segments created from here on.
  hook.Replace(VtableEntry(&IDirectMusicPerformance8::CreateStandardAudioPath), reinterpret_cast<void*>(NoPath));
  LoadWatch watch(music_->GetLoader(), false);
  CGameMusic* music = music_.get();
  // Creation goes on after the path fails, so two boxes appear, and boxes[0] and boxes[1] fix
  // their order.
  BoxAnswerer fatal(zelk::test::kFatalTitle, IDCANCEL, 2);
  iMusicSegment* out = nullptr;
  EXPECT_EQ(-1, music->CreateSegmentFromFile(&out, F(LocalMedia("media_tone.wav")), TRUE, FALSE, nullptr));
  auto& boxes = fatal.Wait();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ(zelk::test::FatalBox("CreateStandardAudioPath"), boxes[0].text);
  EXPECT_EQ(zelk::test::FatalBox("SetParam"), boxes[1].text);
  ASSERT_NE(nullptr, out);
  ASSERT_NE(nullptr, g_loaded);
  EXPECT_EQ(g_loaded, out->GetSegment());
  EXPECT_EQ(nullptr, out->GetAudioPath());
  EXPECT_TRUE(music->Segments().empty());
  EXPECT_EQ(-1, music->ReleaseSegment(out));
  delete out;
  EXPECT_LE(g_loaded->Release(), g_othersHold);

  // The background in mode 0 deletes such a segment itself and is loaded
  // without one: play and stop do nothing.
  g_loaded = nullptr;
  BoxAnswerer again(zelk::test::kFatalTitle, IDCANCEL, 2);
  // The background load answers 0 although creating the segment failed, so its result does not
  // tell whether there is anything to play.
  EXPECT_EQ(0, music->LoadBackground(F(LocalMedia("media_tone.wav"))));
  EXPECT_EQ(2u, again.Wait().size());
  // Loaded and having a segment are two separate states: here the first is true and the segment is
  // null. Code that uses the background segment must check the pointer itself.
  EXPECT_TRUE(music->IsBackgroundLoaded());
  EXPECT_EQ(nullptr, music->BackgroundSegment());
  ASSERT_NE(nullptr, g_loaded);
  EXPECT_LE(g_loaded->Release(), g_othersHold) << "the background let go of the segment";
  EXPECT_EQ(0, music->PlayBackground());
  EXPECT_EQ(0, music->StopBackground());
  EXPECT_TRUE(music->Segments().empty());
}

// Destruction: every listed segment goes before the loader and the
// performance.
using ReleaseByUnknownFn = HRESULT(STDMETHODCALLTYPE*)(IDirectMusicLoader8*, IUnknown*);
using ReleaseFn = ULONG(STDMETHODCALLTYPE*)(IUnknown*);
using CloseDownFn = HRESULT(STDMETHODCALLTYPE*)(IDirectMusicPerformance8*);
ReleaseByUnknownFn g_releaseByUnknown;
ReleaseFn g_loaderRelease;
CloseDownFn g_closeDown;
// Each segment gives its object back through the loader, so the loader must still exist while the
// segments are deleted. That is the reason for the order the test below checks.
HRESULT STDMETHODCALLTYPE RecordReleaseByUnknown(IDirectMusicLoader8* self, IUnknown* object) {
  g_calls.push_back("segment");
  return g_releaseByUnknown(self, object);
}
// Release sits at the same place in every COM interface, the third entry, so it can be typed with
// IUnknown. Each release is recorded, not only the one that frees the loader.
ULONG STDMETHODCALLTYPE RecordLoaderRelease(IUnknown* self) {
  g_calls.push_back("loader");
  return g_loaderRelease(self);
}
HRESULT STDMETHODCALLTYPE RecordCloseDown(IDirectMusicPerformance8* self) {
  g_calls.push_back("performance");
  return g_closeDown(self);
}

// The hooks are set after the loads and left in the objects with Keep, so g_calls holds the
// destruction alone. The manager frees both objects itself, and by the end there is nothing left
// to restore a table on.
TEST_F(MusicTest, DestructionDeletesTheSegmentsBeforeTheLoaderAndPerformance) {
  ASSERT_NE(nullptr, Load("media_tone.wav"));
  ASSERT_NE(nullptr, Load("media_notes.mid"));
  g_calls.clear();
  auto* loader = new VtableHook(music_->GetLoader(), VtableEntry(&IDirectMusicLoader8::LoadObjectFromFile) + 1);
  g_releaseByUnknown = reinterpret_cast<ReleaseByUnknownFn>(loader->Replace(
      VtableEntry(&IDirectMusicLoader8::ReleaseObjectByUnknown), reinterpret_cast<void*>(RecordReleaseByUnknown)));
  g_loaderRelease = reinterpret_cast<ReleaseFn>(
      loader->Replace(VtableEntry(&IUnknown::Release), reinterpret_cast<void*>(RecordLoaderRelease)));
  loader->Keep();
  delete loader;
  auto* performance = new VtableHook(music_->GetPerformance(), VtableEntry(&IDirectMusicPerformance8::GetParamEx) + 1);
  g_closeDown = reinterpret_cast<CloseDownFn>(performance->Replace(VtableEntry(&IDirectMusicPerformance8::CloseDown),
                                                                   reinterpret_cast<void*>(RecordCloseDown)));
  performance->Keep();
  delete performance;
  music_.reset();
  // At least 4 entries: two segments, the loader and the performance. The performance is looked
  // for at the end and not at index 3, which leaves room for further loader releases in between.
  ASSERT_GE(g_calls.size(), 4u);
  EXPECT_EQ("segment", g_calls[0]);
  EXPECT_EQ("segment", g_calls[1]);
  EXPECT_EQ("loader", g_calls[2]);
  EXPECT_EQ("performance", g_calls.back());
}

// ---- the background as a segment (modes 0 and 1) and no background (other modes)

TEST_F(MusicTest, ASegmentBackgroundIsListedTakesTheRepeatsAndIsReplacedByTheNextLoad) {
  music_->SetBackgroundMode(0);
  // Set while nothing is loaded, the number is remembered and given to the segment at the load.
  music_->SetBackgroundRepeats(0);
  EXPECT_EQ(0, music_->LoadBackground(F(LocalMedia("media_tone.wav"))));
  iMusicSegment* first = music_->BackgroundSegment();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ((std::vector<iMusicSegment*>{first}), music_->Segments());
  // 99 is neither of the expected values, so the 0 below must have come from GetRepeats.
  DWORD repeats = 99;
  first->GetSegment()->GetRepeats(&repeats);
  EXPECT_EQ(0u, repeats);
  // At once while a segment background is loaded.
  EXPECT_EQ(0, music_->SetBackgroundRepeats(3));
  first->GetSegment()->GetRepeats(&repeats);
  EXPECT_EQ(3u, repeats);
  EXPECT_EQ(0, music_->PlayBackground());
  EXPECT_EQ(0, music_->StopBackground());

  music_->SetBackgroundMode(1);
  EXPECT_EQ(0, music_->LoadBackground(F(LocalMedia("media_notes.mid"))));
  iMusicSegment* second = music_->BackgroundSegment();
  ASSERT_NE(nullptr, second);
  // Modes 0 and 1 share one background segment, so the load under mode 1 deletes the one from mode
  // 0. The test counts on the list and does not compare the two pointers: the first dangles now,
  // and the new segment may even have its address.
  EXPECT_EQ((std::vector<iMusicSegment*>{second}), music_->Segments());
}

// The file is a valid one that mode 0 would load, so only the mode keeps it out. Each call still
// answers success, which lets a game run unchanged with its background music off.
TEST_F(MusicTest, OtherModesLoadPlayAndStopNothing) {
  for (int mode : {3, -1}) {
    music_->SetBackgroundMode(mode);
    EXPECT_EQ(0, music_->LoadBackground(F(LocalMedia("media_tone.wav"))));
    EXPECT_FALSE(music_->IsBackgroundLoaded());
    EXPECT_EQ(0, music_->PlayBackground());
    EXPECT_EQ(0, music_->StopBackground());
    EXPECT_TRUE(music_->OnMP3Notify());
    EXPECT_TRUE(music_->Segments().empty());
    EXPECT_FALSE(music_->BackgroundGraph().Held());
  }
}

// The graph of mode 2 and the segment of modes 0 and 1 are held apart. Changing the mode frees
// nothing, and a load replaces only the background of its own kind, so both can be held at once.
TEST_F(MusicTest, ALoadUnderAnotherModeLeavesTheOldKindAsItWas) {
  music_->SetBackgroundMode(0);
  music_->LoadBackground(F(LocalMedia("media_tone.wav")));
  iMusicSegment* segment = music_->BackgroundSegment();
  ASSERT_NE(nullptr, segment);
  music_->SetBackgroundMode(2);
  music_->LoadBackground(F(LocalMedia("media_loop.mp3")));
  EXPECT_TRUE(music_->BackgroundGraph().Held());
  EXPECT_EQ((std::vector<iMusicSegment*>{segment}), music_->Segments());
  music_->SetBackgroundMode(0);
  music_->LoadBackground(F(LocalMedia("media_tone.wav")));
  EXPECT_TRUE(music_->BackgroundGraph().Held()) << "the graph is mode 2's";
  // The first segment went: one is listed, the new background.
  EXPECT_EQ((std::vector<iMusicSegment*>{music_->BackgroundSegment()}), music_->Segments());
}

// COM's count belongs to a thread, so the test runs on a new one where it is known to start at 0.
// A failed ASSERT in the lambda leaves only the lambda, and join waits for it either way.
TEST(MusicCom, TheManagerUninitialisesComOnlyWhenItsInitialisationSucceeded) {
  std::thread([] {
    ASSERT_TRUE(ComCountIsZero());
    iGameMusic* music = CreateMusic();
    EXPECT_FALSE(ComCountIsZero());
    delete music;
    EXPECT_TRUE(ComCountIsZero());
    // In the multithreaded apartment the manager's CoInitialize fails.
    ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    // An unconditional CoUninitialize in the destructor would take away the initialisation made by
    // this thread just above.
    delete CreateMusic();
    // S_FALSE means COM was already initialised here; had the manager undone it, the answer would
    // be S_OK. This call counts as well, so two CoUninitialize calls follow.
    EXPECT_EQ(S_FALSE, CoInitializeEx(nullptr, COINIT_MULTITHREADED)) << "still initialised by this thread";
    CoUninitialize();
    CoUninitialize();
  }).join();
}

TEST(MusicGlobal, GetMusicReturnsWhatTheGameStored) {
  EXPECT_EQ(nullptr, GetMusic());
  // An address that is only compared, never followed. GetMusic hands back the stored pointer as it
  // is, and the null afterwards keeps it from other tests.
  g_pMusic = reinterpret_cast<iGameMusic*>(0x4321);
  EXPECT_EQ(g_pMusic, GetMusic());
  g_pMusic = nullptr;
}

}  // namespace
