/*
 * Runs particle systems for counted frames and checks how many particles live, where they are and
 * whether the system still plays. Make gives each system a fixed seed, a ten-second lifetime and
 * thirty particles a second, and tests change fields from there before running the loop. Sixty
 * frames are one second, so expected counts follow from rate and time.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
  }
  void TearDown() override { context_.reset(); }
  ParticleSystem* Make(const char* name, SceneObject* parent = nullptr) {
    auto* ps = SceneObject::Create(name, parent)->AddComponent<ParticleSystem>();
    // The seed makes runs repeatable, and the long lifetime keeps deaths out of the counts in
    // short runs.
    ps->randomSeed = 3;
    ps->startLifetime = 10;
    ps->rateOverTime = 30;
    return ps;
  }

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateOverTimeAndStopsAfterItsDuration) {
  ParticleSystem* ps = Make("Fx");
  ps->looping = false;
  ps->duration = 1;
  ps->burstCount = 5;
  EngineLoop::Get().RunFrames(30);  // half a second
  // The burst of 5 plus 30 a second for half a second; one particle of slack allows for rounding
  // at frame edges.
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 5 + 15, 1);
  EXPECT_TRUE(ps->IsPlaying());
  EngineLoop::Get().RunFrames(60);  // past the duration: 30 per second for one second, no more
  EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 5 + 30, 1);
  EXPECT_FALSE(ps->IsPlaying());
  // Playing means still emitting, while alive also covers particles that are left.
  EXPECT_TRUE(ps->IsAlive());
  // Particles die at the end of their lifetime; then the system is no longer alive.
  EngineLoop::Get().RunFrames(600);
  // The runs add up to 690 frames, or 11.5 s, and the last particle, born at about 1 s, dies at
  // about 11 s.
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingKeepsEmittingAndCapsAtMaxParticles) {
  ParticleSystem* ps = Make("Fx");
  ps->duration = 0.5f;
  ps->maxParticles = 50;
  // Five seconds at 30 a second would make 150 particles, and none is old enough to die, so the
  // count stays exactly at the cap.
  EngineLoop::Get().RunFrames(60 * 5);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 50u);
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildren) {
  ParticleSystem* root = Make("Fx");
  // Both systems are told not to start by themselves before the first frame runs, so the zero
  // count below holds until Play.
  root->playOnAwake = false;
  ParticleSystem* child = Make("Sparks", root->GetSceneObject());
  child->playOnAwake = false;
  EngineLoop::Get().RunFrames(2);
  EXPECT_EQ(child->ParticleCount(), 0u);

  root->Play();
  EXPECT_TRUE(child->IsPlaying());
  EngineLoop::Get().RunFrames(30);
  EXPECT_GT(child->ParticleCount(), 0u);
  root->Stop();  // emission stops, particles stay
  EXPECT_FALSE(child->IsPlaying());
  const size_t left = child->ParticleCount();
  EngineLoop::Get().RunFrames(10);
  // Ten frames are far shorter than the lifetime, so an unchanged count shows that emission
  // stopped and nothing was removed.
  EXPECT_EQ(child->ParticleCount(), left);
  root->Clear(false);  // only the root
  EXPECT_EQ(root->ParticleCount(), 0u);
  EXPECT_EQ(child->ParticleCount(), left);
  // Passing false leaves the children out, so the child stays stopped.
  root->Play(false);
  EXPECT_FALSE(child->IsPlaying());
  root->Stop(true, true);  // stop and clear everything
  EXPECT_EQ(child->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindLocalOnesFollow) {
  for (auto space : {ParticleSystem::Space::World, ParticleSystem::Space::Local}) {
    ParticleSystem* ps = Make("Fx");
    ps->simulationSpace = space;
    // With no speed the particle stays where it was emitted, so a change in its world position can
    // come only from moving the object.
    ps->startSpeed = 0;
    ps->playOnAwake = false;
    EngineLoop::Get().RunFrames(1);
    ps->Emit(1);
    // No frame runs after the move: the two spaces must already differ in how WorldPosition reads
    // the particle.
    ps->GetTransform().SetPosition({10, 0, 0});
    const glm::vec3 p = ps->WorldPosition(ps->Particles().front());
    if (space == ParticleSystem::Space::World)
      EXPECT_EQ(p, glm::vec3(0));
    else
      EXPECT_EQ(p, glm::vec3(10, 0, 0));
    ps->GetSceneObject()->SetActive(false);
  }
}

TEST_F(ParticleSystemTest, SpeedDirectionFollowsTheConeAroundForward) {
  ParticleSystem* ps = Make("Fx");
  ps->playOnAwake = false;
  ps->coneAngle = 0;
  ps->startSpeed = 2;
  ps->gravityModifier = 0;
  ps->GetTransform().SetEulerAngles({-90, 0, 0});  // forward turns to +y
  EngineLoop::Get().RunFrames(1);
  ps->Emit(1);
  EngineLoop::Get().RunFrames(30);
  const glm::vec3 p = ps->WorldPosition(ps->Particles().front());
  // Speed 2 for half a second moves the particle 1 unit, along y alone because the cone has no
  // spread and gravity is off.
  EXPECT_NEAR(p.y, 1.0f, 0.02f);
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_NEAR(p.z, 0, 1e-3f);
}
