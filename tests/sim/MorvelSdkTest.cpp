/*
 * Exercises the simulated ad, cloud, remote configuration and analytics services over the Java
 * bridge. Requests to the first three are answered later by messages to the fixture's inbox, so a
 * case makes a call, runs frames for the configured delay and compares what arrived. Delays and
 * outcomes come from the SimSettings given to Install, and Settings() changes them while the phone
 * runs. Analytics calls are checked through the log file they leave, and the last cases only read
 * settings files.
 */
#include <chrono>

#include <thread>

#include "engine/bridge/JavaClass.h"
#include "sim/morvel/MorvelSdk.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/LocalHttpServer.h"

using Engine::JavaClass;
using Engine::JavaObject;

namespace {

class MorvelSdkTest : public SimFixture {
 protected:
  // Initializes before reading the field, because the service fields are null until then. Install
  // has to have run first.
  JavaObject Service(const char* field) {
    JavaClass sdk("co.ovaworks.morvel.OvaMorvel");
    sdk.CallStatic("initialize");
    return sdk.GetStatic<JavaObject>(field);
  }
};

TEST_F(MorvelSdkTest, ServiceObjectsAppearOnlyAfterInitialize) {
  Install();
  JavaClass sdk("co.ovaworks.morvel.OvaMorvel");
  // A Java null comes back as an empty object, which tests as false.
  EXPECT_FALSE(sdk.GetStatic<JavaObject>("ad"));
  sdk.CallStatic("initialize");
  for (const char* f : {"ad", "analytics", "remoteConfig", "playServices"})
    EXPECT_TRUE(sdk.GetStatic<JavaObject>(f)) << f;
}

TEST_F(MorvelSdkTest, AdsFillAfterTheirLatencyAndEndAsConfigured) {
  // The outcome goes into the settings; afterShow is the full list of messages expected once the
  // loaded ad is shown.
  struct Case {
    const char* name;
    std::string outcome;
    std::vector<std::string> afterShow;
  };
  const std::vector<Case> cases = {
      {"watched rewarded",
       "watched",
       {"OnAdShowed:Rewarded", "OnAdRewarded:Rewarded", "OnAdClosed:Rewarded"}},
      {"closed early", "closed", {"OnAdShowed:Rewarded", "OnAdClosed:Rewarded"}},
      {"failed to show", "failed", {"OnAdFailedToShow:Rewarded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim::SimSettings s;
    s.rewarded.outcome = c.outcome;
    Install(s);
    // The phone is new in this round but the inbox belongs to the fixture, so messages of the
    // round before have to be dropped.
    inbox->got.clear();
    JavaObject ad = Service("ad");
    ad.Call("loadRewardedAd");
    RunSeconds(0.9);
    EXPECT_TRUE(inbox->got.empty());  // a default load fills after 1 s
    // Together with the 0.9 s above this makes 1.1 s, so the two checks lie on either side of the
    // 1 s load time.
    RunSeconds(0.2);
    ASSERT_EQ(inbox->Methods(), std::vector<std::string>{"OnAdLoaded:Rewarded"});
    inbox->got.clear();
    ad.Call("showRewardedAd");
    // Long enough for the ad to run to its end, so the closing message is in the list too.
    RunSeconds(6);
    EXPECT_EQ(inbox->Methods(), c.afterShow);
    inbox->got.clear();
    ad.Call("showRewardedAd");  // a shown ad is used up
    RunSeconds(0.1);
    EXPECT_EQ(inbox->Methods(), std::vector<std::string>{"OnAdFailedToShow:Rewarded"});
  }
}

TEST_F(MorvelSdkTest, NoFillOrNoNetworkFailsTheLoad) {
  Sim::SimSettings s;
  s.interstitial.fillRate = 0;
  s.banner.loadSeconds = 0;
  Install(s);
  JavaObject ad = Service("ad");
  ad.Call("loadInterstitialAd");
  // Switched off only after the interstitial was requested, so the banner is the load that starts
  // without a network.
  Sim::MorvelSdk::Get().Settings().network = false;
  ad.Call("loadBannerAd");
  RunSeconds(1.1);
  // The banner was requested second but fails first: its load time is 0, while the interstitial's
  // answer waits for its latency.
  EXPECT_EQ(inbox->Methods(),
            (std::vector<std::string>{"OnAdFailedToLoad:Banner", "OnAdFailedToLoad:Interstitial"}));
}

TEST_F(MorvelSdkTest, BannerShowsUntilHidden) {
  Sim::SimSettings s;
  s.banner.loadSeconds = 0;
  Install(s);
  JavaObject ad = Service("ad");
  ad.Call("loadBannerAd");
  // Even a load time of 0 is answered through the frame loop, so a few frames have to pass before
  // the banner can be shown.
  RunSeconds(0.05);
  ad.Call("showBannerAd");
  RunSeconds(0.05);
  EXPECT_TRUE(Sim::MorvelSdk::Get().Ads().bannerVisible);
  ad.Call("hideBannerAd");
  // Checked without running a frame: hiding takes effect within the call. It also sends no
  // message, as the list below shows.
  EXPECT_FALSE(Sim::MorvelSdk::Get().Ads().bannerVisible);
  ad.Call("showBannerAd");  // hiding unloads it
  RunSeconds(0.05);
  EXPECT_EQ(inbox->Methods(), (std::vector<std::string>{"OnAdLoaded:Banner", "OnAdShowed:Banner",
                                                        "OnAdFailedToShow:Banner"}));
}

TEST_F(MorvelSdkTest, RemoteConfigFailsFirstThenServesItsValues) {
  Sim::SimSettings s;
  // Two failures and then a success, which is why the loop below fetches three times.
  s.remoteConfig.failFirst = 2;
  s.remoteConfig.fetchSeconds = 0.1;
  s.remoteConfig.values = {{"adplaces", {{"adplaces", 1}}}, {"ad_banner_minlevel", "3"}};
  Install(s);
  JavaObject rc = Service("remoteConfig");
  // Before a successful fetch the caller's own default comes back.
  EXPECT_EQ(rc.Call<std::string>("getRemoteConfigValue", "ad_banner_minlevel", "0"), "0");
  for (int i = 0; i < 3; ++i) {
    rc.Call("fetchRemoteConfig");
    RunSeconds(0.2);
  }
  ASSERT_EQ(inbox->got.size(), 3u);
  EXPECT_EQ(inbox->got[0].method, "OnRemoteConfigFetchFailed");
  EXPECT_EQ(inbox->got[0].payload, "");
  EXPECT_EQ(inbox->got[1].method, "OnRemoteConfigFetchFailed");
  EXPECT_EQ(inbox->got[2].method, "OnRemoteConfigFetched");
  EXPECT_EQ(nlohmann::json::parse(inbox->got[2].payload)["ad_banner_minlevel"], "3");
  EXPECT_EQ(rc.Call<std::string>("getRemoteConfigValue", "ad_banner_minlevel", "0"), "3");
  // A value that is an object is returned as compact JSON text, while a plain string such as "3"
  // comes back without quotes.
  EXPECT_EQ(rc.Call<std::string>("getRemoteConfigValue", "adplaces", ""), R"({"adplaces":1})");
  EXPECT_EQ(rc.Call<std::string>("getRemoteConfigValue", "missing", "d"), "d");
}

TEST_F(MorvelSdkTest, RemoteConfigFromTheGameServerIsBoundedAndNeverHoldsTheQuit) {
  TestSupport::LocalHttpServer server;
  // The value is itself a string holding JSON, so the escaped quotes are undone once and the
  // getter returns {"dailyreward":1}.
  server.SetText("remote", R"({"dailyreward":"{\"dailyreward\":1}"})");
  Sim::SimSettings s;
  s.remoteConfig.url = server.Url("/text/remote");
  s.remoteConfig.timeoutSeconds = 0.5;
  s.remoteConfig.maxBytes = size_t{1} << 20;
  Install(s);
  JavaObject rc = Service("remoteConfig");
  auto& sdk = Sim::MorvelSdk::Get();
  // Fetches from the given address and returns the seconds it took. The answer comes over a real
  // connection, so the time is taken from the steady clock and not from the engine's. The 5 s
  // limit keeps a fetch that never ends from hanging the test, and the extra frames let the
  // message reach the inbox.
  auto fetch = [&](const std::string& url) {
    sdk.Settings().remoteConfig.url = url;
    rc.Call("fetchRemoteConfig");
    const auto start = std::chrono::steady_clock::now();
    while (sdk.RemoteConfig().FetchInFlight() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      Engine::EngineLoop::Get().RunFrame();
    RunSeconds(0.05);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  fetch(server.Url("/text/remote"));
  ASSERT_EQ(inbox->got.size(), 1u);
  EXPECT_EQ(inbox->got[0].method, "OnRemoteConfigFetched");
  EXPECT_EQ(rc.Call<std::string>("getRemoteConfigValue", "dailyreward", ""),
            R"({"dailyreward":1})");

  // Silence, dripping, an endless or a huge answer, or no server: a failure within the bound,
  // and the values of the last good fetch stay.
  for (std::string url :
       {server.Url("/silent"), server.Url("/drip"), server.Url("/endless"), server.Url("/huge"),
        "http://127.0.0.1:" + std::to_string(TestSupport::LocalHttpServer::ClosedPort()) + "/"}) {
    const size_t before = inbox->got.size();
    // The timeout is 0.5 s; the remaining second is slack for a slow machine.
    EXPECT_LT(fetch(url), 1.5) << url;
    // Exactly one message per fetch: a failure is neither lost nor reported twice.
    ASSERT_EQ(inbox->got.size(), before + 1) << url;
    EXPECT_EQ(inbox->got.back().method, "OnRemoteConfigFetchFailed") << url;
  }
  EXPECT_EQ(rc.Call<std::string>("getRemoteConfigValue", "dailyreward", ""),
            R"({"dailyreward":1})");

  // At quit a fetch in flight is dropped at once and never answers.
  sdk.Settings().remoteConfig.url = server.Url("/silent");
  rc.Call("fetchRemoteConfig");
  Engine::EngineLoop::Get().RunFrame();
  // Without a fetch really under way, the checks after the quit would pass without proving
  // anything.
  ASSERT_TRUE(sdk.RemoteConfig().FetchInFlight());
  const size_t before = inbox->got.size();
  Engine::EngineLoop::Get().Quit();
  EXPECT_FALSE(sdk.RemoteConfig().FetchInFlight());
  RunSeconds(0.1);
  EXPECT_EQ(inbox->got.size(), before);
}

TEST_F(MorvelSdkTest, CloudSignInLoadAndSave) {
  Install();
  JavaObject cloud = Service("playServices");
  cloud.Call("load", std::string("zel.profile.data"));  // before sign-in: nothing
  cloud.Call("signIn");
  // Sign-in, save and load have delays of their own, so the case lets 0.6 s pass after each before
  // it relies on the result.
  RunSeconds(0.6);
  cloud.Call("save", std::string("zel.profile.data"), std::string(R"({"sessions":3})"),
             std::string("Automated saved data"));
  RunSeconds(0.6);
  cloud.Call("load", std::string("zel.profile.data"));
  RunSeconds(0.6);
  // The load made before sign-in is answered too, with an empty payload, and ahead of the sign-in
  // result.
  EXPECT_EQ(inbox->Methods(),
            (std::vector<std::string>{"OnLoadResult:", "OnSignInResult:true", "OnSaveResult:true",
                                      R"(OnLoadResult:{"sessions":3})"}));
  EXPECT_TRUE(std::filesystem::exists(dir / "sim" / "cloud" / "zel.profile.data"));
}

TEST_F(MorvelSdkTest, CloudRefusesNamesOutsideItsFolderAndCanNeverAnswer) {
  Sim::SimSettings s;
  s.cloud.signInSeconds = 0;
  s.cloud.saveSeconds = 0;
  Install(s);
  JavaObject cloud = Service("playServices");
  cloud.Call("signIn");
  RunSeconds(0.05);
  // Taken from sim/cloud this name would lead to sim/escape, the path checked below. The refusal
  // is an ordinary false result, not an exception.
  cloud.Call("save", std::string("../escape"), std::string("x"), std::string("d"));
  RunSeconds(0.05);
  EXPECT_EQ(inbox->got.back().method + ":" + inbox->got.back().payload, "OnSaveResult:false");
  EXPECT_FALSE(std::filesystem::exists(dir / "sim" / "escape"));

  Sim::MorvelSdk::Get().Settings().cloud.loadSeconds = -1;  // never answers
  size_t before = inbox->got.size();
  cloud.Call("load", std::string("zel.profile.data"));
  // 1800 frames of engine time, so a late answer would have shown up.
  RunSeconds(30);
  EXPECT_EQ(inbox->got.size(), before);

  // A refused sign-in is still answered, with false as its payload.
  Sim::MorvelSdk::Get().Settings().cloud.signIn = false;
  cloud.Call("signIn");
  RunSeconds(0.05);
  EXPECT_EQ(inbox->got.back().payload, "false");
}

TEST_F(MorvelSdkTest, AnalyticsCallsAreAppendedAsJsonLines) {
  Install();
  JavaObject analytics = Service("analytics");
  analytics.Call("levelStart", "campaign_12");
  analytics.Call("earnResource", "gems", int64_t{5});
  JavaObject map = JavaObject::New("java.util.HashMap");
  map.Call("put", "show", "carrace2");
  analytics.Call("logEvent", "croosad", map);
  // The amount is a Long: an int is a different method on the Java side.
  EXPECT_THROW(analytics.Call("spendResource", "gems", 5), Engine::JavaException);

  auto lines = Lines("analytics.jsonl");
  // Three calls were accepted; the one that threw left no line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "levelStart");
  EXPECT_EQ(lines[0]["args"]["level"], "campaign_12");
  EXPECT_EQ(lines[1]["args"]["amount"], 5);
  EXPECT_EQ(lines[2]["args"]["params"], nlohmann::json({{"show", "carrace2"}}));
}

TEST_F(MorvelSdkTest, SettingsFileKeepsDefaultsForWhatItLeavesOut) {
  // Install is not called here and SetUp removed the folder, so it has to be created before the
  // file can be written.
  std::filesystem::create_directories(dir);
  auto path = (dir / "sim.json").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(path) << R"({"network": false, "rewarded": {"fillRate": 0.5}, "unknown": 1})";
  Sim::SimSettings s;
  // Load returns an error text, and an empty one means success. The unknown key is not an error.
  EXPECT_EQ(Sim::SimSettings::Load(path, s), "");
  EXPECT_FALSE(s.network);
  EXPECT_DOUBLE_EQ(s.rewarded.fillRate, 0.5);
  EXPECT_DOUBLE_EQ(s.rewarded.loadSeconds, 1);
  EXPECT_EQ(s.rewarded.outcome, "watched");
  EXPECT_TRUE(s.cloud.signIn);

  // The text lacks its closing brace and gives a string where a flag belongs. Load has to report
  // it and leave the default, true, in place.
  std::ofstream(path) << R"({"network": "yes")";
  Sim::SimSettings t;
  EXPECT_NE(Sim::SimSettings::Load(path, t), "");
  EXPECT_TRUE(t.network);
  EXPECT_NE(Sim::SimSettings::Load((dir / "none.json").string(), t), "");
}

TEST(SimExamples, EveryShippedSettingsFileLoads) {
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(ZEL_SOURCE_DIR "/sim/examples")) {
    Sim::SimSettings s;
    EXPECT_EQ(Sim::SimSettings::Load(entry.path().string(), s), "") << entry.path();
    ++files;
  }
  // Without this an empty folder would pass, since the loop would check nothing.
  EXPECT_GT(files, 0);
}

}  // namespace
