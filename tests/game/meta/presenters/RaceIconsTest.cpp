/*
 * Checks that gems and keys taken in a race send icons to the on-screen counters. The first
 * fixture sets up a runner, a bot and two counters by hand and triggers pickups directly; the
 * second runs a whole race and compares the playing screen's counter with the race result.
 */
#include "PresenterFixture.h"
#include "game/meta/presenters/UiResourceParticleManager.h"
#include "game/race/Pickups.h"
#include "game/race/State_Playing.h"
#include "tests/game/race/RaceFixture.h"

namespace PresenterTest {

using Zel::Player;
using Zel::PlayInfo;

// The player's runner and one bot on a floor, with a gem counter and a key counter on screen.
class RaceIcons : public RaceTest::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    Floor(0, 0, {20, 1, 400});
    root = Zel::Playground::Instance()->GetSceneObject();
    you = Zel::Factory::Players::Create(0, root, 0, false)->GetComponent<Player>();
    bot = Zel::Factory::Players::Create(1, root, 1, true)->GetComponent<Player>();
    Zel::Playground::players = {you, bot};
    Zel::Playground::player = you;
    gems = ui.Counter<Zel::UiGemsPresenter>();
    keys = ui.Counter<Zel::UiKeysPresenter>();
    // Only a key manager is added. Gem icons reach their counter without one, as the gem test
    // below shows.
    ui.Canvas()->AddComponent<Zel::UiResourceParticleManager>()->type =
        Zel::UiResourceParticleManager::Type::Key;
    Frames(3);
  }
  Zel::Gem* NewGem() {
    SceneObject* g = SceneObject::Create("Gem", root);
    g->GetTransform().SetPosition({0, 1, 10});
    return g->AddComponent<Zel::Gem>();
  }

  CounterBuilder ui;
  SceneObject* root = nullptr;
  Player* you = nullptr;
  Player* bot = nullptr;
  Zel::UiGemsPresenter* gems = nullptr;
  Zel::UiKeysPresenter* keys = nullptr;
};

TEST_F(RaceIcons, EachGemThePlayerTakesFliesOneIcon) {
  // The trigger is called by hand, so no physics step is needed, and the icon exists as soon as
  // the call returns.
  NewGem()->OnTriggerEnter(you->coll.Get());
  EXPECT_EQ(gems->resourceParticle->quads.size(), 1u);
  NewGem()->OnTriggerEnter(bot->coll.Get());  // taken away: nothing flies
  EXPECT_EQ(gems->resourceParticle->quads.size(), 1u);
  // A second is longer than the icon's half-second life, so it has arrived and the label has
  // caught up.
  Seconds(1);
  EXPECT_EQ(Shown(gems), "1");
  EXPECT_TRUE(keys->resourceParticle->quads.empty());
}

TEST_F(RaceIcons, TheKeyFliesFromItsModelWhenItCounts) {
  SceneObject* k = SceneObject::Create("Key", root);
  SceneObject* model = SceneObject::Create("Model", k);
  auto* key = k->AddComponent<Zel::Key>();
  key->visual = model;
  // The key counts about four seconds after it is created: nothing has happened at 3.9 s, and by
  // 4.1 s it is counted, its icon flies and its model is hidden.
  Seconds(3.9);
  EXPECT_TRUE(keys->resourceParticle->quads.empty());
  Seconds(0.2);
  EXPECT_EQ(PlayInfo::stats.grabbedKeys, 1);
  EXPECT_EQ(keys->resourceParticle->quads.size(), 1u);
  EXPECT_FALSE(model->ActiveSelf());
  Seconds(1);
  EXPECT_EQ(Shown(keys), "1");
  EXPECT_TRUE(gems->resourceParticle->quads.empty());
}

// A whole autopiloted race: the playing screen's own gem counter receives one icon per gem.
class RaceCounter : public RaceTest::RaceFixture {};

TEST_F(RaceCounter, ThePlayingScreenCountsEveryGemTaken) {
  Zel::RaceLauncher::EnsureRuntime();
  bool done = false;
  Zel::RaceLauncher::Result result;
  Zel::RaceLauncher::PrepareLevel(3, [&](const Zel::RaceLauncher::Result& r) {
    result = r;
    done = true;
  });
  Zel::RaceLauncher::Start(true);
  // A counter enters the list when it is enabled, so a non-empty list means the playing screen is
  // up.
  Engine::EngineLoop::Get().RunUntil([] { return !Zel::UiGemsPresenter::all.empty(); }, 60 * 30);
  ASSERT_EQ(Zel::UiGemsPresenter::all.size(), 1u);
  Zel::UiGemsPresenter* counter = Zel::UiGemsPresenter::all[0];
  ASSERT_TRUE(counter->resourceParticle && counter->text && counter->image);
  int arrivals = 0;
  // Subscribed before the race goes on, so that the arrivals can be compared with the final gem
  // count.
  counter->resourceParticle->OnQuadStop.Add([&] { ++arrivals; });

  Engine::EngineLoop::Get().RunUntil([&] { return done; }, 60 * 300);
  ASSERT_TRUE(done);
  // Icons may still be in flight when the race ends; this gives them time to land.
  Seconds(1.5);
  // Without this check a race with no gems would pass the comparisons below as 0 against 0.
  EXPECT_GT(result.grabbedGems, 0);
  EXPECT_EQ(arrivals, result.grabbedGems);
  EXPECT_EQ(Shown(counter), std::to_string(result.grabbedGems));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace PresenterTest
