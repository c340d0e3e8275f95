/*
 * These tests drive the static ad service against recording fakes: a request goes through the
 * level, pacing and pattern checks, then reaches the provider, and the outcome comes back as a
 * bool callback and as analytics calls. Each test sets the shared configuration and profile, asks
 * for ads, then compares the fakes' records. Because that state is global, the fixture puts in
 * fresh fakes and neutral limits before each test. Tests that call NewProcess simulate a restart,
 * so they must install their fakes again before relying on them.
 */
#include "ServicesFixture.h"

using namespace Infrastructure;
using namespace ServicesTest;

namespace {
// Holds the two fakes that the tests script and inspect. The minimum levels are set to zero
// because a level must exceed its minimum, so a new profile at level 1 passes unless a test raises
// the limit.
class AdTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    analytics = std::make_shared<FakeAnalytics>();
    Analytics::Initialize(analytics);
    provider = std::make_shared<FakeProvider>();
    Ad::Initialize(provider);
    auto& places = Config::AdPlaces();
    places.interstitialMinLevel = places.rewardedMinLevel = places.bannerMinLevel = 0;
    // A value of 1 lets interstitials show in the first session; with 0 they would be refused
    // there.
    places.interstitialFirstSession = 1;  // pacing has its own tests
    places.interstitialCooldown = 0;
    // Drops anything recorded during set-up, so tests can compare the whole call list.
    analytics->calls.clear();
  }
  // Shows and collects the answers, in order (-1 while unanswered).
  std::vector<int> ShowTimes(Ad::Place& place, int times) {
    // The callback writes into this local by reference, so the helper relies on an answer arriving
    // before it returns. It captures a position rather than a pointer to the element, because
    // later push_back calls may move the storage.
    std::vector<int> answers;
    for (int i = 0; i < times; ++i) {
      answers.push_back(-1);
      const size_t at = answers.size() - 1;
      Ad::Show(place, [&answers, at](bool ok) { answers[at] = ok ? 1 : 0; });
    }
    return answers;
  }
  std::shared_ptr<FakeAnalytics> analytics;
  std::shared_ptr<FakeProvider> provider;
};
}  // namespace

// The comparison is strict: with a minimum of 3, level 3 is refused and level 4 is accepted. A
// refusal still answers the caller with false, but neither the provider nor analytics hears of it.
TEST_F(AdTest, LevelMustBeAboveTheTypesMinimum) {
  Config::AdPlaces().interstitialMinLevel = 3;
  Ad::Place place(Ad::Type::Interstitial, "campaign_end", 4);
  Profile::SetLevel(3);
  EXPECT_EQ(ShowTimes(place, 1), (std::vector<int>{0}));
  EXPECT_TRUE(provider->shows.empty());
  EXPECT_TRUE(analytics->calls.empty());
  EXPECT_EQ(place.Index, 0);  // unverified requests do not step the pattern
  Profile::SetLevel(4);
  EXPECT_EQ(ShowTimes(place, 1), (std::vector<int>{1}));
  EXPECT_EQ(analytics->calls,
            (std::vector<std::string>{"adRequest 0 campaign_end", "adSucceed 0 campaign_end"}));
  // A rewarded place is not held back by the interstitial minimum.
  Profile::SetLevel(1);
  Ad::Place rewarded(Ad::Type::Rewarded, "shop_item", 1);
  EXPECT_TRUE(Ad::VerifyAdPlace(rewarded));
  // The game's hook has a veto: the same place passed the level check just above and is now
  // refused.
  Ad::OnValidateAdPlace = [](const Ad::Place&) { return false; };
  EXPECT_FALSE(Ad::VerifyAdPlace(rewarded));
}

// The active list is a repeating pattern, and Index picks the entry for each verified request.
// With {0, 0, 1}, requests 0 and 1 are suppressed, 2 is shown, and request 3 starts over at the
// first entry. An empty list suppresses every request.
TEST_F(AdTest, PatternThinsOutVerifiedRequests) {
  struct Case {
    std::vector<int32_t> active;
    std::vector<int> answers;
  };
  const Case cases[] = {
      {{1, 0}, {1, 0, 1, 0}},
      {{0, 0, 1}, {0, 0, 1, 0, 0, 1}},
      {{1, 1, 1, 1}, {1, 1, 1, 1}},
      {{}, {0, 0}},
  };
  for (const Case& c : cases) {
    Ad::Place place(Ad::Type::Interstitial, "p", 1);
    place.active = c.active;
    analytics->calls.clear();
    EXPECT_EQ(ShowTimes(place, static_cast<int>(c.answers.size())), c.answers);
    // Answers are 0 or 1, so their sum is the number of ads shown: {0, 0, 1, 0, 0, 1} gives 2 and
    // must match two adRequest calls.
    int shown = 0;
    for (int a : c.answers) shown += a;
    // Suppressed requests send nothing.
    EXPECT_EQ(analytics->Count("adRequest"), shown);
    // Suppressed requests also step Index, and it is not wrapped at the pattern's length: six
    // requests on a three-entry pattern leave it at 6.
    EXPECT_EQ(place.Index, static_cast<int>(c.answers.size()));
  }
}

// A call for the wrong type ends in an error log only. The callback is not run, not even with
// false, so a caller must not wait for an answer after a mismatch.
TEST_F(AdTest, TypedCallsRefuseTheWrongTypeWithoutCallingBack) {
  Ad::Place interstitial(Ad::Type::Interstitial, "campaign_end", 4);
  bool called = false;
  Ad::ShowRewarded(interstitial, [&](bool) { called = true; });
  EXPECT_TRUE(Logged("E Type mismatch on Ad.ShowRewarded("));
  Ad::Place rewarded(Ad::Type::Rewarded, "shop_item", 1);
  Ad::ShowInterstitial(rewarded, [&](bool) { called = true; });
  EXPECT_TRUE(Logged("E Type mismatch on Ad.ShowInterstitial("));
  Ad::ShowBanner(rewarded);
  EXPECT_TRUE(Logged("E Type mismatch on Ad.ShowBanner("));
  EXPECT_FALSE(called);
  EXPECT_TRUE(provider->shows.empty());
  // The matching type does run the callback, which shows that the flag stayed false above because
  // of the refusal.
  Ad::ShowRewarded(rewarded, [&](bool ok) { called = ok; });
  EXPECT_TRUE(called);
  EXPECT_EQ(provider->shows, (std::vector<std::string>{"rewarded"}));
}

// Two kinds of "no" are told apart. With result false the video was shown but the reward not
// earned, so analytics gets adSucceed; with failNext the show itself failed, and analytics gets
// adFailed. The caller hears false in both cases.
TEST_F(AdTest, ProviderFailureAndUnearnedRewards) {
  std::vector<std::string> closedEarly;  // the game's message hook
  Ad::OnRewardedClosedEarly = [&](const Ad::Place& p) { closedEarly.push_back(p.name); };
  Ad::Place rewarded(Ad::Type::Rewarded, "shop_item", 1);
  provider->result = false;  // closed early: no reward, but the show succeeded
  EXPECT_EQ(ShowTimes(rewarded, 1), (std::vector<int>{0}));
  EXPECT_EQ(analytics->Count("adSucceed"), 1);
  EXPECT_EQ(closedEarly, std::vector<std::string>{"shop_item"});
  provider->failNext = true;
  EXPECT_EQ(ShowTimes(rewarded, 1), (std::vector<int>{0}));
  EXPECT_EQ(analytics->calls.back(), "adFailed 1 shop_item");
  // Only an early close is told: not a failure, a paid video or an interstitial.
  provider->failNext = false;
  provider->result = true;
  Ad::Place paid(Ad::Type::Rewarded, "shop_item", 1);
  EXPECT_EQ(ShowTimes(paid, 1), (std::vector<int>{1}));
  Ad::Place interstitial(Ad::Type::Interstitial, "level_end", 1);
  provider->result = false;
  ShowTimes(interstitial, 1);
  EXPECT_EQ(closedEarly.size(), 1u);
  // The hook holds a reference to the local closedEarly, so it must be cleared before the test
  // returns.
  Ad::OnRewardedClosedEarly = nullptr;
}

// A standing banner absorbs further requests, so two calls reach the provider once. Hiding it
// clears that state, and the next call is a new request.
TEST_F(AdTest, BannerShowsOnceUntilHidden) {
  Ad::Place banner(Ad::Type::Banner, "banner", 1);
  Ad::ShowBanner(banner);
  Ad::ShowBanner(banner);
  EXPECT_EQ(provider->shows.size(), 1u);
  EXPECT_TRUE(Ad::BannerShowed());
  Ad::HideBanner();
  EXPECT_EQ(provider->hides, 1);
  Ad::ShowBanner(banner);
  EXPECT_EQ(provider->shows.size(), 2u);
}

TEST_F(AdTest, OneBannerRequestStandsPerSessionWhateverTheShowReports) {
  Ad::Place banner(Ad::Type::Banner, "banner", 1);
  // The provider reports a shown banner with false: the request still stands, and visits of
  // the main screen ask for no other.
  provider->result = false;
  for (int visit = 0; visit < 3; ++visit) Ad::ShowBanner(banner);
  EXPECT_EQ(provider->shows.size(), 1u);
  EXPECT_TRUE(Ad::BannerShowed());
  // A request that failed does not stand: the next visit asks again.
  Ad::HideBanner();
  provider->failNext = true;
  Ad::ShowBanner(banner);
  EXPECT_FALSE(Ad::BannerShowed());
  provider->failNext = false;
  Ad::ShowBanner(banner);
  Ad::ShowBanner(banner);
  // One request from the three visits, one that failed and one that replaced it make 3. The last
  // ShowBanner adds none, because the replacement already stands.
  EXPECT_EQ(provider->shows.size(), 3u);
  // A level too low asks nothing and leaves nothing standing.
  Ad::HideBanner();
  Config::AdPlaces().bannerMinLevel = 5;
  Ad::ShowBanner(banner);
  EXPECT_FALSE(Ad::BannerShowed());
  EXPECT_EQ(provider->shows.size(), 3u);
}

// Turning debug mode on hides a standing banner and blocks new ones before analytics or the
// provider is asked.
TEST_F(AdTest, DebugModeKeepsBannersAway) {
  Ad::Place banner(Ad::Type::Banner, "banner", 1);
  Ad::ShowBanner(banner);
  Config::SetDebugMode(true);
  EXPECT_FALSE(Ad::BannerShowed());  // turning it on hides the banner
  EXPECT_EQ(provider->hides, 1);
  analytics->calls.clear();
  Ad::ShowBanner(banner);
  EXPECT_EQ(provider->shows.size(), 1u);
  EXPECT_TRUE(analytics->calls.empty());

  // It survives a restart, and the next start writes it again (the console follows it).
  NewProcess();
  bool consoleOn = false;
  // The listener must be added before the configuration is first read after the restart, since the
  // stored value is announced at loading and a later listener would miss it.
  const auto id = Config::OnDebugModeChanged().Add([&](bool on) { consoleOn = on; });
  EXPECT_TRUE(Config::DebugMode());
  Config::Instance();  // loaded by the services' start-up hook
  EXPECT_TRUE(consoleOn);
  Config::SetDebugMode(false);
  EXPECT_FALSE(Config::DebugMode());
  EXPECT_FALSE(consoleOn);
  // The listener refers to the local consoleOn, so it has to be removed before that variable goes
  // away.
  Config::OnDebugModeChanged().Remove(id);
}

// Without a provider the callback still runs, with false, before Show returns. The request is
// reported to analytics all the same.
TEST_F(AdTest, WithoutAProviderTheCallerHearsNoAtOnce) {
  Ad::Uninstall();
  Ad::Place rewarded(Ad::Type::Rewarded, "shop_item", 1);
  EXPECT_EQ(ShowTimes(rewarded, 1), (std::vector<int>{0}));
  EXPECT_EQ(analytics->Count("adRequest"), 1);
}

// The adplaces record decides first. An empty object hands over to the single keys, where 6 is
// taken and the unreadable "x" leaves 1 in place. A switch of 0 ignores the single keys too, so
// the minimum stays 1. A full record replaces the whole model, so the banner minimum it omits
// becomes 0, not the earlier 1.
TEST_F(AdTest, RemoteAdPlaces) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> remote;
    int interstitialMin;
    int bannerMin;
    int campaignEndReward;
  };
  const Case cases[] = {
      {"nothing remote keeps the values", {}, 1, 1, 5},
      {"empty object falls back to the keys",
       {{"adplaces", "{}"}, {"ad_interstitial_minlevel", "6"}, {"ad_banner_minlevel", "x"}},
       6,
       1,
       5},
      {"switch at 0 changes nothing",
       {{"adplaces", R"({"adplaces":0,"interstitialMinLevel":9})"},
        {"ad_interstitial_minlevel", "6"}},
       1,
       1,
       5},
      {"a full record replaces everything",
       {{"adplaces",
         R"({"adplaces":1,"interstitialMinLevel":10,"campaignEnd":{"type":0,"name":"campaign_end","reward":2,"active":[1]}})"}},
       10,
       0,
       2},
      {"a broken record changes nothing",
       {{"adplaces", R"({"adplaces":1,"interstitialMinLevel":)"}},
       1,
       1,
       5},
  };
  for (const Case& c : cases) {
    NewProcess();
    // Emptying the data directory keeps a configuration stored by one case from being loaded by
    // the next.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    auto a = std::make_shared<FakeAnalytics>();
    a->remote = c.remote;
    Analytics::Initialize(a);
    Ad::Initialize(std::make_shared<FakeProvider>());
    Config::AdPlaces().interstitialMinLevel = 1;
    Config::AdPlaces().bannerMinLevel = 1;
    Config::AdPlaces().campaignEnd.reward = 5;
    Config::AdPlaces().campaignEnd.Index = 3;
    Ad::ApplyRemoteConfig();
    EXPECT_EQ(Config::AdPlaces().interstitialMinLevel, c.interstitialMin) << c.what;
    EXPECT_EQ(Config::AdPlaces().bannerMinLevel, c.bannerMin) << c.what;
    EXPECT_EQ(Config::AdPlaces().campaignEnd.reward, c.campaignEndReward) << c.what;
  }
  EXPECT_TRUE(Logged("E [Ad] Could not read the remote adplaces"));
}

// Nothing asks for remote values after the restart, so the 10 must have been stored when it was
// applied. The strict level rule then refuses level 10 and accepts 11.
TEST_F(AdTest, RemotePlacesHoldAtTheNextStartBeforeRemoteValuesArrive) {
  analytics->remote["adplaces"] = R"({"adplaces":1,"interstitialMinLevel":10})";
  Ad::ApplyRemoteConfig();
  EXPECT_EQ(Config::AdPlaces().campaignEnd.Index, 0);
  NewProcess();
  EXPECT_EQ(Config::AdPlaces().interstitialMinLevel, 10);
  Profile::SetLevel(10);
  EXPECT_FALSE(Ad::VerifyAdPlace(Config::AdPlaces().campaignEnd));
  Profile::SetLevel(11);
  EXPECT_TRUE(Ad::VerifyAdPlace(Config::AdPlaces().campaignEnd));
}

TEST_F(AdTest, RemoteStepRunsWhenTheStartSequenceCompletes) {
  analytics->remote["ad_rewarded_minlevel"] = "4";
  EXPECT_EQ(Config::AdPlaces().rewardedMinLevel, 0);
  Loader::OnRuntimeInitialize();
  // The limit ends the wait if the start sequence never completes, and the checks below then fail
  // instead of the test hanging.
  Engine::EngineLoop::Get().RunUntil(
      [] { return Loader::CurrentState() == Loader::State::Completed; }, 60 * 10);
  EXPECT_TRUE(Logged("[Ad] Check advertisement remote config"));
  EXPECT_EQ(Config::AdPlaces().rewardedMinLevel, 4);
}

// Order of checks matters here: session and cool-down come before the pattern, so a paced-out
// request leaves Index alone and the place does not lose its turn.
TEST_F(AdTest, InterstitialsWaitForTheSecondSessionAndACoolDownOfPlay) {
  // The shipped configuration paces them: none in the first session, 90 s of play between.
  NewProcess();
  Analytics::Initialize(analytics);
  Ad::Initialize(provider);
  EXPECT_EQ(Config::AdPlaces().interstitialFirstSession, 0);
  EXPECT_EQ(Config::AdPlaces().interstitialCooldown, 90);
  Config::AdPlaces().interstitialMinLevel = 0;
  Ad::Place interstitial(Ad::Type::Interstitial, "campaign_end", 2);
  interstitial.active = {1, 0};
  Ad::Place rewarded(Ad::Type::Rewarded, "campaign_win_claim", 1);
  auto frames = [](double seconds) {
    Engine::EngineLoop::Get().RunFrames(static_cast<int>(seconds * 60));
  };

  Profile::SetSessions(1);
  EXPECT_EQ(ShowTimes(interstitial, 2), (std::vector<int>{0, 0}));
  EXPECT_EQ(interstitial.Index, 0);  // held back before the pattern is stepped
  EXPECT_EQ(ShowTimes(rewarded, 1), (std::vector<int>{1}));  // rewarded ads are not paced
  EXPECT_EQ(analytics->Count("adRequest"), 1);

  Profile::SetSessions(2);
  EXPECT_EQ(ShowTimes(interstitial, 1), (std::vector<int>{1}));
  frames(89);
  EXPECT_EQ(ShowTimes(interstitial, 1), (std::vector<int>{0}));
  EXPECT_EQ(interstitial.Index, 1);
  // 89 s plus 1.5 s is 90.5 s, just past the 90 s limit. Index is 1, so the first request meets
  // the 0 in {1, 0} and is suppressed; the second is shown. A suppressed request therefore does
  // not restart the cool-down.
  frames(1.5);
  // The cool-down is over; the place's own pattern still has its say.
  EXPECT_EQ(ShowTimes(interstitial, 2), (std::vector<int>{0, 1}));
  EXPECT_EQ(ShowTimes(interstitial, 1), (std::vector<int>{0}));

  // Both keys are tuned remotely, with the current values as defaults.
  analytics->remote["ad_interstitial_cooldown"] = "30";
  Ad::ApplyRemoteConfig();
  EXPECT_EQ(Config::AdPlaces().interstitialCooldown, 30);
  EXPECT_EQ(Config::AdPlaces().interstitialFirstSession, 0);
  analytics->remote["ad_interstitial_first_session"] = "1";
  Ad::ApplyRemoteConfig();
  EXPECT_EQ(Config::AdPlaces().interstitialFirstSession, 1);
  Profile::SetSessions(1);
  // 31 s passes the new 30 s cool-down, and the pattern {1} suppresses nothing, so this answer
  // depends on the first session now being allowed.
  frames(31);
  interstitial.active = {1};
  EXPECT_EQ(ShowTimes(interstitial, 1), (std::vector<int>{1}));
}
