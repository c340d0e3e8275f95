/*
 * Checks the on-screen panel that presents test ads, the banner strip and notification toasts. The
 * fixture installs the panel and then a phone with instant loads and a 2 s rewarded ad. Cases act
 * through the Java bridge or the panel's own Close, run frames, and compare what the panel shows
 * with the messages in the inbox.
 */
#include "engine/bridge/JavaClass.h"
#include "sim/android/AndroidDevice.h"
#include "sim/morvel/MorvelSdk.h"
#include "sim/window/TestAdPanel.h"
#include "tests/sim/SimFixture.h"

using Engine::JavaClass;
using Engine::JavaObject;

namespace {

class TestAdPanelTest : public SimFixture {
 protected:
  Sim::TestAdPanel* panel = nullptr;
  JavaObject ad;
  void SetUp() override {
    SimFixture::SetUp();
    panel = Sim::TestAdPanel::Install();
    Sim::SimSettings s;
    s.rewarded.loadSeconds = 0;
    s.rewarded.showSeconds = 2;
    s.banner.loadSeconds = 0;
    Install(s);
    JavaClass sdk("co.ovaworks.morvel.OvaMorvel");
    sdk.CallStatic("initialize");
    ad = sdk.GetStatic<JavaObject>("ad");
  }
  void TearDown() override {
    // The SDK and the device are reached through Get() and keep their hooks between cases. The
    // clock hook may refer to a local of the test body, which is gone by now, so the hooks are
    // cleared before the base class takes the engine down.
    Sim::MorvelSdk::Get().SetAdPresenter(nullptr);
    Sim::AndroidDevice::Get().toastPresenter = nullptr;
    Sim::AndroidDevice::Get().clockMillis = nullptr;
    SimFixture::TearDown();
  }
  void ShowRewarded() {
    ad.Call("loadRewardedAd");
    RunSeconds(0.05);
    // Drops the loaded message, so a case sees only what showing the ad sends.
    inbox->got.clear();
    ad.Call("showRewardedAd");
  }
};

TEST_F(TestAdPanelTest, TheCountdownEndsTheAdAsWatched) {
  ShowRewarded();
  ASSERT_TRUE(panel->FullScreenShowing());
  EXPECT_EQ(panel->TitleText(), "TEST AD\nRewarded");
  EXPECT_EQ(panel->CountdownText(), "2");
  RunSeconds(1.5);
  // The countdown rounds up: with 0.5 s of the 2 s left it still reads 1.
  EXPECT_EQ(panel->CountdownText(), "1");
  // Brings the total to 2.1 s, just past the end of the ad.
  RunSeconds(0.6);
  EXPECT_FALSE(panel->FullScreenShowing());
  EXPECT_EQ(inbox->Methods(),
            (std::vector<std::string>{"OnAdShowed:Rewarded", "OnAdRewarded:Rewarded",
                                      "OnAdClosed:Rewarded"}));
}

TEST_F(TestAdPanelTest, TheCloseButtonEndsItEarlyWithoutReward) {
  ShowRewarded();
  RunSeconds(0.5);
  // Closed after 0.5 s of 2, so the reward message must be missing.
  panel->Close();
  RunSeconds(0.05);
  EXPECT_FALSE(panel->FullScreenShowing());
  EXPECT_EQ(inbox->Methods(),
            (std::vector<std::string>{"OnAdShowed:Rewarded", "OnAdClosed:Rewarded"}));
}

TEST_F(TestAdPanelTest, BannerStripAndNotificationToast) {
  ad.Call("loadBannerAd");
  RunSeconds(0.05);
  ad.Call("showBannerAd");
  EXPECT_TRUE(panel->BannerShowing());
  ad.Call("hideBannerAd");
  EXPECT_FALSE(panel->BannerShowing());

  JavaClass notes(Sim::AndroidDevice::kNotificationsClass);
  notes.CallStatic("registerChannel", "c", "Zel", "Generic notifications", 4);
  // The last argument is the time at which the notification is due. Zero has long passed, so the
  // toast shows within the call.
  notes.CallStatic("post", "c", "Come back", "Gems wait", "app_icon", int64_t{0});
  EXPECT_TRUE(panel->ToastShowing());
  RunSeconds(3.1);
  EXPECT_FALSE(panel->ToastShowing());
}

// A reminder posted for later (the daily gift, just after it was claimed) shows nothing until
// its time comes; then its toast shows once. A cancelled one never shows.
TEST_F(TestAdPanelTest, ANotificationForLaterToastsOnlyWhenItFires) {
  int64_t now = 1'800'000'000'000;
  // The device reads its time from this variable, so the case can jump a day without running a day
  // of frames.
  Sim::AndroidDevice::Get().clockMillis = [&] { return now; };
  JavaClass notes(Sim::AndroidDevice::kNotificationsClass);
  notes.CallStatic("registerChannel", "c", "Zel", "Generic notifications", 4);
  notes.CallStatic("post", "c", "Your daily gift is ready", "Open it", "app_icon",
                   now + 86'400'000);
  RunSeconds(0.5);
  EXPECT_FALSE(panel->ToastShowing());
  // 86,400,000 ms is 24 hours, exactly the time the notification was posted for.
  now += 86'400'000;
  RunSeconds(0.05);
  EXPECT_TRUE(panel->ToastShowing());
  RunSeconds(3.1);
  EXPECT_FALSE(panel->ToastShowing());
  RunSeconds(0.5);
  EXPECT_FALSE(panel->ToastShowing()) << "once";

  notes.CallStatic("post", "c", "Later", "Gems wait", "app_icon", now + 1000);
  notes.CallStatic("cancelAll");
  // Moves the clock 4 s past the due time, so only the cancellation can keep the toast away.
  now += 5000;
  RunSeconds(0.5);
  EXPECT_FALSE(panel->ToastShowing());
}

}  // namespace
