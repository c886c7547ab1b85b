// The keyboard through Zelk.dll under Wine, driven by injected key presses.
#include <gtest/gtest.h>

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <string>

#include "ZelkCore.h"
#include "ZelkInput.h"
#include "tests/input/win/player.h"
#include "tests/support/win/test_support.h"

using zelk::test::CancelFatalBoxes;
using zelk::test::ClosedDebugLog;
using zelk::test::ErrorLine;
using zelk::test::FatalText;
using zelk::test::PlayerWindow;
using zelk::test::ScopedTempDir;

namespace {

class KeyboardTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(player.TakeFocus());
    keyboard = CreateKeyboard(player.Instance(), player.Window());
    ASSERT_NE(nullptr, keyboard->GetDevice());
  }
  // Update once every injected event has reached the device.
  void Update() {
    zelk::test::SettleBuffer(keyboard->GetDevice());
    keyboard->Update();
  }
  void TearDown() override {
    delete keyboard;
    ReleaseDebugMessageOutput();
  }
  bool AllKeysUp() {
    for (int code = 0; code < 256; ++code)
      if (keyboard->IsKeyDown(code) || keyboard->GetKeyValue(code) != 0) return false;
    return true;
  }

  ScopedTempDir dir;
  PlayerWindow player;
  iKeyboard* keyboard = nullptr;
};

TEST_F(KeyboardTest, BeforeTheFirstUpdate) {
  EXPECT_EQ(64, keyboard->GetEventCount());
  EXPECT_EQ(0, keyboard->GetKey());
  EXPECT_TRUE(AllKeysUp());
}

TEST_F(KeyboardTest, PressAndReleaseBetweenUpdatesGiveOneEventPerUpdate) {
  Update();
  ASSERT_TRUE(player.Tap(DIK_A));  // 0x1E
  Update();
  EXPECT_EQ(2, keyboard->GetEventCount());
  EXPECT_EQ(0x1E, keyboard->GetKey());
  EXPECT_FALSE(keyboard->IsKeyDown(DIK_A));  // released again before the update
  Update();
  EXPECT_EQ(0, keyboard->GetEventCount());
  EXPECT_EQ(0x9E, keyboard->GetKey());  // 0x1E + 128
  Update();
  EXPECT_EQ(0, keyboard->GetKey());
}

TEST_F(KeyboardTest, KeyTableFollowsHeldKeys) {
  ASSERT_TRUE(player.KeyDown(DIK_A));
  ASSERT_TRUE(player.KeyDown(DIK_UP));  // 0xC8, an extended key
  Update();
  EXPECT_TRUE(keyboard->IsKeyDown(DIK_A));
  EXPECT_TRUE(keyboard->IsKeyDown(DIK_UP));
  EXPECT_EQ(0x80, keyboard->GetKeyValue(DIK_UP));
  EXPECT_FALSE(keyboard->IsKeyDown(DIK_NUMPAD8));  // 0x48, the same key without the extension
  EXPECT_FALSE(keyboard->IsKeyDown(DIK_S));
  // Codes outside the table read as up, whatever is held.
  for (int code : {-1, -0x38, 256, 0x1E + 256, 0x7FFFFFFF}) {
    EXPECT_FALSE(keyboard->IsKeyDown(code)) << code;
    EXPECT_EQ(0, keyboard->GetKeyValue(code)) << code;
  }
  ASSERT_TRUE(player.KeyUp(DIK_A));
  Update();
  EXPECT_FALSE(keyboard->IsKeyDown(DIK_A));
  EXPECT_TRUE(keyboard->IsKeyDown(DIK_UP));
  ASSERT_TRUE(player.KeyUp(DIK_UP));
  Update();
  EXPECT_TRUE(AllKeysUp());
}

TEST_F(KeyboardTest, ReleaseOfAnExtendedKeyReadsAsThePressOfItsLowCode) {
  Update();
  ASSERT_TRUE(player.Tap(DIK_UP));
  ASSERT_TRUE(player.Tap(DIK_NUMPAD8));
  Update();
  EXPECT_EQ(0xC8, keyboard->GetKey());
  Update();
  EXPECT_EQ(0x48, keyboard->GetKey());  // 0xC8 + 128 = 0x148, low byte 0x48
  Update();
  EXPECT_EQ(0x48, keyboard->GetKey());  // the press of 0x48 itself
  Update();
  EXPECT_EQ(0xC8, keyboard->GetKey());  // its release, 0x48 + 128
  Update();
  EXPECT_EQ(0, keyboard->GetKey());
}

TEST_F(KeyboardTest, SetKeyConsumesTheCurrentKey) {
  Update();
  ASSERT_TRUE(player.Tap(DIK_SPACE));
  Update();
  ASSERT_EQ(DIK_SPACE, keyboard->GetKey());
  keyboard->SetKey(0);
  EXPECT_EQ(0, keyboard->GetKey());
  keyboard->SetKey(DIK_Q);
  EXPECT_EQ(DIK_Q, keyboard->GetKey());
  Update();
  EXPECT_EQ(DIK_SPACE + 128, keyboard->GetKey());
}

TEST_F(KeyboardTest, EventsWaitInOrderAcrossUpdates) {
  Update();
  const int keys[] = {DIK_Z, DIK_X, DIK_C};
  for (int k : keys) ASSERT_TRUE(player.Tap(k));
  Update();
  EXPECT_EQ(6, keyboard->GetEventCount());
  EXPECT_EQ(DIK_Z, keyboard->GetKey());
  ASSERT_TRUE(player.Tap(DIK_V));  // read now, taken after the earlier five
  int expect[] = {DIK_Z + 128, DIK_X, DIK_X + 128, DIK_C, DIK_C + 128, DIK_V, DIK_V + 128, 0};
  for (int e : expect) {
    Update();
    EXPECT_EQ(e, keyboard->GetKey());
  }
}

TEST_F(KeyboardTest, OverflowKeepsWhatTheBufferHeldAndIsLogged) {
  CreateDebugMessageOutput();  // only where the log is read: opening it takes a second
  Update();
  for (int i = 0; i < 35; ++i) ASSERT_TRUE(player.Tap(DIK_S));  // 70 events for 64 places
  Update();
  int count = keyboard->GetEventCount();
  EXPECT_GE(count, 63);
  EXPECT_LE(count, 64);
  // Presses and releases alternate, oldest first.
  EXPECT_EQ(DIK_S, keyboard->GetKey());
  for (int i = 1; i < count; ++i) {
    Update();
    ASSERT_EQ(i % 2 ? DIK_S + 128 : DIK_S, keyboard->GetKey()) << i;
  }
  Update();
  EXPECT_EQ(0, keyboard->GetKey());
  EXPECT_NE(std::string::npos,
            ClosedDebugLog().find(ErrorLine("failed in dinput(KEYBOARD): DI_BUFFEROVERFLOW")));
}

TEST_F(KeyboardTest, InTheBackgroundKeysReadAsUpUntilTheWindowIsBack) {
  CreateDebugMessageOutput();
  ASSERT_TRUE(player.KeyDown(DIK_A));
  Update();
  ASSERT_TRUE(keyboard->IsKeyDown(DIK_A));
  ASSERT_TRUE(player.GiveFocusAway());
  Update();  // not acquired, and the window is not foreground: refused
  EXPECT_TRUE(AllKeysUp());
  ASSERT_TRUE(player.KeyUp(DIK_A));
  ASSERT_TRUE(player.TakeFocus());
  Update();  // re-acquired
  ASSERT_TRUE(player.KeyDown(DIK_B));
  Update();
  EXPECT_TRUE(keyboard->IsKeyDown(DIK_B));
  EXPECT_EQ(DIK_B, keyboard->GetKey());
  std::string log = ClosedDebugLog();
  EXPECT_EQ(std::string::npos, log.find("failed in dinput")) << "the refusal is not logged";
}

// A game may change the device through GetDevice. Without a buffer the
// buffered read fails with DIERR_NOTBUFFERED and returns nothing, though
// its record count still holds the 64 asked for.
TEST_F(KeyboardTest, FailedBufferedReadQueuesNoEvents) {
  CreateDebugMessageOutput();
  Update();
  ASSERT_TRUE(player.Tap(DIK_A));
  Update();  // the record buffer now holds two old records
  ASSERT_EQ(DIK_A, keyboard->GetKey());
  IDirectInputDevice8A* device = keyboard->GetDevice();
  device->Unacquire();
  DIPROPDWORD none = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 0};
  ASSERT_EQ(DI_OK, device->SetProperty(DIPROP_BUFFERSIZE, &none.diph));
  ASSERT_EQ(DI_OK, device->Acquire());
  ASSERT_TRUE(player.KeyDown(DIK_B));
  Update();
  EXPECT_EQ(0, keyboard->GetEventCount());
  EXPECT_EQ(DIK_A + 128, keyboard->GetKey());  // the one still waiting
  EXPECT_TRUE(keyboard->IsKeyDown(DIK_B));     // the state read still works
  Update();
  EXPECT_EQ(0, keyboard->GetKey());
  EXPECT_NE(std::string::npos,
            ClosedDebugLog().find(ErrorLine("failed in dinput(KEYBOARD): DI_BUFFEROVERFLOW")));
}

// A data format of four bytes makes the 256-byte state read invalid.
TEST_F(KeyboardTest, InvalidStateReadClearsTheKeyTable) {
  CreateDebugMessageOutput();
  ASSERT_TRUE(player.KeyDown(DIK_A));
  Update();
  ASSERT_TRUE(keyboard->IsKeyDown(DIK_A));
  static DIOBJECTDATAFORMAT oneKey[] = {{&GUID_Key, 0, DIDFT_BUTTON | DIDFT_MAKEINSTANCE(DIK_A), 0}};
  static DIDATAFORMAT small = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), 0, 4, 1, oneKey};
  IDirectInputDevice8A* device = keyboard->GetDevice();
  device->Unacquire();
  ASSERT_EQ(DI_OK, device->SetDataFormat(&small));
  ASSERT_EQ(DI_OK, device->Acquire());
  ASSERT_TRUE(player.Tap(DIK_B));
  Update();
  EXPECT_TRUE(AllKeysUp());
  // The update stops before the buffered read: the event count and the
  // current key stay as they were.
  EXPECT_EQ(1, keyboard->GetEventCount());
  EXPECT_EQ(DIK_A, keyboard->GetKey());
  EXPECT_NE(std::string::npos,
            ClosedDebugLog().find(ErrorLine("failed in dinput(KEYBOARD): DIERR_INVALIDPARAM")));
}

TEST(KeyboardInterface, OperationsSitInTheirSlots) {
  using zelk::test::VirtualSlot;
  const int slots[] = {
      VirtualSlot(&iKeyboard::Create),      VirtualSlot(&iKeyboard::Update),
      VirtualSlot(&iKeyboard::GetKey),      VirtualSlot(&iKeyboard::SetKey),
      VirtualSlot(&iKeyboard::GetKeyValue), VirtualSlot(&iKeyboard::GetEventCount),
      VirtualSlot(&iKeyboard::IsKeyDown),   VirtualSlot(&iKeyboard::GetDevice),
  };
  for (int i = 0; i < 8; ++i) EXPECT_EQ(i + 1, slots[i]) << "operation " << i + 1;
}

TEST_F(KeyboardTest, TheGlobalIsTheGames) {
  EXPECT_EQ(nullptr, GetKeyboard());
  g_pKeyboard = keyboard;
  EXPECT_EQ(keyboard, GetKeyboard());
  g_pKeyboard = nullptr;
}

// ---- set-up failures, answered with Cancel ----

class KeyboardSetUpTest : public testing::Test {
 protected:
  void Update() {
    zelk::test::SettleBuffer(keyboard->GetDevice());
    keyboard->Update();
  }
  // Creates a keyboard, answering its boxes; their texts.
  std::vector<std::string> Create(HINSTANCE instance, HWND window) {
    return CancelFatalBoxes([&] { keyboard = CreateKeyboard(instance, window); });
  }
  void TearDown() override { delete keyboard; }

  ScopedTempDir dir;
  PlayerWindow player;
  iKeyboard* keyboard = nullptr;
};

TEST_F(KeyboardSetUpTest, NoInstanceFailsTheDirectInputStepAlone) {
  EXPECT_EQ(std::vector<std::string>{FatalText("DirectInput 8 KeyBoard Initialize Error!")},
            Create(nullptr, player.Window()));
  // Without a device every operation still answers.
  EXPECT_EQ(nullptr, keyboard->GetDevice());
  ASSERT_TRUE(player.TakeFocus());
  ASSERT_TRUE(player.KeyDown(DIK_A));
  Update();
  Update();
  EXPECT_FALSE(keyboard->IsKeyDown(DIK_A));
  EXPECT_EQ(0, keyboard->GetKey());
  EXPECT_EQ(64, keyboard->GetEventCount());
}

TEST_F(KeyboardSetUpTest, AWindowHandleThatIsNoWindowFailsTheCooperativeLevel) {
  HWND notAWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  ASSERT_FALSE(IsWindow(notAWindow));
  EXPECT_EQ(std::vector<std::string>{FatalText(
                "DirectInput 8 KeyBoard Initialize Error! - SetCooperativeLevel - ")},
            Create(player.Instance(), notAWindow));
  // The later steps still ran: the device is buffered and acquired.
  ASSERT_NE(nullptr, keyboard->GetDevice());
  DIPROPDWORD size = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 0};
  ASSERT_EQ(DI_OK, keyboard->GetDevice()->GetProperty(DIPROP_BUFFERSIZE, &size.diph));
  EXPECT_EQ(64u, size.dwData);
  ASSERT_TRUE(player.TakeFocus());
  Update();
  ASSERT_TRUE(player.Tap(DIK_A));
  Update();
  EXPECT_EQ(DIK_A, keyboard->GetKey());
}

// The child: a keyboard whose first step fails; answered OK, it never returns.
TEST(KeyboardSetUpChild, DISABLED_FailsWithoutAnInstance) {
  CreateDebugMessageOutput();
  CreateKeyboard(nullptr, nullptr);
  InfoMessage(const_cast<char*>("after the box"));
}

TEST(KeyboardSetUp, OkEndsTheProcess) {
  ScopedTempDir dir;
  zelk::test::BoxSeen box;
  // "Zelk Game Engine <致命错误>"
  DWORD code = zelk::test::RunChild("KeyboardSetUpChild.DISABLED_FailsWithoutAnInstance", dir.path(),
                                    "Zelk Game Engine <\xd6\xc2\xc3\xfc\xb4\xed\xce\xf3>", IDOK, &box);
  EXPECT_EQ(static_cast<DWORD>(-1), code);
  EXPECT_EQ(FatalText("DirectInput 8 KeyBoard Initialize Error!"), box.text);
  std::string log = zelk::test::ReadFileBytes(dir.File("Debug.htm"));
  EXPECT_NE(std::string::npos, log.find("DirectInput 8 KeyBoard Initialize Error!"));
  EXPECT_EQ(std::string::npos, log.find("after the box"));
}

}  // namespace
