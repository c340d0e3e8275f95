// The observer on a small hand-made track: two runners glide through pieces in two lanes, and
// the record must say who touched what.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/LevelEndEntery.h"
#include "game/race/Pickups.h"
#include "game/race/Player.h"
#include "game/race/pieces/Effector.h"
#include "game/race/pieces/IgnoreInput.h"
#include "game/race/pieces/MassModifier.h"
#include "game/race/pieces/Obstacle.h"
#include "game/race/pieces/WaterPipe.h"
#include "game/race/stats/RaceObserver.h"
#include "tests/support/TestContext.h"

namespace {

using namespace Engine;

class RaceObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One 0.02 s physics step per frame.
    context_.emplace(TestSupport::TestContext::Options{.frameSeconds = 0.02, .dataFolder = false});
    Physics::Install();
    Zel::Config::instance = std::make_shared<Zel::Config>();
    Zel::Factory::instance = std::make_shared<Zel::Factory>();
    track = SceneObject::Create("Track");
    // A floor well below the lanes: the runners never touch it, but it is there (not lost).
    SceneObject* floor = SceneObject::Create("Floor", track);
    floor->SetLayer(PhysicsLayers::NameToLayer("Floor"));
    floor->GetTransform().SetPosition({0, -3, 30});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 100});
  }
  void TearDown() override {
    context_.reset();
    // The construction-default factory is this fixture's own.
    Zel::Factory::instance.reset();
  }

  // A body without gravity that keeps gliding forward at 10 m/s.
  Zel::Player* Runner(float x, float z, bool bot) {
    SceneObject* o = SceneObject::Create(bot ? "Player_7" : "Player_0", track);
    o->SetLayer(PhysicsLayers::NameToLayer("Player"));
    o->GetTransform().SetPosition({x, 0, z});
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(0.4f);
    c->SetHeight(1.1f);
    auto* b = o->AddComponent<Rigidbody>();
    b->SetFreezeRotation(true);
    b->SetUseGravity(false);
    auto* p = o->AddComponent<Zel::Player>();
    p->SetIsBot(bot);
    EngineLoop::Get().RunFrames(1);
    // Rolling: a ready runner would be held at the start line.
    p->State = Zel::Player::StateMode::Rolling;
    b->SetVelocity({0, 0, 10});
    return p;
  }
  template <class T>
  T* Piece(float x, float z, glm::vec3 size = {2, 2, 1}, bool trigger = true) {
    SceneObject* o = SceneObject::Create("Piece", track);
    o->GetTransform().SetPosition({x, 0, z});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o->AddComponent<T>();
  }

  SceneObject* track = nullptr;

 private:
  std::optional<TestSupport::TestContext> context_;
};

TEST_F(RaceObserverTest, TellsWhichRunnerTouchedWhichPiece) {
  // Lane of the player's runner (x 0) and of a bot (x 5, starting 2 m ahead).
  Piece<Zel::MassModifier>(0, 6);
  Piece<Zel::IgnoreInput>(0, 10);
  // An effector across both lanes acts once, on the bot that comes first.
  Piece<Zel::Effector>(2.5f, 14, {8, 2, 1});
  // One for the player only: the bot does not set it off.
  Piece<Zel::Effector>(5, 17)->trigType = Zel::Effector::TrigType::Player;
  Piece<Zel::Gem>(0, 20, {1, 1, 1});
  Piece<Zel::LevelEndEntery>(0, 30);
  Piece<Zel::LevelEndScore>(0, 34)->score = 30;
  Piece<Zel::LevelEndScore>(0, 38)->score = 60;
  Piece<Zel::Obstacle>(5, 34, {2, 2, 1}, false);
  Zel::WaterPipe* pipe = Piece<Zel::WaterPipe>(20, 0);

  Zel::Player* player = Runner(0, 0, false);
  Zel::Player* bot = Runner(5, 2, true);
  auto* observer = SceneObject::Create("Observer", track)->AddComponent<Zel::RaceObserver>();
  observer->Begin({player, bot}, track, Time::TimeSinceStart());
  EngineLoop::Get().RunFrames(250);
  // A catch by any means counts as a ride, once. The pipe lets go at once, throwing the runner
  // on into the second zone, which must change nothing.
  pipe->Catch(player, player->rigid.Get());
  EngineLoop::Get().RunFrames(100);
  observer->End();

  const Zel::RaceRecord& r = observer->record;
  using K = Zel::PieceKind;
  auto n = [](const Zel::PieceCounts& c, K k) { return c[static_cast<size_t>(k)]; };
  EXPECT_EQ(r.laid[static_cast<size_t>(K::Effector)], 2);
  EXPECT_EQ(r.zones, (std::vector<int>{30, 60}));
  ASSERT_EQ(r.runners.size(), 2u);
  const Zel::RunnerRecord& p = r.runners[0];
  const Zel::RunnerRecord& b = r.runners[1];
  EXPECT_FALSE(p.bot);
  EXPECT_TRUE(b.bot);
  EXPECT_EQ(b.hero, 7);

  EXPECT_EQ(n(p.touched, K::MassModifier), 1);
  EXPECT_EQ(n(p.touched, K::IgnoreInput), 1);
  EXPECT_EQ(n(p.touched, K::Effector), 0);
  EXPECT_EQ(n(p.passed, K::Effector), 2);
  EXPECT_EQ(p.gems, 1);
  EXPECT_EQ(n(p.touched, K::WaterPipe), 1);
  EXPECT_TRUE(p.crossed);
  EXPECT_EQ(p.crossRank, 1);
  EXPECT_NEAR(p.crossSeconds, 2.9, 0.2);
  EXPECT_NEAR(p.crossHeight, 2.5f, 0.1f);
  EXPECT_GT(p.endPosition.z, 38);
  // The first zone it lands in counts, not the one further on.
  EXPECT_EQ(p.zone, 0);
  EXPECT_EQ(p.zoneScore, 30);
  EXPECT_GT(p.finishSeconds, p.crossSeconds);
  EXPECT_EQ(p.stopSeconds, p.finishSeconds);
  EXPECT_FALSE(p.MissedLine());

  EXPECT_EQ(n(b.touched, K::Effector), 1);
  EXPECT_EQ(n(b.touched, K::Obstacle), 1);
  EXPECT_EQ(n(b.touched, K::MassModifier), 0);
  EXPECT_EQ(b.gems, 0);
  // Past the finish line's place in its own lane, never through it.
  EXPECT_TRUE(b.reachedEnd);
  EXPECT_TRUE(b.MissedLine());
  EXPECT_EQ(r.raceSeconds, p.finishSeconds);
}

TEST_F(RaceObserverTest, ARunnerWithNoFloorBelowIsLostAndStopsTheWatch) {
  Zel::Player* player = Runner(0, 0, false);
  // Off the side of the floor.
  player->rigid->SetVelocity({15, 0, 0});
  auto* observer = SceneObject::Create("Observer", track)->AddComponent<Zel::RaceObserver>();
  observer->Begin({player}, track, Time::TimeSinceStart());
  EngineLoop::Get().RunFrames(2 * 50);
  EXPECT_FALSE(observer->PlayerLost());
  EngineLoop::Get().RunFrames(4 * 50);
  EXPECT_TRUE(observer->PlayerLost());
  EXPECT_TRUE(observer->AllStopped());
  observer->End();
  // Lost is not stopped: in the game it falls for ever.
  EXPECT_LT(observer->record.runners[0].stopSeconds, 0);
  EXPECT_LT(observer->record.lastStopSeconds, 0);
}

}  // namespace
