/*
 * Covers the start of the game: the loading popup, the connectivity popup, the debug console and
 * the profile commands. LoadingTest builds a canvas and a game manager, resets the static state
 * that outlives a test, and scripts analytics and network reachability. The tests then drive the
 * static entry points, run frames where something needs game time, and look at which popup is open
 * or what was recorded. A separate test covers the scene name tracker, which needs none of this.
 */
#include <cmath>
#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "frame/AudioManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"
#include "frame/StartupHooks.h"
#include "frame/console/Console.h"
#include "frame/ui/FrameUiComponents.h"
#include "platform/loading/LoadingStartup.h"
#include "platform/loading/Popup_Internet.h"
#include "platform/loading/Popup_Loading.h"
#include "platform/loading/ZelAnalytics.h"
#include "tests/services/ServicesFixture.h"

using Engine::Application;
using Lumora::GameManager;
using Zel::LoadingStartup;
using Zel::Popup_Internet;
using Zel::Popup_Loading;

namespace {

// Completes with true once the given game time has passed. The argument is copied into the
// coroutine, so it outlives the caller's expression.
Engine::Task<bool> Wait(double seconds) {
  co_await Engine::WaitSeconds(seconds);
  co_return true;
}

class LoadingTest : public ServicesTest::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    Engine::RegisterUiComponents();
    Lumora::RegisterFrameComponents();
    Lumora::RegisterFrameUiComponents();
    Zel::RegisterLoadingComponents();
    Engine::AssetStore::SetRoot(std::string(ZEL_SOURCE_DIR) + "/assets");
    // These hold static state that an earlier test may have left, so they are cleared before
    // anything opens.
    GameManager::ResetAll();
    Lumora::StartupHooks::Reset();
    Popup_Loading::ResetAll();
    LoadingStartup::Uninstall();
    Lumora::Console::ResetLog();
    auto* canvas = Engine::SceneObject::Create("GameCanvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Lumora::GameCanvas>();
    Engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();
    analytics = std::make_shared<ServicesTest::FakeAnalytics>();
    Infrastructure::Analytics::Initialize(analytics);
    SetOnline(true);
  }
  void TearDown() override {
    Lumora::Console::SetEnabled(false);
    LoadingStartup::Uninstall();
    Popup_Loading::ResetAll();
    GameManager::ResetAll();
    Application::SetUrlOpener(nullptr);
    Engine::AssetStore::SetRoot({});
    ServicesFixture::TearDown();
  }
  static void SetOnline(bool online) {
    Application::SetInternetReachability(online ? Application::NetworkReachability::ViaLocalArea
                                                : Application::NetworkReachability::NotReachable);
  }
  static void Frames(int n) { Engine::EngineLoop::Get().RunFrames(n); }
  // False as soon as the popup starts to hide, although its scene object stays until the
  // transition ends.
  static bool LoadingOpen() { return static_cast<bool>(Popup_Loading::instance); }
  // Runs the real loader with one post-load step that takes `seconds` of game time.
  static void BootWithLoaderTaking(double seconds) {
    Infrastructure::Loader::AddPostloadAction(10, [seconds] { return Wait(seconds); });
    // Installed before the loader starts, so the popup is already up when loading begins.
    LoadingStartup::InstallLoading();
    Infrastructure::Loader::OnRuntimeInitialize();
  }
  // A state as the game manager announces it, named like its template.
  static Lumora::GameState* AnnounceState(const std::string& name) {
    auto* o = Engine::SceneObject::Create(name);
    auto* state = o->AddComponent<Lumora::GameState>();
    GameManager::OnOpenState.Invoke(state);
    return state;
  }
  static Popup_Internet* OpenInternetPopup() {
    // The cast gives null both when no popup is open and when another kind is current.
    return dynamic_cast<Popup_Internet*>(GameManager::CurrentPopup());
  }

  std::shared_ptr<ServicesTest::FakeAnalytics> analytics;
};

}  // namespace

// The count goes up with Show and down with Hide, and the popup closes when it reaches 0. Two
// shows followed by one hide leave it at 1, so the popup stays.
TEST_F(LoadingTest, EveryShowNeedsItsHideAndEventsAreSentOnce) {
  Popup_Loading::Hide();  // nothing open: no effect on the count
  EXPECT_EQ(Popup_Loading::count, 0);
  Zel::Loading::Show();
  Zel::Loading::Show();
  ASSERT_TRUE(LoadingOpen());
  EXPECT_EQ(GameManager::stateStack.size(), 1u) << "the second request opens nothing new";
  EXPECT_EQ(Popup_Loading::instance->GetSceneObject()->Name(), "Popup_Loading");
  Zel::Loading::Hide();
  EXPECT_TRUE(LoadingOpen());
  Zel::Loading::Hide();
  EXPECT_FALSE(LoadingOpen());
  Frames(90);  // the hide transition, then the popup goes
  EXPECT_EQ(Engine::SceneObject::Find("Popup_Loading"), nullptr);

  Zel::Loading::Show();
  Zel::Loading::Hide();
  // The popup has been opened twice by now, yet each event was sent once.
  EXPECT_EQ(analytics->Count("event app_loading_open time "), 1);
  EXPECT_EQ(analytics->Count("event app_loading_closed time "), 1);

  // Closed with every other popup: the next Show needs one Hide again.
  Zel::Loading::Show();
  Zel::Loading::Show();
  // Closing from outside has to clear the count of 2; left over, it would become 3 with the next
  // Show and one Hide would not close the popup.
  GameManager::ClosePopup(true);
  Frames(90);
  EXPECT_FALSE(LoadingOpen());
  Zel::Loading::Show();
  Zel::Loading::Hide();
  EXPECT_FALSE(LoadingOpen());
}

TEST_F(LoadingTest, AForcedUpdateKeepsThePopupAndItsButtonLeadsToTheStore) {
  std::string opened;
  Application::SetUrlOpener([&](const std::string& url) {
    opened = url;
    return true;
  });
  Infrastructure::Config::Update().mode = Infrastructure::Update::Mode::Force;
  Zel::Loading::Show();
  // This balances the Show and would close the popup if no update were forced.
  Zel::Loading::Hide();
  Frames(2);
  ASSERT_TRUE(LoadingOpen());
  Popup_Loading* popup = Popup_Loading::instance.Get();
  EXPECT_TRUE(popup->updateObject->ActiveSelf());
  EXPECT_FALSE(popup->defaultObject->ActiveSelf());
  popup->Back();  // the back key does nothing
  Frames(1);
  EXPECT_TRUE(LoadingOpen());

  popup->updateButton->onClick.Invoke();
  EXPECT_EQ(opened, Lumora::SocialAndSharing::StorePageUrl());
  EXPECT_TRUE(Engine::EngineLoop::Get().QuitRequested());

  // The popup follows the mode while it is open: one frame after the mode is cleared the ordinary
  // content is back.
  Infrastructure::Config::Update().mode = Infrastructure::Update::Mode::Null;
  Frames(1);
  EXPECT_FALSE(popup->updateObject->ActiveSelf());
  EXPECT_TRUE(popup->defaultObject->ActiveSelf());
}

TEST_F(LoadingTest, ThePopupClosesNoEarlierThanThreeSecondsAfterStart) {
  struct Case {
    double loaderSeconds;
    double closesAt;
  };
  // A 1 s load is held back to the 3 s minimum; a 5 s load is past it, and the popup closes 0.1 s
  // after it ends.
  for (const Case c : {Case{1.0, 3.0}, Case{5.0, 5.1}}) {
    SCOPED_TRACE(c.loaderSeconds);
    // The clock and the scene start anew, so the closing times count from 0 and the canvas and
    // game manager are built again for each case.
    NewProcess();
    GameManager::ResetAll();
    Popup_Loading::ResetAll();
    LoadingStartup::Uninstall();
    auto* canvas = Engine::SceneObject::Create("GameCanvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Lumora::GameCanvas>();
    Engine::SceneObject::Create("GameManager")->AddComponent<GameManager>();

    BootWithLoaderTaking(c.loaderSeconds);
    ASSERT_TRUE(LoadingOpen());
    // 600 frames are 10 s, above both closing times; the tolerance below is a frame and a half.
    ASSERT_TRUE(Engine::EngineLoop::Get().RunUntil([] { return !LoadingOpen(); }, 60 * 10));
    EXPECT_NEAR(Engine::Time::TimeSinceStart(), c.closesAt, 1.5 / 60);
  }
}

TEST_F(LoadingTest, TheBootHooksCoverTheFirstSecondsAndWatchTheMainState) {
  // Stored before the hooks run, since they take the console's state from it at start.
  Engine::KeyValueStore::Main().SetInt(Infrastructure::Config::kDebugModeKey, 1);
  SetOnline(false);
  Zel::RegisterLoadingStartupHooks();
  Infrastructure::Loader::RegisterStartupHooks();
  // What the root component does when loading completes.
  Infrastructure::Loader::SubscribeLoadCompleted([] { AnnounceState("State_Main"); });
  for (auto phase :
       {Lumora::StartupHooks::Phase::BeforeSplashScreen,
        Lumora::StartupHooks::Phase::BeforeSceneLoad, Lumora::StartupHooks::Phase::AfterSceneLoad})
    Lumora::StartupHooks::Run(phase);
  EXPECT_TRUE(LoadingOpen());
  EXPECT_TRUE(Lumora::Console::Enabled()) << "debug mode stored from an earlier run";

  ASSERT_TRUE(Engine::EngineLoop::Get().RunUntil([] { return !LoadingOpen(); }, 60 * 10));
  EXPECT_NEAR(Engine::Time::TimeSinceStart(), LoadingStartup::kMinimumSeconds, 1.5 / 60);
  EXPECT_NE(OpenInternetPopup(), nullptr) << "offline main state from level 0";
}

TEST_F(LoadingTest, TheConnectivityPopupOpensOnlyOverTheMainStateOfflineFromMinLevel) {
  struct Case {
    int level, minLevel;
    bool online;
    std::string state;
    bool opens;
  };
  const Case cases[] = {
      {3, 5, false, "State_Main", false},  // below the level
      {5, 5, false, "State_Main", true},   // at it
      {9, 5, false, "State_Main", true},   // above it
      {9, 5, true, "State_Main", false},   // online
      {9, 5, false, "State_Playing", false},
      {1, 0, false, "State_Main", true},  // never set: from the first level
  };
  // Subscribed once, outside the loop, so that one announcement is handled once.
  LoadingStartup::InstallConnectivity();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state + " level " + std::to_string(c.level));
    // The popup of the case before is closed and given 90 frames to go, or it would be taken for
    // this case's.
    GameManager::ClosePopup(true);
    Frames(90);
    Infrastructure::Profile::SetLevel(c.level);
    Popup_Internet::SetMinLevel(c.minLevel);
    SetOnline(c.online);
    // Level, minimum and reachability are in place before the announcement, as the check is made
    // when it arrives: the result is read without running a frame.
    AnnounceState(c.state);
    EXPECT_EQ(OpenInternetPopup() != nullptr, c.opens);
  }
}

TEST_F(LoadingTest, TheConnectivityPopupShakesClicksAndClosesOnlyWithTheNetworkBack) {
  Engine::AudioSystem::Install(std::make_unique<Engine::NullAudioBackend>());
  Lumora::AudioManager::OnInitialize();
  SetOnline(false);
  LoadingStartup::InstallConnectivity();
  AnnounceState("State_Main");
  Popup_Internet* popup = OpenInternetPopup();
  ASSERT_NE(popup, nullptr);
  Frames(1);
  ASSERT_TRUE(popup->window);
  EXPECT_EQ(popup->window->GetSceneObject()->Name(), "Window");
  bool moved = false;
  // The shake moves sideways only, within kShakeOffset either way. A single frame may pass through
  // 0, so movement is gathered over all 20.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    const glm::vec2 p = popup->window->AnchoredPosition();
    EXPECT_LE(std::abs(p.x), Popup_Internet::kShakeOffset);
    EXPECT_EQ(p.y, 0);
    moved = moved || p.x != 0;
  }
  EXPECT_TRUE(moved) << "it shakes as it appears";
  // Some 40 frames after opening the shake is over and the window rests exactly at its place.
  Frames(20);
  EXPECT_EQ(popup->window->AnchoredPosition(), glm::vec2(0));

  popup->Back();
  ASSERT_TRUE(popup->clickSound);
  // Read after Back, so the count below covers the button press alone.
  const int clicks = Lumora::AudioManager::soundSource->OneShotCount();
  popup->backButton->onClick.Invoke();
  EXPECT_EQ(Lumora::AudioManager::soundSource->OneShotCount(), clicks + 1) << "the press clicks";
  Frames(2);
  EXPECT_EQ(OpenInternetPopup(), popup) << "offline it stays";
  // The first shake had run out, so the time left here belongs to a new one.
  EXPECT_GT(popup->shakeTime, 0);

  // Reachability is looked at on the press itself: the popup is gone without a frame being run.
  SetOnline(true);
  popup->backButton->onClick.Invoke();
  EXPECT_EQ(OpenInternetPopup(), nullptr);
  Engine::AudioSystem::Uninstall();
}

TEST_F(LoadingTest, MinLevelComesFromTheRemoteValueOrStays) {
  Popup_Internet::SetMinLevel(3);
  // No remote value is scripted yet, so the level set above stays.
  LoadingStartup::ReadRemoteMinLevel();
  EXPECT_EQ(Popup_Internet::MinLevel(), 3);
  analytics->remote["internet_popup_level"] = "7";
  LoadingStartup::ReadRemoteMinLevel();
  EXPECT_EQ(Popup_Internet::MinLevel(), 7);
}

TEST_F(LoadingTest, DebugModeTurnsTheConsoleOnAndOff) {
  Infrastructure::Config::SetDebugMode(true);  // on before the hook: the hook catches up
  LoadingStartup::InstallDebugConsole();
  EXPECT_TRUE(Lumora::Console::Enabled());
  // From here on a change reaches the console at once, with no frame and no further install.
  Infrastructure::Config::SetDebugMode(false);
  EXPECT_FALSE(Lumora::Console::Enabled());
  Infrastructure::Config::SetDebugMode(true);
  EXPECT_TRUE(Lumora::Console::Enabled());
}

TEST_F(LoadingTest, ProfileCommandsOfTheConsole) {
  // The gems command adds to the balance, so the starting amount is kept for the comparison.
  const int gems = Infrastructure::Profile::Gems();
  Lumora::Console::RunCommand("profile gems 50");
  Lumora::Console::RunCommand("profile keys 2");
  Lumora::Console::RunCommand("profile level 7");
  EXPECT_EQ(Infrastructure::Profile::Gems(), gems + 50);
  EXPECT_EQ(Infrastructure::Profile::Keys(), 2);
  EXPECT_EQ(Infrastructure::Profile::Level(), 7);
  Lumora::Console::RunCommand("profile display");
  EXPECT_TRUE(Logged("\"gems\""));
}

TEST(SceneTrackerTest, KeepsTheLastDistinctName) {
  // The name is static and shared by the whole process, so it is cleared first.
  Zel::ZelAnalytics::Reset();
  EXPECT_EQ(Zel::ZelAnalytics::LastScene(), "");
  for (const char* name : {"main", "main", "race"}) Zel::ZelAnalytics::SwitchScene(name);
  EXPECT_EQ(Zel::ZelAnalytics::LastScene(), "race");
}
