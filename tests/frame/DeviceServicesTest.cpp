/*
 * Checks clock text, vibration, local notifications, store links and the bad word search. The
 * device tests call static services, then read what a simulated Android phone recorded:
 * vibrations, channels, notifications and started intents. Those services keep their state between
 * tests, so the fixture installs a new phone, pins the clock and empties the notification event
 * before each test, and undoes this afterwards. Engine events such as a pause are raised by hand
 * through the engine loop.
 */
#include "engine/bridge/Bridge.h"
#include "engine/device/Application.h"
#include "frame/BadWordsFinder.h"
#include "frame/DeviceClock.h"
#include "frame/MobileNotification.h"
#include "frame/Utils.h"
#include "frame/Vibration.h"
#include "sim/Phone.h"
#include "sim/android/AndroidDevice.h"
#include "tests/frame/FrameTestSupport.h"

using namespace Lumora;
using Sim::AndroidDevice;

namespace {
class DeviceServicesTest : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    Install({});
    // A fixed time lets a test compute the exact moment at which a notification fires.
    DeviceClock::Pin(1'700'000'000);
    MobileNotification::localPushScheduled = false;
    MobileNotification::OnScheduleNotification.Clear();
  }
  void TearDown() override {
    Engine::Bridge::Clear();
    Vibration::Reset();
    DeviceClock::Pin(std::nullopt);
    MobileNotification::OnScheduleNotification.Clear();
    FrameTest::Fixture::TearDown();
  }
  // Swaps the phone in the middle of a test. The records are emptied too, so counts start again
  // from zero, and Vibration is reset so that it answers for the new phone.
  void Install(Sim::DeviceSettings device) {
    Sim::SimSettings settings;
    settings.device = device;
    Sim::Phone::Install(settings);
    AndroidDevice::Get().ResetRecords();
    Vibration::Reset();
  }
  static AndroidDevice& Phone() { return AndroidDevice::Get(); }
};
}  // namespace

TEST(UtilsTest, ClockText) {
  struct Case {
    float time;
    int decimals;
    const char* text;
  };
  // Hours show from 3600 seconds on and may grow past two digits: 360000 / 3600 gives "100:00:00".
  // 3725 is 1 hour, 2 minutes and 5 seconds. A whole number of seconds shows no fraction, even
  // with 7 decimals asked for. The fractions used are exact in a float, so rounding can't change
  // the text.
  for (Case c : {Case{59.25f, 2, "00:59.25"}, Case{3600, 0, "01:00:00"}, Case{75.5f, 1, "01:15.5"},
                 Case{3725, 0, "01:02:05"}, Case{5.125f, 3, "00:05.125"}, Case{0, 7, "00:00"},
                 Case{360000, 0, "100:00:00"}})
    EXPECT_EQ(Utils::TimeToString(c.time, c.decimals), c.text) << c.time;
}

TEST_F(DeviceServicesTest, VibrationUsesTheEffectOnlyWithAmplitudeControl) {
  EXPECT_TRUE(Vibration::HasVibrator());
  EXPECT_TRUE(Vibration::HasAmplfire());
  // The strength of 300 is above the range and arrives as 255.
  Vibration::Vibrate(50, 300);
  Vibration::Vibrate(40);
  ASSERT_EQ(Phone().vibrations.size(), 2u);
  EXPECT_EQ(Phone().vibrations[0].amplitude, 255);
  EXPECT_EQ(Phone().vibrations[0].milliseconds, 50);
  EXPECT_EQ(Phone().vibrations[1].amplitude, -1);  // the plain call, default strength
  // The third argument stops the running vibration before the new one starts, hence one cancel and
  // a third record.
  Vibration::Vibrate(30, 0, true);
  EXPECT_EQ(Phone().cancels, 1);

  Vibration::SetEnabled(false);
  Vibration::Vibrate(20);
  Vibration::Cancel();
  // Still three: the call made while vibration was off left no record.
  EXPECT_EQ(Phone().vibrations.size(), 3u);
  // The default passed here is 1, so a 0 proves that the setting was stored.
  EXPECT_EQ(Engine::KeyValueStore::Main().GetInt("Vibration.Enabled", 1), 0);
  Vibration::SetEnabled(true);

  Install({25, true, true});  // below API 26: no effect class
  EXPECT_FALSE(Vibration::HasAmplfire());
  Vibration::Vibrate(50, 100);
  EXPECT_EQ(Phone().vibrations.back().amplitude, -1);

  Install({33, false, true});  // no vibrator at all
  EXPECT_FALSE(Vibration::HasVibrator());
  Vibration::Vibrate(50);
  EXPECT_TRUE(Phone().vibrations.empty());

  Engine::Bridge::Clear();  // no phone behind the bridge
  Vibration::Reset();
  Vibration::Vibrate(50);
  EXPECT_FALSE(Vibration::HasVibrator());
}

TEST_F(DeviceServicesTest, NotificationsNeedTitleMessageAndTenSeconds) {
  MobileNotification::Initialize();
  Engine::EngineLoop::Get().RunFrames(1);
  ASSERT_EQ(Phone().channels.size(), 1u);
  EXPECT_EQ(Phone().channels[0].id, Engine::Application::Identifier());
  EXPECT_EQ(Phone().channels[0].description, "Generic notifications");
  EXPECT_EQ(Phone().channels[0].importance, 4);
  EXPECT_GE(Phone().cancelAlls, 1);

  // The text splits at the bar: the first part is the title, the second the message, and what
  // follows is dropped.
  MobileNotification::SendNotification(30, std::string("Come back|Gems wait|extra"));
  ASSERT_EQ(Phone().notifications.size(), 1u);
  EXPECT_EQ(Phone().notifications[0].title, "Come back");
  EXPECT_EQ(Phone().notifications[0].text, "Gems wait");
  EXPECT_EQ(Phone().notifications[0].largeIcon, "app_icon");
  // The phone takes milliseconds: 1,700,000,030 seconds become 1,700,000,030,000. The LL suffix
  // keeps the product in 64 bits.
  EXPECT_EQ(Phone().notifications[0].fireTimeMillis, (1'700'000'000LL + 30) * 1000);
  for (const char* bad : {"no separator", "|message", "title|", ""})
    MobileNotification::SendNotification(30, std::string(bad));
  // Delays of 9 and 5 seconds are both refused. One log line satisfies the text check, so the
  // unchanged count is what covers both calls.
  MobileNotification::SendNotification(9, "Title", "Message", "app_icon");
  MobileNotification::TestNotif(5);
  EXPECT_TRUE(Logged("Delay must be greater that 10 !"));
  EXPECT_EQ(Phone().notifications.size(), 1u);
  MobileNotification::TestNotif(20);  // the console's test: a title and a message
  ASSERT_EQ(Phone().notifications.size(), 2u);
  EXPECT_EQ(Phone().notifications[1].title, "Test");
}

TEST_F(DeviceServicesTest, PausePlansRemindersOnceAndResumeWithdrawsThem) {
  int scheduled = 0;
  // The listener refers to a local of this test; TearDown empties the event before the engine goes
  // away.
  MobileNotification::OnScheduleNotification.Add([&] {
    ++scheduled;
    MobileNotification::SendNotification(60, "Title", "Message", "app_icon");
  });
  MobileNotification::Initialize();
  Engine::EngineLoop::Get().RunFrames(1);
  Engine::EngineLoop::Get().Pause(true);
  // A second pause without a resume between them must not plan the reminders again.
  Engine::EngineLoop::Get().Pause(true);
  EXPECT_EQ(scheduled, 1);
  EXPECT_EQ(Phone().notifications.size(), 1u);
  Engine::EngineLoop::Get().Pause(false);
  EXPECT_TRUE(Phone().notifications.empty());
  EXPECT_FALSE(MobileNotification::localPushScheduled);
  // Quitting plans them too, since the resume cleared the flag: the count goes from 1 to 2.
  Engine::EngineLoop::Get().Quit();
  EXPECT_EQ(scheduled, 2);
}

TEST_F(DeviceServicesTest, StoreLinks) {
  std::vector<std::string> opened;
  Engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  SocialAndSharing::OpenPage();
  // Removed before the first ASSERT, which could leave the test while the opener still refers to
  // the local list.
  Engine::Application::SetUrlOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            "https://play.google.com/store/apps/details?id=" + Engine::Application::Identifier());
  SocialAndSharing::RateUs();
  ASSERT_EQ(Phone().started.size(), 1u);
  EXPECT_EQ(Phone().started[0].action, "android.intent.action.VIEW");
  EXPECT_EQ(Phone().started[0].data, "market://details?id=" + Engine::Application::Identifier());
  EXPECT_EQ(Phone().started[0].package, "com.android.vending");
}

TEST(BadWordsFinderTest, FindsSplitAndRepeatedLetters) {
  // The spaces around an entry are dropped and the empty entry must not match everything, or
  // "good" would fail below. The open parenthesis would be an error in a regular expression, yet
  // "bad" must still be found.
  BadWordsFinder::Initialize({" bad ", "", "(oops"});
  // Letters repeat in place; separators sit between different letters ("B.a.a.d" has an "a"
  // after a separator where the pattern wants the "d", so it is no match).
  for (const char* t : {"bad", "B.aa.d", "Baaad", "b_a-d", "b|a3d", "so BAD!"})
    EXPECT_TRUE(BadWordsFinder::HasBadWord(t)) << t;
  // A letter directly before or after the word prevents a match.
  for (const char* t : {"badge", "abad", "good", "B.a.a.d"})
    EXPECT_FALSE(BadWordsFinder::HasBadWord(t)) << t;
  // The whole stretch is replaced, separators included: "b.a.d" becomes "***".
  EXPECT_EQ(BadWordsFinder::Censore("you b.a.d boy", "***"), "you *** boy");
  // A new list replaces the old one, so an empty list finds nothing.
  BadWordsFinder::Initialize({});
  EXPECT_FALSE(BadWordsFinder::HasBadWord("bad"));
}
