#include "PiecesFixture.h"
#include "engine/physics/SphereCollider.h"
#include "game/race/PlayerCombo.h"

namespace PiecesTest {

using Zel::PlayerCombo;

// A body that keeps whatever forward speed it is given, with the gauge on a child as in the
// runner's rig. Frames are 0.02 s here, so 50 a second adds exactly 1 a frame.
class ComboTest : public PiecesFixture {
 protected:
  PlayerCombo* Gauge(bool bot = false) {
    SceneObject* o = SceneObject::Create("Body");
    o->AddComponent<SphereCollider>()->SetRadius(0.3f);
    body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    SceneObject* rig = SceneObject::Create("Combo", o);
    auto* combo = rig->AddComponent<PlayerCombo>();
    combo->IsBot = bot;
    return combo;
  }
  void Speed(float z) { body->SetVelocity({0, 0, z}); }
  Rigidbody* body = nullptr;
};

TEST_F(ComboTest, FillsInSixSecondsPushesForOneAndThenOnlyDrains) {
  Zel::Config::Combo().forceVelocity.setTo = {-1, -1, 25};
  PlayerCombo* combo = Gauge();
  Speed(12);
  Seconds(5.9);
  EXPECT_FALSE(combo->isOnCombo);
  EXPECT_NEAR(combo->Value(), 295, 1.01);
  Seconds(0.2);
  ASSERT_TRUE(combo->isOnCombo);
  EXPECT_TRUE(combo->done);
  EXPECT_FLOAT_EQ(combo->Value(), 300);
  EXPECT_FLOAT_EQ(body->Velocity().z, 25);  // the push of every physics step
  Seconds(0.8);
  EXPECT_TRUE(combo->isOnCombo);
  Seconds(0.3);
  EXPECT_FALSE(combo->isOnCombo);

  // Still fast: a spent gauge never fills again, it stays full and silent.
  Seconds(20);
  EXPECT_FALSE(combo->isOnCombo);
  EXPECT_TRUE(combo->done);
  EXPECT_FLOAT_EQ(combo->Value(), 300);

  // Slow: it drains at 10 a second, 30 s to empty, and only then fills again.
  Speed(0);
  Seconds(29);
  EXPECT_NEAR(combo->Value(), 10, 0.5);
  EXPECT_TRUE(combo->done);
  Seconds(1.5);
  EXPECT_FLOAT_EQ(combo->Value(), 0);
  EXPECT_FALSE(combo->done);
  Speed(12);
  Seconds(1);
  EXPECT_NEAR(combo->Value(), 50, 1.01);
}

TEST_F(ComboTest, CannotFillWhileTheRunnerForbidsIt) {
  PlayerCombo* combo = Gauge();
  combo->CanCombo = false;
  Speed(12);
  Seconds(7);
  EXPECT_FLOAT_EQ(combo->Value(), 0);
  EXPECT_FALSE(combo->isOnCombo);
}

TEST_F(ComboTest, FillStepsVibrateOnceEachFromFortyPercent) {
  Zel::Config::StaticData().vibration.comboFillingSteps = {11, 22, 33, 44};  // a = 0.2
  Zel::Config::StaticData().vibration.onCombo = 150;
  PlayerCombo* combo = Gauge();
  Speed(12);
  Seconds(1.3);  // past 20 %: the step is recorded, not vibrated
  EXPECT_EQ(combo->lastVibrationIndex, 0);
  EXPECT_TRUE(vibrations().empty());
  Seconds(4.6);
  EXPECT_EQ(vibrations(), (std::vector<int>{22, 33, 44}));
  Seconds(0.2);
  EXPECT_EQ(vibrations(), (std::vector<int>{22, 33, 44, 150}));
}

TEST_F(ComboTest, BotsFireCombosWithoutSoundOrVibration) {
  Zel::Config::StaticData().vibration.comboFillingSteps = {11, 22, 33, 44};
  for (bool bot : {true, false}) {
    AudioSystem::ClearHistory();
    vibrations().clear();
    PlayerCombo* combo = Gauge(bot);
    Speed(12);
    Seconds(6.1);
    EXPECT_TRUE(combo->isOnCombo) << bot;
    EXPECT_EQ(Played(), bot ? std::vector<std::string>{} : std::vector<std::string>{"combo"});
    EXPECT_EQ(vibrations().empty(), bot);
    combo->GetSceneObject()->Parent()->SetActive(false);
  }
}

}  // namespace PiecesTest
