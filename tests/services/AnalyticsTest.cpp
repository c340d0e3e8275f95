/*
 * These tests check the static analytics front, which forwards calls to one installed instance and
 * shields the game from its absence or errors. A recording fake turns each forwarded call into a
 * line of text, which the tests compare. The remote configuration tests step the engine loop,
 * because retries and waits run on game time. The first instance installed is kept, so a test that
 * needs another one calls NewProcess first.
 */
#include "ServicesFixture.h"

#include "services/analytics/AnalyticsSteps.h"

using namespace Infrastructure;
using namespace ServicesTest;

namespace {
class AnalyticsTest : public ServicesFixture {
 protected:
  std::shared_ptr<FakeAnalytics> Install() {
    auto fake = std::make_shared<FakeAnalytics>();
    Analytics::Initialize(fake);
    return fake;
  }
};
}  // namespace

// With nothing installed, events go nowhere and remote reads return the caller's default.
TEST_F(AnalyticsTest, EveryCallIsSafeWithoutAnInstance) {
  Analytics::Design::NewEvent("a", "b", "c");
  Analytics::Level::Start("campaign", 1);
  Analytics::Resources::Earn("x", "gems", 1);
  Analytics::Ad::Request(Ad::Place(Ad::Type::Rewarded, "p", 1));
  EXPECT_EQ(Analytics::RemoteConfig::Get("k", 7), 7);
  EXPECT_EQ(Analytics::RemoteConfig::Get("k", "d"), "d");
  EXPECT_EQ(Analytics::Instance(), nullptr);
}

// Later calls to Initialize, with another instance or with null, leave the first in place. An
// exception from the instance is caught and logged, and the next event is still delivered.
TEST_F(AnalyticsTest, InstallsOnceAndSwallowsInstanceErrors) {
  auto fake = Install();
  auto other = std::make_shared<FakeAnalytics>();
  Analytics::Initialize(other);
  Analytics::Initialize(nullptr);
  EXPECT_EQ(Analytics::Instance(), fake.get());
  EXPECT_TRUE(Logged("[Analytics] Initialized with analytic instance: FakeAnalytics"));

  fake->throwOnLevelStart = true;
  Analytics::Level::Start("campaign", 3);
  EXPECT_TRUE(Logged("sdk down"));
  Analytics::Level::End("campaign", 3, true);
  EXPECT_EQ(fake->calls.back(), "levelEnd campaign 3 win");
}

// A name counts as used even when no instance was there to receive it, so "early" is not sent
// later. The time is rounded to whole seconds: 100 frames at 60 per second are 1.67 s, sent as 2.
TEST_F(AnalyticsTest, UniqueEventsAreSentOncePerNameWithTheGameTime) {
  Analytics::Design::NewUniqueEvent("early");  // remembered without an instance
  auto fake = Install();
  Engine::EngineLoop::Get().RunFrames(100);  // 1.67 s
  Analytics::Design::NewUniqueEvent("x");
  Analytics::Design::NewUniqueEvent("x");
  Analytics::Design::NewUniqueEvent("early");
  ASSERT_EQ(fake->Count("event "), 1);
  EXPECT_EQ(fake->calls[0], "event x time 2");
}

TEST_F(AnalyticsTest, AdEventsNeedTheNetworkOthersDoNot) {
  auto fake = Install();
  Engine::Application::SetInternetReachability(
      Engine::Application::NetworkReachability::NotReachable);
  EXPECT_TRUE(Analytics::IsOffline());
  Ad::Place place(Ad::Type::Interstitial, "campaign_end", 4);
  Analytics::Ad::Request(place);
  Analytics::Ad::Succeed(place);
  Analytics::Ad::Failed(place);
  Analytics::Level::Start("campaign", 2);
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"levelStart campaign 2"}));

  Engine::Application::SetInternetReachability(
      Engine::Application::NetworkReachability::ViaCarrierData);
  Analytics::Ad::Request(place);
  EXPECT_EQ(fake->calls.back(), "adRequest 0 campaign_end");
}

// Names are put in lower case and lose all their spaces, including leading, trailing and doubled
// ones.
TEST_F(AnalyticsTest, CrossPromotionNamesAreSquashed) {
  auto fake = Install();
  Analytics::Ad::Cross::Show("Car Race 2");
  Analytics::Ad::Cross::Clicked(" Big  Jump ");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"event croosad show carrace2",
                                                   "event croosad click bigjump"}));
}

// Fetching stops at the first success or after the fifth try, so the sixth answer in the last case
// is not asked for. RemoteConfigReceived is true even after five failures: it tells that fetching
// has ended, not that values arrived.
TEST_F(AnalyticsTest, RemoteConfigFetchRetriesAtMostFiveTimes) {
  struct Case {
    std::vector<bool> results;
    int fetches;
  };
  const Case cases[] = {
      {{true}, 1},
      {{false, false, false, false, true}, 5},
      {{false, false, false, false, false, true}, 5},
  };
  for (const Case& c : cases) {
    NewProcess();
    auto fake = Install();
    fake->fetchResults = c.results;
    Analytics::WaitAndFetchRemoteConfig(0);
    // Five seconds is ample for the four half-second pauses between five tries.
    Engine::EngineLoop::Get().RunFrames(60 * 5);
    EXPECT_EQ(fake->fetches, c.fetches);
    EXPECT_EQ(Analytics::RemoteConfigTries(), c.fetches);
    EXPECT_TRUE(Analytics::RemoteConfigReceived());
  }
}

// The first fetch is immediate. The second is due after about 30 frames, so it is absent at 20 and
// present at 40; the third is due near frame 60 and is present at 80.
TEST_F(AnalyticsTest, RetriesAreSpacedHalfASecond) {
  auto fake = Install();
  fake->fetchResults = {false, false, true};
  Analytics::WaitAndFetchRemoteConfig(0);
  EXPECT_EQ(fake->fetches, 1);
  Engine::EngineLoop::Get().RunFrames(20);  // 0.33 s
  EXPECT_EQ(fake->fetches, 1);
  Engine::EngineLoop::Get().RunFrames(20);
  EXPECT_EQ(fake->fetches, 2);
  EXPECT_FALSE(Analytics::RemoteConfigReceived());
  Engine::EngineLoop::Get().RunFrames(40);
  EXPECT_EQ(fake->fetches, 3);
  EXPECT_TRUE(Analytics::RemoteConfigReceived());
}

TEST_F(AnalyticsTest, PostLoadStepWaitsAtMostThreeSecondsThenSetsUserProperties) {
  // A fetch that never answers.
  struct Silent : FakeAnalytics {
    // The callback is dropped without being called. Retries follow a failed answer, so silence
    // leaves the count at one.
    void FetchRemoteConfig(std::function<void(bool)>) override { ++fetches; }
  };
  NewProcess();
  auto silent = std::make_shared<Silent>();
  Analytics::Initialize(silent);
  EXPECT_TRUE(Run(AnalyticsSteps::Preload()));
  EXPECT_EQ(silent->fetches, 1);
  const double start = Engine::Time::TimeSinceStart();
  EXPECT_TRUE(Run(AnalyticsSteps::Postload()));
  // The tolerance of 0.15 s is nine frames, which allows for waits that end on a frame boundary.
  EXPECT_NEAR(Engine::Time::TimeSinceStart() - start, 3.0, 0.15);
  EXPECT_TRUE(Logged("[Analytics] Remote config received? False"));
  // The properties are set even though the wait ran out, so a silent service does not hold them
  // back.
  EXPECT_EQ(silent->calls,
            (std::vector<std::string>{"prop internet=online", "prop market=google"}));
}
