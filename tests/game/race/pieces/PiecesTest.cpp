/*
 * Drives the track pieces one at a time with hand-built trigger boxes and runners, on a clock of
 * 0.02 s a step. A test parks a runner with Rolling and moves it in with Enter, which runs one
 * step so that the contact is noticed; the configuration a piece reads has to be set before that.
 * Results are read back from the body, the runner's flags and the recorded sounds and vibrations,
 * which are shared static state that the fixture's SetUp resets.
 */
#include <algorithm>

#include "PiecesFixture.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/ParticleSystem.h"
#include "frame/Messages.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Road.h"
#include "game/race/pieces/Booster.h"
#include "game/race/pieces/Effector.h"
#include "game/race/pieces/IgnoreInput.h"
#include "game/race/pieces/MassModifier.h"
#include "game/race/pieces/Obstacle.h"
#include "game/race/pieces/Spring.h"
#include "game/race/pieces/WaterPipe.h"

namespace PiecesTest {

using Zel::Player;

namespace {
int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}
}  // namespace

class PiecesTest : public PiecesFixture {
 protected:
  // A runner that rolls freely, parked away from the pieces until Enter moves it in.
  Player* Rolling(bool bot = false, const char* name = "Runner", glm::vec3 velocity = {}) {
    // Each runner gets its own spot, z = 0, 5, 10 and so on at x = 50, so parked bodies do not
    // touch. The velocity is set last, after the step, the press and the release, so that the
    // piece receives the given value.
    Player* p = Runner({50, 0, parked_++ * 5.0f}, bot, name);
    Steps(1);
    p->PointerIsDown();
    p->PointerIsUp();
    p->GetComponent<Rigidbody>()->SetVelocity(velocity);
    return p;
  }
  void Enter(Player* p, const glm::vec3& at) {
    p->GetTransform().SetPosition(at);
    Steps(1);
  }
  static Rigidbody* Body(Player* p) { return p->GetComponent<Rigidbody>(); }

  int parked_ = 0;
};

// A booster turned to face +x: forward (1, 0, 0), right (0, 0, -1), up (0, 1, 0).
TEST_F(PiecesTest, BoosterReadsYAsForwardAndZAsUpAndSetToReplacesTheWholeVelocity) {
  // -1 in all three axes of setTo means unset, and addVelocity scaled by effectFactor is added
  // instead. Once an axis is set, the three numbers are used as they stand, which is why the
  // second row ends with y = -1 and not the -3 the runner brought.
  struct Case {
    glm::vec3 setTo;
    glm::vec3 expected;
  } cases[] = {
      // Kept: (0, -3, 0) + right * 1 + up * 2 * 0.5 + forward * 10 * 2.
      {{-1, -1, -1}, {20, -2, -1}},
      // 20 along the booster's forward, -1 along its up, 0 along its right.
      {{0, 20, -1}, {20, -1, 0}},
  };
  auto* booster = Piece<Zel::Booster>({0, 0, 0}, {2, 2, 2}, {0, 90, 0});
  booster->effectFactor = {1, 2, 0.5f};
  Zel::Config::Gameplay().booster.addVelocity = {1, 10, 2};
  for (const Case& c : cases) {
    Zel::Config::Gameplay().booster.setTo = c.setTo;
    Player* p = Rolling(false, "Runner", {0, -3, 0});
    Enter(p, {0, 0, 0});
    ExpectVec(Body(p)->Velocity(), c.expected);
    p->GetSceneObject()->SetActive(false);
  }
}

TEST_F(PiecesTest, SpringSetToFixesOneWorldAxisAndKeepsTheOthers) {
  auto* spring = Piece<Zel::Spring>({0, 0, 0}, {2, 2, 2}, {0, 90, 0});
  spring->effectFactor = {1, 1, 2};
  Zel::Config::Gameplay().spring.addVelocity = {1, 2, 3};
  // Here y is up and z forward, unlike the booster, and -1 keeps its axis even when another is
  // set. With forward +x and right -z the sum is (0 + 6, -3 + 2, 4 - 1) = (6, -1, 3) before y is
  // replaced.
  Zel::Config::Gameplay().spring.setTo = {-1, 15, -1};
  Player* p = Rolling(false, "Runner", {0, -3, 4});
  Enter(p, {0, 0, 0});
  // (0, -3, 4) + right * 1 + up * 2 + forward * 3 * 2, then y := 15.
  ExpectVec(Body(p)->Velocity(), {6, 15, 3});
}

TEST_F(PiecesTest, OnlyThePlayersRunnerSoundsAndVibratesBotsGetTheSamePush) {
  Piece<Zel::Booster>({0, 0, 0});
  Piece<Zel::Spring>({0, 0, 10});
  Zel::Config::Gameplay().booster.setTo = {-1, -1, 7};
  Zel::Config::Gameplay().spring.setTo = {-1, 9, -1};
  Zel::Config::StaticData().vibration.booster = 120;
  Zel::Config::StaticData().vibration.spring = 80;
  Player* bot = Rolling(true, "Bot");
  Enter(bot, {0, 0, 0});
  EXPECT_FLOAT_EQ(Body(bot)->Velocity().y, 7);
  Enter(bot, {0, 0, 10});
  EXPECT_FLOAT_EQ(Body(bot)->Velocity().y, 9);
  EXPECT_TRUE(Played().empty());
  EXPECT_TRUE(vibrations().empty());

  Player* me = Rolling(false, "Me");
  Enter(me, {0, 0, 0});
  Enter(me, {0, 0, 10});
  EXPECT_FLOAT_EQ(Body(me)->Velocity().y, 9);
  EXPECT_EQ(Played(), (std::vector<std::string>{"booster", "spring"}));
  EXPECT_EQ(vibrations(), (std::vector<int>{120, 80}));
}

TEST_F(PiecesTest, MassModifierRoundTripRestoresTheMassAndIgnoresOtherBodies) {
  for (float factor : {0.5f, 0.25f, 2.0f}) {
    auto* zone = Piece<Zel::MassModifier>({0, 0, 0});
    zone->factor = factor;
    Player* p = Rolling();
    Body(p)->SetMass(2);
    Enter(p, {0, 0, 0});
    // Entering divides the mass by factor, so 2 becomes 4, 8 and 1 for the three factors; leaving
    // brings back 2.
    EXPECT_FLOAT_EQ(Body(p)->Mass(), 2 / factor) << factor;
    Steps(5);  // staying inside changes nothing more
    EXPECT_FLOAT_EQ(Body(p)->Mass(), 2 / factor) << factor;
    Enter(p, {0, 0, 30});
    EXPECT_FLOAT_EQ(Body(p)->Mass(), 2) << factor;
    // The zones of this loop share one position; the old one is switched off so that the next
    // runner meets a single factor.
    zone->GetSceneObject()->SetActive(false);
    p->GetSceneObject()->SetActive(false);
  }
  Piece<Zel::MassModifier>({0, 0, -20});
  SceneObject* ball = SceneObject::Create("Ball");  // on "Default": not a runner
  ball->GetTransform().SetPosition({0, 0, -20});
  ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
  auto* body = ball->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(3);
  Steps(3);
  EXPECT_FLOAT_EQ(body->Mass(), 3);
}

TEST_F(PiecesTest, IgnoreInputZoneMutesPressesOnlyWhileInside) {
  Piece<Zel::IgnoreInput>({0, 0, 0});
  Player* p = Rolling();
  Enter(p, {0, 0, 0});
  EXPECT_TRUE(p->IgnoreInput);
  p->PointerIsDown();
  EXPECT_FALSE(p->pointerIsDown);
  Enter(p, {0, 0, 30});
  EXPECT_FALSE(p->IgnoreInput);
}

TEST_F(PiecesTest, EffectorTypeFilterLeavesTheEffectorForTheRunnerItWaitsFor) {
  using T = Zel::Effector::TrigType;
  struct Case {
    T type;
    bool firstIsBot;  // who comes first; the other kind comes second
    bool firstActs;
  } cases[] = {{T::Both, true, true},
               {T::Player, true, false},
               {T::Bot, false, false},
               {T::Player, false, true}};
  float z = 0;
  for (const Case& c : cases) {
    auto* fx = Piece<Zel::Effector>({0, 0, z});
    fx->trigType = c.type;
    SceneObject* gone = SceneObject::Create("Gone");
    SceneObject* shown = SceneObject::Create("Shown");
    shown->SetActive(false);
    fx->destoryThese = {gone};
    fx->activateThese = {shown};
    // A Ref goes empty when its object is destroyed, while the plain pointers `fx` and `gone`
    // would dangle. An empty `ref` below therefore means that the effector has acted and is gone.
    Ref<Zel::Effector> ref(fx);
    Ref<SceneObject> goneRef(gone);

    Enter(Rolling(c.firstIsBot), {0, 0, z});
    EXPECT_EQ(!ref, c.firstActs) << int(c.type);
    EXPECT_EQ(!goneRef, c.firstActs);
    EXPECT_EQ(shown->ActiveSelf(), c.firstActs);
    // A runner of the wrong kind must not use the effector up: the first one is not moved away,
    // and one of the other kind enters the same box.
    if (!c.firstActs) {
      Enter(Rolling(!c.firstIsBot), {0, 0, z});
      EXPECT_FALSE(ref) << int(c.type);
      EXPECT_FALSE(goneRef);
      EXPECT_TRUE(shown->ActiveSelf());
    }
    z += 10;
  }
}

TEST_F(PiecesTest, EffectorOnASolidBodyActsOnTheRunnerThatHitsIt) {
  SceneObject* wall = SceneObject::Create("Wall");
  wall->GetTransform().SetPosition({50, 0, 200});
  wall->AddComponent<BoxCollider>()->SetSize({3, 3, 1});
  Ref<Zel::Effector> fx(wall->AddComponent<Zel::Effector>());
  Player* p = Rolling(false, "Runner");
  p->GetTransform().SetPosition({50, 0, 197});
  // The wall's near face is at z = 199.5 and the capsule reaches 0.4 ahead, so from 197 the runner
  // has 2.1 m to go: about 0.26 s at 8 m/s, well inside the second that follows.
  Body(p)->SetVelocity({0, 0, 8});
  Seconds(1);
  EXPECT_FALSE(fx);
}

namespace {
// Keeps the transform that each OnGrenade message carries. The test puts it on the road, two
// levels above the effector, to catch what is sent from there.
struct GrenadeListener : Component, Lumora::IMessages {
  std::vector<const Transform*> got;
  void OnMessage(const Lumora::Messages::Param& p) override {
    if (!p.Is(Zel::GameMessage::OnGrenade)) return;
    if (auto* t = p.ValueAs<Transform*>()) got.push_back(*t);
  }
};
}  // namespace

TEST_F(PiecesTest, EffectorActsOnceFiresItsEffectFromTheRoadAndKeepsTheParticleAlive) {
  Zel::Road::path.clear();
  SceneObject* road = SceneObject::Create("Road");
  road->AddComponent<Zel::Road>();
  auto* listener = road->AddComponent<GrenadeListener>();
  SceneObject* group = SceneObject::Create("Group", road);
  SceneObject* holder = SceneObject::Create("Effector", group);
  holder->GetTransform().SetPosition({0, 0, 5});
  auto* fx = holder->AddComponent<Zel::Effector>();
  fx->grenade = true;
  fx->sound = Clip("boom");
  SceneObject* sparks = SceneObject::Create("Sparks", holder);
  auto* particle = sparks->AddComponent<ParticleSystem>();
  particle->playOnAwake = false;
  particle->looping = false;
  particle->duration = 0.5f;
  fx->particle = particle;
  fx->destoryThese = {holder};  // the particle must survive its old parent
  Player* p = Rolling();
  Steps(1);

  // Called directly, without a contact, so that both calls fall within one frame while the
  // effector still exists. The checks up to the next Steps rely on that too, as they still use
  // `holder`.
  EXPECT_TRUE(fx->Perform(p));
  EXPECT_FALSE(fx->Perform(p));  // a second contact before the end of the frame
  ASSERT_EQ(listener->got.size(), 1u);
  EXPECT_EQ(listener->got[0], &holder->GetTransform());
  EXPECT_EQ(Count(Played(), "boom"), 1);
  EXPECT_EQ(sparks->GetTransform().Parent(), nullptr);  // no playground here: the scene root
  ExpectVec(sparks->GetTransform().Position(), {0, 0, 5});
  EXPECT_TRUE(particle->IsPlaying());
  // Taken before stepping, since `sparks` must not be used once destroyed. After 2 steps, 0.04 s,
  // the object still lives; 25 more bring it to 0.54 s, past the duration of 0.5.
  Ref<SceneObject> sparksRef(sparks);
  Steps(2);
  EXPECT_TRUE(sparksRef);
  Seconds(0.5);
  EXPECT_FALSE(sparksRef);  // a one-shot effect goes after its duration
}

// Adds one pipe to the fixture: a trigger box of side 2 whose clip moves the child Holder from z =
// 0 to 10 over 2 s. The curve's path must match the child's name, and the pipe is handed its
// animation and its dummyParent here because no prefab supplies them.
class WaterPipeTest : public PiecesTest {
 protected:
  void SetUp() override {
    PiecesTest::SetUp();
    SceneObject* o = SceneObject::Create("Pipe");
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    holder = SceneObject::Create("Holder", o);
    auto* anim = o->AddComponent<Animation>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Ride";
    clip->length = 2;
    AnimationClip::Curve curve;
    curve.path = "Holder";
    curve.keys = {{0, {0, 0, 0, 0}}, {2, {0, 0, 10, 0}}};
    clip->curves.push_back(curve);
    anim->AddClip(clip);
    pipe = o->AddComponent<Zel::WaterPipe>();
    pipe->animation = anim;
    pipe->dummyParent = holder;
  }
  Zel::WaterPipe* pipe = nullptr;
  SceneObject* holder = nullptr;
};

TEST_F(WaterPipeTest, CatchesOneRunnerCarriesItAndReleasesItAtTheEndOfTheRide) {
  Zel::Config::Gameplay().waterPipe.releaseSpeed = {0, 2, 10};
  Player* me = Rolling(false, "Me");
  Enter(me, {0.8f, 0, 0});
  ASSERT_TRUE(pipe->inAction);
  EXPECT_EQ(me->GetTransform().Parent(), &holder->GetTransform());
  EXPECT_TRUE(Body(me)->IsKinematic());
  EXPECT_TRUE(me->IgnoreInput);
  EXPECT_EQ(Count(Played(), "waterPipeEnter"), 1);

  Player* bot = Rolling(true, "Bot");
  Enter(bot, {-0.8f, 0, 0});  // the pipe is busy
  EXPECT_EQ(bot->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(Body(bot)->IsKinematic());
  EXPECT_FALSE(bot->IgnoreInput);
  // It still stands in the trigger, so it is taken out before the ride ends and the pipe is free
  // again.
  bot->GetSceneObject()->SetActive(false);

  // These 30 steps put the ride a little past 0.6 s, and the 80 further down take it beyond the
  // clip's 2 s.
  Seconds(0.6);  // pulled onto the holder within magnetDuration
  ExpectVec(me->GetTransform().LocalPosition(), {0, 0, 0});
  EXPECT_GT(me->GetTransform().Position().z, 1.0f);  // riding with it
  Seconds(1.6);                                      // the ride's clip has ended
  EXPECT_FALSE(pipe->inAction);
  EXPECT_EQ(me->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(Body(me)->IsKinematic());
  EXPECT_FALSE(me->IgnoreInput);
  ExpectVec(Body(me)->Velocity(), {0, 2, 10});
  EXPECT_GT(me->GetTransform().Position().z, 9.0f);  // let go where the holder took it
  pipe->Release();                                   // nothing to release twice
  ExpectVec(Body(me)->Velocity(), {0, 2, 10});
}

TEST_F(PiecesTest, ObstacleClattersWithOneContactClipForAnyCollider) {
  SceneObject* wall = SceneObject::Create("Wall");
  wall->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
  wall->AddComponent<Zel::Obstacle>();
  SceneObject* ball = SceneObject::Create("Ball");  // not a runner
  ball->GetTransform().SetPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
  ball->AddComponent<Rigidbody>();
  Seconds(1.5);
  auto played = Played();
  // Either clip may play, so the counts are added. The ball falls 1.2 m, its underside going from
  // y = 1.7 to the wall's top at 0.5, and the size check below shows that contact after the first
  // hit adds no further sound.
  EXPECT_EQ(Count(played, "contact0") + Count(played, "contact1"), 1);
  EXPECT_EQ(played.size(), 1u);
}

}  // namespace PiecesTest
