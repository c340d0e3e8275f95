// What one case leaves behind never reaches the next: each context starts as a fresh process.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/KeyValueStore.h"
#include "frame/DeviceClock.h"
#include "frame/GameManager.h"
#include "frame/OnlineTimer.h"
#include "frame/StartupHooks.h"
#include "game/data/Config.h"
#include "game/data/info/PlayInfo.h"
#include "game/flow/result/ResultFeedback.h"
#include "game/meta/land/LandFeedback.h"
#include "game/meta/shop/Scene_Shop.h"
#include "game/race/Playground.h"
#include "game/race/RaceFeedback.h"
#include "game/race/Road.h"
#include "services/ad/Ad.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/ScriptedAds.h"

namespace FlowTest {

// Dirties each piece of process-wide state inside one context, lets that context end, then builds
// a second and asks each row whether it looks untouched. New global state that a race or screen
// can change deserves a row here.
TEST(GameContext, ACaseStartsWhereAFreshProcessDoes) {
  struct Leak {
    const char* what;
    // Runs while the first context is alive and changes the state.
    std::function<void()> leave;
    // Runs in the second context and has to hold in a new process too. Where the starting value is
    // not fixed, it only rules out the planted one, such as level 42 or reward 99.
    std::function<bool()> fresh;
  };
  // The rows are planted together, so none may undo another's change. For the clock, 1000 seconds
  // after 1970 is so long ago that an unpinned clock reads more.
  const std::vector<Leak> leaks = {
      {"road", [] { Zel::Road::path.push_back(Engine::SceneObject::Create("Piece")); },
       [] { return Zel::Road::path.empty(); }},
      {"road distance", [] { Zel::Road::distance = 120; }, [] { return Zel::Road::distance == 0; }},
      {"runners", [] { Zel::Playground::players.resize(2); },
       [] { return Zel::Playground::players.empty() && !Zel::Playground::player; }},
      {"play information", [] { Zel::PlayInfo::level.index = 42; },
       [] { return Zel::PlayInfo::level.index != 42 && !Zel::PlayInfo::onWin; }},
      {"game configuration", [] { Zel::Config::Shop().prices.clear(); },
       [] { return !Zel::Config::Shop().prices.empty(); }},
      {"services configuration",
       [] { Infrastructure::Config::AdPlaces().campaignWinClaim.reward = 99; },
       [] { return Infrastructure::Config::AdPlaces().campaignWinClaim.reward != 99; }},
      {"ads", [] { Infrastructure::Ad::Initialize(std::make_shared<TestSupport::ScriptedAds>()); },
       [] { return Infrastructure::Ad::Provider() == nullptr; }},
      {"analytics",
       [] {
         Infrastructure::Analytics::Initialize(std::make_shared<ServicesTest::FakeAnalytics>());
       },
       [] {
         // No provider at all and a provider of another kind both count as fresh; only the planted
         // fake fails.
         auto* a = Infrastructure::Analytics::Instance();
         return !a || a->ToString() != "FakeAnalytics";
       }},
      {"feedback",
       [] {
         // Four separate static handlers share this row, and a single one left set fails it.
         Zel::RaceFeedback::vibrationHandler = [](int) {};
         Zel::ResultFeedback::onSound = [](const Zel::ResultFeedback::Clip&) {};
         Zel::Scene_Shop::onSound = [](const std::shared_ptr<Engine::AudioClip>&) {};
         Zel::LandFeedback::onVibrate = [](int) {};
       },
       [] {
         return !Zel::RaceFeedback::vibrationHandler && !Zel::ResultFeedback::onSound &&
                !Zel::Scene_Shop::onSound && !Zel::LandFeedback::onVibrate;
       }},
      {"device clock", [] { Lumora::DeviceClock::Pin(1000); },
       [] { return Lumora::DeviceClock::UnixSeconds() > 1000; }},
      {"online timers", [] { Lumora::Online::Timer::data.resize(1); },
       [] { return Lumora::Online::Timer::data.empty(); }},
      {"start-up hooks",
       [] {
         Lumora::StartupHooks::Register(Lumora::StartupHooks::Phase::AfterSceneLoad, 0, [] {});
       },
       [] {
         return Lumora::StartupHooks::Pending(Lumora::StartupHooks::Phase::AfterSceneLoad) == 0;
       }},
      {"screen state",
       [] {
         // The state sits on an object made in the first context, so a reference that outlived it
         // would point into a scene that is gone.
         Lumora::GameManager::CurrentState =
             Engine::SceneObject::Create("State")->AddComponent<Lumora::GameState>();
       },
       [] { return !Lumora::GameManager::CurrentState; }},
      {"stored settings", [] { Engine::KeyValueStore::Main().SetString("leak", "yes"); },
       [] { return Engine::KeyValueStore::Main().GetString("leak").empty(); }},
  };
  {
    // The inner block ends this context before the next is built. Without it both would be alive
    // at once, and the clean-up at the end would not be tested.
    FlowContext first;
    for (const Leak& l : leaks) l.leave();
  }
  FlowContext second;
  // An expectation and not an assertion, so one leak does not hide those in the rows after it.
  for (const Leak& l : leaks) EXPECT_TRUE(l.fresh()) << l.what << " reached the next case";
}

}  // namespace FlowTest
