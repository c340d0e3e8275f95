/*
 * Brings the platform layer up through its registered startup hooks instead of calling Initialize
 * directly, and checks the services that end up installed. Boot installs a phone, registers the
 * hooks and runs the two scene-load phases in order; from there the tests work through the
 * Infrastructure services or the recorded call file. Hooks and services are process-wide state,
 * which is why they are cleared around each test.
 */
#include <fstream>
#include <map>

#include "engine/core/RunOptions.h"
#include "frame/StartupHooks.h"
#include "platform/Platform.h"
#include "platform/ads/AdProvider.h"
#include "services/ad/Ad.h"
#include "services/analytics/Analytics.h"
#include "services/profile/Profile.h"
#include "tests/platform/PlatformFixture.h"

using Lumora::StartupHooks;

namespace {

class PlatformStartupTest : public PlatformFixture {
 protected:
  // The base goes first so the engine context exists; then anything another test in the same
  // process left installed is removed, so a check for an installed service cannot pass by
  // accident.
  void SetUp() override {
    PlatformFixture::SetUp();
    StartupHooks::Reset();
    Infrastructure::Analytics::Uninstall();
    Infrastructure::Ad::Uninstall();
    Infrastructure::Profile::Uninstall();
  }
  // Mirrors SetUp: the services are uninstalled while the engine context is still alive, and the
  // base tears that down last.
  void TearDown() override {
    Infrastructure::Analytics::Uninstall();
    Infrastructure::Ad::Uninstall();
    Infrastructure::Profile::Uninstall();
    StartupHooks::Reset();
    PlatformFixture::TearDown();
  }
  // The phone must be installed before the hooks run, because they initialize the bridge and would
  // otherwise find no SDK. StartPhone is not used here, so the fixture's call list stays empty.
  void Boot(const Sim::SimSettings& s) {
    Sim::Phone::Install(s);
    Platform::RegisterStartupHooks();
    StartupHooks::Run(StartupHooks::Phase::BeforeSceneLoad);
    StartupHooks::Run(StartupHooks::Phase::AfterSceneLoad);
  }
};

TEST_F(PlatformStartupTest, HooksInstallTheBridgeAndItsThreeAdapters) {
  Boot(Instant());
  EXPECT_TRUE(Morvel::OvaMorvel::objectAdProvider);
  ASSERT_NE(Infrastructure::Analytics::Instance(), nullptr);
  EXPECT_EQ(Infrastructure::Analytics::Instance()->ToString(), "Morvel.Analytics");
  ASSERT_NE(Infrastructure::Ad::Provider(), nullptr);
  ASSERT_NE(Infrastructure::Profile::Serializer(), nullptr);
  auto* o = Engine::SceneObject::Find("AdProvider");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->Hidden());
  ASSERT_NE(o->GetComponent<Morvel::AdProvider>(), nullptr);

  // The installed provider shows through the component once its slot has loaded.
  RunSeconds(0.1);
  int failed = 0;
  std::vector<bool> closes;
  Infrastructure::Ad::Provider()->ShowInterstitial([&](bool r) { closes.push_back(r); },
                                                   [&] { ++failed; });
  // Four seconds, or 240 frames, leave room for the ad to open and close. The close callback must
  // come exactly once, with false, and the failure callback not at all.
  RunSeconds(4);
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(failed, 0);
}

TEST_F(PlatformStartupTest, RemoteConfigFailingFourTimesIsReceivedAtTheFifthFetch) {
  auto s = Instant();
  // Four refused fetches and one answered make five. The SDK's own counter must agree, which also
  // shows that no further fetch follows the successful one.
  s.remoteConfig.failFirst = 4;
  s.remoteConfig.values = {{"ad_banner_minlevel", "2"}};
  Boot(s);
  Infrastructure::Analytics::WaitAndFetchRemoteConfig(0);
  RunSeconds(4);
  EXPECT_EQ(Infrastructure::Analytics::RemoteConfigTries(), 5);
  EXPECT_TRUE(Infrastructure::Analytics::RemoteConfigReceived());
  EXPECT_EQ(Sim::MorvelSdk::Get().RemoteConfig().Fetches(), 5);
  // The value is stored as the text "2" and read as a number; the default 0 would mean it never
  // arrived.
  EXPECT_EQ(Infrastructure::Analytics::RemoteConfig::Get("ad_banner_minlevel", 0), 2);
}

TEST_F(PlatformStartupTest, ATenSecondRunRecordsInitializeAndOneLoadPerAdType) {
  // A reference to the process-wide options, so the edits below affect everyone; the copy is put
  // back as soon as the run is over, before the checks.
  auto& run = Engine::RunOptions::Current();
  Engine::RunOptions saved = run;
  run.dataDir = dir.string();
  run.simFile.clear();
  Sim::Phone::InstallFromRunOptions();  // the default phone: ads fill after 1 s
  Platform::RegisterStartupHooks();
  StartupHooks::Run(StartupHooks::Phase::BeforeSceneLoad);
  StartupHooks::Run(StartupHooks::Phase::AfterSceneLoad);
  // Far longer than the one second an ad takes to fill, so a slot that asked again after loading
  // would show up as a second load.
  RunSeconds(10);
  run = saved;

  // The file has one JSON object per line and holds both directions: calls such as loadBannerAd
  // and messages such as OnAdLoaded.
  std::ifstream in(dir / "sim" / "calls.jsonl");
  std::map<std::string, int> counts;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    counts[j["member"].get<std::string>()]++;
  }
  // Indexing the map yields 0 for a name that never occurred, so a missing call fails the
  // comparison instead of throwing.
  EXPECT_EQ(counts["initialize"], 1);
  EXPECT_EQ(counts["loadInterstitialAd"], 1);
  EXPECT_EQ(counts["loadRewardedAd"], 1);
  EXPECT_EQ(counts["loadBannerAd"], 1);
  EXPECT_EQ(counts["OnAdLoaded"], 3);
}

}  // namespace
