#include <glm/gtx/quaternion.hpp>

#include "RaceFixture.h"
#include "game/race/Hero.h"
#include "game/race/LegManager.h"
#include "game/race/Parachute.h"
#include "game/race/PlayerBot.h"
#include "game/race/PlayerCombo.h"
#include "game/race/PlayerHUD.h"

namespace RaceTest {

using Zel::Player;
using State = Zel::Player::StateMode;

// Real runner templates on a hand-made floor.
class Runner : public RaceFixture {
 protected:
  void TearDown() override {
    Zel::Config::Unload();  // tuning changed by a case goes with it
    RaceFixture::TearDown();
  }
  Player* Make(int hero = 0, int line = 0, bool bot = false, float y = 1.12f) {
    SceneObject* o = Zel::Factory::Players::Create(hero, nullptr, line, bot);
    o->GetTransform().SetPosition(
        {Zel::Factory::Players::LineX(line), y, Zel::Factory::Players::LineZ(line)});
    return o->GetComponent<Player>();
  }
  // Walking, then released: rolling on the ground.
  void Roll(Player* p) {
    p->PointerIsDown();
    Frames(3);
    p->PointerIsUp();
    Seconds(0.6);  // the shorter capsule settles
  }
};

TEST_F(Runner, ReleaseBeforeTheFirstPressKeepsItAtTheStartLine) {
  Floor(0, 8);  // a downhill that would otherwise roll it away
  Player* p = Make();
  Frames(5);
  p->PointerIsUp();
  Seconds(1);
  EXPECT_EQ(p->State, State::Ready);
  EXPECT_NEAR(p->CurrentVelocity().z, 0, 1e-3);
  EXPECT_NEAR(p->GetTransform().Position().z, 0, 0.05);
}

TEST_F(Runner, PressWalksAndAPressWhileWalkingChangesOnlyThePose) {
  Floor();
  Player* p = Make();
  Frames(5);
  p->PointerIsDown();
  EXPECT_EQ(p->State, State::Walking);
  Seconds(1);
  EXPECT_GT(p->CurrentVelocity().z, 2);
  p->PointerIsDown();
  EXPECT_EQ(p->State, State::Walking);
  EXPECT_FLOAT_EQ(p->coll->Height(), 1.1f);
  EXPECT_EQ(p->hero->state, Zel::Hero::StateMode::NotRotating);
}

TEST_F(Runner, JumpKeepsNoBackwardSpeedAndHonoursSetTo) {
  Floor();
  auto& jump = Zel::Config::Gameplay().character.movement.jump;
  jump = {};
  jump.force = {0, 3, 0};
  jump.addVelocity = {0, 4, 1};
  jump.setTo = {-1, 12, -1};
  Player* p = Make();
  Frames(5);
  Roll(p);
  ASSERT_EQ(p->State, State::Rolling);
  ASSERT_TRUE(p->isGrounded);
  p->rigid->SetVelocity({0, 0, -3});
  p->PointerIsDown();
  EXPECT_EQ(p->State, State::Rolling);
  EXPECT_FLOAT_EQ(p->CurrentVelocity().y, 12);
  EXPECT_NEAR(p->CurrentVelocity().z, 1, 1e-4);  // clamped to 0, then 1 forward added
}

TEST_F(Runner, ParachuteOpensOnlyWhenFallingFastAndMovingForward) {
  struct Case {
    glm::vec3 velocity;
    bool opens;
  };
  for (Case c : {Case{{0, -3, 2}, false}, Case{{0, -10, -1}, false}, Case{{0, -10, 0}, true}}) {
    Player* p = Make(0, 0, false, 40);
    Frames(2);
    Roll(p);  // in the air the release leaves it rolling
    ASSERT_EQ(p->State, State::Rolling);
    ASSERT_FALSE(p->isGrounded);
    p->rigid->SetVelocity(c.velocity);
    p->PointerIsDown();
    EXPECT_EQ(p->parachute->state == Zel::Parachute::StateMode::Open, c.opens) << c.velocity.y;
    if (!c.opens) {
      EXPECT_FLOAT_EQ(p->CurrentVelocity().y, c.velocity.y);  // and no jump
    }
    World::Get().DestroyNow(p->GetSceneObject());
  }
}

TEST_F(Runner, OpenParachuteKeepsItsTimerAndTiltsAtMostRotationMax) {
  Player* p = Make(0, 0, false, 40);
  Frames(2);
  p->PointerIsDown();
  p->PointerIsUp();  // rolling in the air: the body keeps its forward speed
  Zel::Parachute* chute = p->parachute.Get();
  chute->ChangeState(Zel::Parachute::StateMode::Open, true);
  EXPECT_FLOAT_EQ(chute->idleTime, 0.25f);
  Frames(3);
  float left = chute->idleTime;
  EXPECT_LT(left, 0.25f);
  chute->ChangeState(Zel::Parachute::StateMode::Open, true);
  EXPECT_FLOAT_EQ(chute->idleTime, left);
  p->rigid->SetVelocity({0, 0, 20});
  Frames(3);
  glm::quat tilt = chute->visual->GetTransform().LocalRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(tilt * glm::inverse(Transform::Euler({-32, 0, 0})))), 0, 0.1);
  Seconds(0.5);
  EXPECT_TRUE(chute->idling);
}

TEST_F(Runner, LegsStepTowardTheirRearLimitWhenMovingBackward) {
  Player* p = Make();
  Frames(2);
  Zel::Leg* leg = p->legManager->legs[0].Get();
  float z = leg->GetTransform().Position().z;
  leg->lastPosZ = z + 1;
  EXPECT_EQ(leg->FinalTargetPos(), leg->rearTarget->GetTransform().Position());
  leg->lastPosZ = z;
  EXPECT_EQ(leg->FinalTargetPos(), leg->frontTarget->GetTransform().Position());
}

TEST_F(Runner, PlantedFootStaysStillInsideTheStride) {
  Floor();
  Player* p = Make();
  Frames(5);
  p->PointerIsDown();  // walking: the legs target the ground
  Frames(2);
  Zel::Leg* leg = p->legManager->legs[0].Get();
  p->rigid->SetVelocity({0, 0, 0});
  leg->target = glm::mix(leg->rearTarget->GetTransform().Position(),
                         leg->frontTarget->GetTransform().Position(), 0.5f);
  leg->lerpingTarget = false;
  glm::vec3 before = leg->target;
  Frames(5);
  EXPECT_NEAR(leg->target.z, before.z, 1e-4);
}

TEST_F(Runner, BotFarAheadStandsByInTheReadyPose) {
  Floor(0, 0, {20, 1, 400});
  Player* you = Make(0, 0);
  Player* bot = Make(1, 1, true);
  Zel::Playground::player = you;
  auto* driver = bot->GetSceneObject()->AddComponent<Zel::PlayerBot>();
  Frames(3);
  driver->maxDistance = 10.5f;
  bot->PointerIsDown();
  ASSERT_EQ(bot->State, State::Walking);
  bot->GetTransform().SetPosition({0.75f, 1.12f, 11.0f});
  Frames(2);  // it sees the lead in one step and stands by at the next
  EXPECT_EQ(bot->State, State::Rolling);
  EXPECT_FLOAT_EQ(bot->coll->Height(), 2.1f);
  EXPECT_EQ(bot->legManager->legs[0]->state, Zel::Leg::StateMode::TPos);
  EXPECT_TRUE(driver->canParachute);  // first redraw only after 2 s
}

TEST_F(Runner, BotFarBehindDropsItsDragUntilItIsBackInTouch) {
  Floor(0, 0, {20, 1, 400});
  Zel::Config::Difficulty().botCatchUp = 30;
  const float drag = Zel::Playground::BotDrag(Zel::PlayInfo::level.index);
  ASSERT_GT(drag, 0);
  Player* you = Make(0, 0);
  Player* bot = Make(1, 1, true);
  bot->rigid->SetDrag(drag);
  Zel::Playground::player = you;
  bot->GetSceneObject()->AddComponent<Zel::PlayerBot>();
  Frames(2);
  for (auto [lead, expected] : {std::pair{10.0f, drag}, {31.0f, 0.0f}, {29.0f, drag}}) {
    you->GetTransform().SetPosition({-0.75f, 1.12f, bot->GetTransform().Position().z + lead});
    Frames(1);
    EXPECT_FLOAT_EQ(bot->rigid->Drag(), expected) << "player " << lead << " m ahead";
  }
}

TEST_F(Runner, HoldingBotGetsTheHoldBeforeTheRelease) {
  Floor();
  Player* you = Make(0, 0);
  Player* bot = Make(1, 1, true);
  Zel::Playground::player = you;
  auto* driver = bot->GetSceneObject()->AddComponent<Zel::PlayerBot>();
  Frames(3);
  // Slow on level ground: it pressed in its first step, and pressing on made that a hold.
  EXPECT_EQ(bot->State, State::Walking);
  EXPECT_EQ(driver->state, Zel::PlayerBot::State::Hold);
  std::vector<std::string> told;
  bot->OnPressed.Add([&](const Zel::PressRecord& r) { told.push_back(r.ToText()); });
  // Fast on the flat with nothing rising ahead: the holding bot lets go.
  bot->rigid->SetVelocity({0, 0, 12});
  Frames(2);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], "hu");
  EXPECT_EQ(driver->state, Zel::PlayerBot::State::Up);
  EXPECT_EQ(bot->State, State::Rolling);
}

// The gauge lives on the HUD that sits beside the combo under the hero model.
TEST_F(Runner, ComboGaugeFillsOnTheHudOfRealRunnerTemplates) {
  Floor(0, 0, {20, 1, 2000});
  for (int hero : {0, 7, 22}) {
    Player* p = Make(hero, 0, hero != 0);
    Frames(2);
    ASSERT_TRUE(p->combo && p->playerUI);
    EXPECT_EQ(p->combo->playerUI.Get(), p->playerUI.Get()) << "hero " << hero;
    p->PointerIsDown();
    p->PointerIsUp();
    for (int f = 0; f < 60; ++f) {
      p->rigid->SetVelocity({0, 0, 15});
      Frames(1);
    }
    EXPECT_GT(p->playerUI->comboFiller->fillAmount, 0.1f) << "hero " << hero;
    EXPECT_NEAR(p->playerUI->comboPercent, p->combo->Value() / Zel::Config::Combo().count, 0.02f);
    World::Get().DestroyNow(p->GetSceneObject());
  }
}

// Once the player's runner is across the line the ranks are settled and a bot short of the line
// hurries: its gauge fills fast, shown on its HUD, and gives it the push. Not before the
// player's crossing, and not without the setting.
TEST_F(Runner, BotsShortOfTheLineHurryOnceThePlayerIsAcross) {
  Floor(0, 0, {20, 1, 2000});
  for (float seconds : {0.0f, 1.0f}) {
    Zel::Config::Difficulty().botHurrySeconds = seconds;
    Player* you = Make(0, 0);
    Player* bot = Make(1, 1, true);
    Zel::Playground::player = you;
    auto* driver = bot->GetSceneObject()->AddComponent<Zel::PlayerBot>();
    you->GetTransform().SetPosition({2.25f, 1.12f, 150});  // far ahead
    Frames(2);
    driver->minVelocity = 8;  // above the walking speed: too slow to fill the gauge itself
    Seconds(1);
    EXPECT_EQ(bot->combo->Value(), 0) << "no hurry before the player's crossing";

    you->LevelEndEnteryCollided();
    bool fired = false;
    float shown = 0;
    for (int f = 0; f < 90; ++f) {
      Frames(1);
      fired = fired || bot->combo->isOnCombo;
      shown = std::max(shown, bot->playerUI->comboPercent);
    }
    EXPECT_EQ(fired, seconds > 0) << "hurry " << seconds;
    EXPECT_EQ(shown > 0.5f, seconds > 0) << "hurry " << seconds;
    for (Player* p : {you, bot}) World::Get().DestroyNow(p->GetSceneObject());
  }
}

}  // namespace RaceTest
