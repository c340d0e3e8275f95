/*
 * Runs the daily reward from its startup step to the button, the chest it opens and the reminder
 * it schedules, on a simulated phone with a pinned clock. DailyStartup::SetUp applies remote
 * values to the shared config and hooks up the reminder; the button reads timer 1 and shows either
 * the countdown or the ready label. A claim opens the chest and restarts the timer at once.
 * Config, timers, clock and notification handlers are static state, so the fixture resets them
 * before each test and clears or restores them afterwards.
 */
#include <memory>
#include <string>

#include "engine/bridge/Bridge.h"
#include "engine/render/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/DeviceClock.h"
#include "frame/GameManager.h"
#include "frame/MobileNotification.h"
#include "frame/OnlineTimer.h"
#include "frame/Popup_Confirm.h"
#include "frame/StartupHooks.h"
#include "game/data/Config.h"
#include "game/flow/chest/ChestComponents.h"
#include "game/flow/chest/Popup_Chest.h"
#include "game/flow/daily/DailyStartup.h"
#include "game/flow/daily/UiDailyReward.h"
#include "services/loader/Loader.h"
#include "sim/Phone.h"
#include "sim/android/AndroidDevice.h"
#include "tests/game/flow/result/ResultFixture.h"
#include "tests/services/ServicesFixture.h"

namespace DailyTest {

using namespace Engine;

using Lumora::DeviceClock;
using Lumora::GameManager;
using Lumora::MobileNotification;
using Lumora::Online::Timer;
using Zel::DailyStartup;
using Zel::UiDailyReward;

// The Unix time each test starts from; labels and fire times are worked out from the pinned clock,
// not from the machine's.
constexpr int64_t kNow = 1'700'000'000;

class DailyReward : public ResultTest::ResultFixture {
 protected:
  void SetUp() override {
    ResultFixture::SetUp();
    Zel::RegisterChestComponents();
    Zel::RegisterDailyComponents();
    Sim::Phone::Install({});
    Sim::AndroidDevice::Get().ResetRecords();
    DeviceClock::Pin(kNow);
    // The event is static: a handler left by an earlier test would send a reminder of its own.
    MobileNotification::OnScheduleNotification.Clear();
    Timer::data.clear();
    Timer::Init();
    // Cleared again after Init, so that a test starts without timers whatever Init has put there.
    Timer::data.clear();
    MobileNotification::Initialize();  // the channel the reminders go to
    Frames(1);
    // DailyReward() gives a reference to the shared record, so a copy is kept for TearDown before
    // the fields are overwritten.
    saved = Zel::Config::DailyReward();
    auto& settings = Zel::Config::DailyReward();
    settings = {};
    settings.notificationText = "Gift ready|Open your chest";
    settings.reward.packs = {{{100, 5, 5}, {0, 0, 0}}};
    Infrastructure::Analytics::Uninstall();
    // The test keeps its own pointer to the fake, so it can change the remote values after
    // Initialize.
    remote = std::make_shared<ServicesTest::FakeAnalytics>();
    Infrastructure::Analytics::Initialize(remote);
    // Not a first session; the tests that need a first start set 1 themselves.
    Infrastructure::Profile::SetSessions(3);
  }
  void TearDown() override {
    DailyStartup::Uninstall();
    Zel::Config::DailyReward() = saved;
    MobileNotification::OnScheduleNotification.Clear();
    Timer::data.clear();
    DeviceClock::Pin(std::nullopt);
    Engine::Bridge::Clear();
    ResultFixture::TearDown();
  }

  // The button as the main screen lays it out: a button with its label.
  UiDailyReward* MakeButton() {
    auto* o = SceneObject::Create("DailyReward");
    o->SetActive(false);  // its fields are set before it wakes, as a loaded template's are
    o->GetTransform().SetParent(&GameManager::Canvas->GetTransform(), false);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetSizeDelta({300, 200});
    o->AddComponent<UI::Image>();
    auto* button = o->AddComponent<UI::Button>();
    auto* l = SceneObject::Create("Label");
    l->GetTransform().SetParent(&o->GetTransform(), false);
    l->AddComponent<RectTransform>();
    auto* text = l->AddComponent<UI::Text>();
    l->AddComponent<Engine::Animation>();
    auto* pulse = l->AddComponent<Lumora::SimpleAnimation>();
    // The only clip, so the animator's CurrentId is 0 while the button pulses and -1 while it does
    // not.
    pulse->animations = {{"ready", "DailyReady", "Game/Animations/DailyReady", 0, 0, 1}};
    auto* daily = o->AddComponent<UiDailyReward>();
    daily->button = button;
    daily->label = text;
    daily->animator = pulse;
    o->SetActive(true);
    Frames(2);
    return daily;
  }
  static std::string Label(UiDailyReward* d) { return d->label->text; }
  // Moves the clock without running a frame. An existing button shows the new time only after its
  // next refresh, which is why tests run Seconds(1.1) before they read the label.
  static void Pass(int64_t seconds) { DeviceClock::Pin(DeviceClock::UnixSeconds() + seconds); }
  static Sim::AndroidDevice& Phone() { return Sim::AndroidDevice::Get(); }
  static Lumora::GameState* Top() { return GameManager::CurrentPopup(); }

  Zel::Model::DailyReward saved;
  std::shared_ptr<ServicesTest::FakeAnalytics> remote;
};

TEST_F(DailyReward, FirstStartIsReadyAfterTenSecondsAndAClaimRestartsTheTimer) {
  // Has to come before SetUp, which on a first session leaves 10 seconds on the timer instead of a
  // full interval.
  Infrastructure::Profile::SetSessions(1);
  DailyStartup::SetUp();
  auto* daily = MakeButton();
  EXPECT_EQ(Label(daily), "00:10");

  EXPECT_EQ(daily->animator->CurrentId, -1);
  Pass(10);
  Seconds(1.1);
  EXPECT_EQ(Label(daily), "DAILY REWARD");
  EXPECT_EQ(daily->animator->CurrentId, 0);  // the ready pulse
  EXPECT_NE(daily->animator->CurrentState, nullptr);

  const int gems = Infrastructure::Profile::Gems();
  Tap(daily);
  Engine::Ref<Zel::Popup_Chest> chest = dynamic_cast<Zel::Popup_Chest*>(Top());
  ASSERT_TRUE(chest);
  // The full interval is back as soon as the chest opens, before it has paid anything, so leaving
  // the chest unopened does not keep the reward ready.
  EXPECT_EQ(Timer::GetRemainSeconds(1, 86400), 86400);
  EXPECT_FALSE(daily->button->IsInteractable());

  // The chest pays under the daily reward's placement.
  chest->button->onClick.Invoke();
  EXPECT_EQ(Infrastructure::Profile::Gems(), gems + 5);
  Seconds(3);
  // The chest has closed itself by now; this closes the rewards popup it left on top.
  GameManager::ClosePopup(true);
  Seconds(1.5);
  EXPECT_EQ(Top(), nullptr);

  EXPECT_TRUE(daily->button->IsInteractable());
  // The pinned clock also moved with the frames run since the claim.
  Pass(3600);
  Seconds(1.1);
  // 24 h less one hour and the few seconds already run is 22:59 and some seconds, hence the prefix
  // "22:".
  EXPECT_EQ(Label(daily).substr(0, 3), "22:");
  EXPECT_EQ(daily->animator->CurrentId, -1);  // stopped while counting down
  EXPECT_FALSE(daily->animator->target->IsPlaying());
  const int left = Timer::GetRemainSeconds(1, 86400);
  // Allows up to 10 seconds for the frames run since the claim: the result lies from 82790 to
  // 82799.
  EXPECT_GE(left, 86400 - 3600 - 10);
  EXPECT_LT(left, 86400 - 3600);
}

TEST_F(DailyReward, ADoubleClickInTheFirstSecondOpensOneChest) {
  // Nothing left on the timer means the reward is ready from the start.
  Timer::Set(1, 0);
  auto* daily = MakeButton();
  std::vector<std::string> opened;
  auto id =
      GameManager::OnOpenState.Add([&](Lumora::GameState* s) { opened.push_back(s->Name()); });
  Tap(daily);
  ASSERT_EQ(opened.size(), 1u);
  // Uncover the button: the second tap reaches it and finds it asleep.
  Top()->GetSceneObject()->SetActive(false);
  Tap(daily);
  EXPECT_EQ(opened.size(), 1u);
  Seconds(1.1);
  Tap(daily);  // awake again, and the restarted timer is not ready
  GameManager::OnOpenState.Remove(id);
  // The second opening is the "not ready" message, not another chest.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(dynamic_cast<Lumora::Popup_Confirm*>(Top()), nullptr);
}

TEST_F(DailyReward, NotReadyYetChangesNothing) {
  // 300 seconds read as 05:00; the hours appear only from one hour up, as in 01:00:00.
  Timer::Set(1, 300);
  auto* daily = MakeButton();
  EXPECT_EQ(Label(daily), "05:00");
  daily->button->onClick.Invoke();
  Frames(2);
  auto* confirm = dynamic_cast<Lumora::Popup_Confirm*>(Top());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->descLabel->text, "not ready yet!");
  EXPECT_TRUE(confirm->okButton->GetSceneObject()->ActiveSelf());
  EXPECT_FALSE(confirm->cancelButton->GetSceneObject()->ActiveSelf());
  // Pressing too early must not restart the countdown.
  EXPECT_EQ(Timer::GetRemainSeconds(1, 86400), 300);
  EXPECT_TRUE(daily->button->IsInteractable());
  // The back key closes it, as the campaign autopilot expects.
  finger->Back();
  Seconds(1.5);
  EXPECT_EQ(Top(), nullptr);
}

TEST_F(DailyReward, TheTimerSurvivesARestart) {
  Timer::Set(1, 7200);
  Timer::Save();
  // Emptying the data after Save stands for the end of the process: what Load brings back can only
  // come from storage. 7200 s less the hour that passes leaves 01:00:00.
  Timer::data.clear();
  Timer::Load();
  Pass(3600);
  auto* daily = MakeButton();
  EXPECT_EQ(Label(daily), "01:00:00");
  // A player who never had the timer starts with a full interval.
  Timer::data.clear();
  Seconds(1.1);
  EXPECT_EQ(Label(daily), "24:00:00");
}

TEST_F(DailyReward, RemoteValuesAreApplied) {
  // A reference to the live record, so each SetUp below shows in it without fetching it again.
  auto& settings = Zel::Config::DailyReward();
  // A whole record wins when it says so.
  remote->remote = {{"dailyreward", R"({"dailyreward": 1, "interval": 3600, "timerId": 4})"},
                    {"dailyreward_interval", "99"}};
  DailyStartup::SetUp();
  // The record's 3600 wins over the single value 99.
  EXPECT_EQ(settings.interval, 3600);
  EXPECT_EQ(settings.timerId, 4);
  EXPECT_TRUE(settings.notificationText.empty());  // a new record: its own defaults

  // A record with dailyreward 0 is ignored, and so are the single values then.
  settings = {};
  remote->remote = {{"dailyreward", R"({"interval": 3600})"}, {"dailyreward_interval", "99"}};
  DailyStartup::SetUp();
  // The record lacks the dailyreward field, which counts as 0. Neither its 3600 nor the single 99
  // is taken, and the default of one day stays.
  EXPECT_EQ(settings.interval, 86400);

  // Without a record, the single values.
  remote->remote = {{"dailyreward_interval", "7200"}, {"dailyreward_notif", "A|B c d"}};
  DailyStartup::SetUp();
  EXPECT_EQ(settings.interval, 7200);
  EXPECT_EQ(settings.notificationText, "A|B c d");

  // A record that does not parse fails the step and keeps the current one.
  remote->remote = {{"dailyreward", "{not json at all"}};
  EXPECT_ANY_THROW(DailyStartup::SetUp());
  // Still the 7200 of the step before: the throw comes before anything is written to the config.
  EXPECT_EQ(settings.interval, 7200);
}

TEST_F(DailyReward, TheHookRunsTheSetUpWhenTheLoaderIsDoneAndItsErrorsAreLogged) {
  Infrastructure::Loader::Reset();
  // Order matters here: old hooks are dropped, the daily one is registered, and only then is the
  // phase run that lets it wait for the loader.
  Lumora::StartupHooks::Reset();
  Zel::RegisterDailyStartupHooks();
  Lumora::StartupHooks::Run(Lumora::StartupHooks::Phase::AfterSceneLoad);
  remote->remote = {{"dailyreward", "{broken"}};
  Infrastructure::Profile::SetSessions(1);
  Infrastructure::Loader::OnRuntimeInitialize();
  Seconds(12);
  // The broken record does not stop the loader: the exception from the set-up ends as one logged
  // error, and the config keeps its interval.
  ASSERT_EQ(Infrastructure::Loader::CurrentState(), Infrastructure::Loader::State::Completed);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("dailyreward"), std::string::npos);
  errors.clear();
  EXPECT_EQ(Zel::Config::DailyReward().interval, 86400);
  Infrastructure::Loader::Reset();
}

TEST_F(DailyReward, TheReminderIsScheduledForTheReadyTime) {
  // The delay is the time left on the timer but at least 300 seconds, so 5 and -50 both give 300.
  // The text "A|B" or an interval of 10 gives no reminder at all.
  struct Case {
    const char* what;
    int interval;
    const char* text;
    int left;          // seconds left on the timer when scheduling
    int64_t expected;  // delay of the notification, -1: none
  };
  for (Case c : {Case{"two hours", 86400, "Gift ready|Open it", 7200, 7200},
                 Case{"nearly ready", 86400, "Gift ready|Open it", 5, 300},
                 Case{"already ready", 86400, "Gift ready|Open it", -50, 300},
                 Case{"no text", 86400, "A|B", 7200, -1},
                 Case{"short interval", 10, "Gift ready|Open it", 7200, -1}}) {
    SCOPED_TRACE(c.what);
    // Takes off the handler of the previous case, which would otherwise still answer the event and
    // break the count.
    DailyStartup::Uninstall();
    // The phone keeps the notifications of earlier cases, so only the growth is compared.
    const size_t before = Phone().notifications.size();
    auto& settings = Zel::Config::DailyReward();
    settings.interval = c.interval;
    settings.notificationText = c.text;
    remote->remote.clear();
    DailyStartup::SetUp();
    // Set after SetUp, so that the case's own time is the one the handler finds when the event
    // fires.
    Timer::Set(1, static_cast<float>(c.left));
    MobileNotification::OnScheduleNotification.Invoke();
    if (c.expected < 0) {
      EXPECT_EQ(Phone().notifications.size(), before);
      continue;
    }
    ASSERT_EQ(Phone().notifications.size(), before + 1);
    const auto& sent = Phone().notifications.back();
    // The text is split at the bar, and the part before it becomes the title.
    EXPECT_EQ(sent.title, "Gift ready");
    EXPECT_EQ(sent.largeIcon, "app_icon");
    // The phone counts in milliseconds, the clock in seconds.
    EXPECT_EQ(sent.fireTimeMillis, (DeviceClock::UnixSeconds() + c.expected) * 1000);
  }
}

}  // namespace DailyTest
