/*
 * Compares the motion of rigid bodies with values worked out by hand for the fixed step of 0.02 s.
 * The cases push, teleport, freeze or reweigh a body, step the simulation and read back its
 * velocity and pose. Others feed in zero, negative, infinite or NaN values and require that the
 * body and its neighbour stay finite and that errors are logged. The expected numbers hold for
 * this step length and order of integration, not for the continuous formulas.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace PhysicsTest {

namespace {
// Must equal the fixture's frame time, since the expected velocities are computed from it.
constexpr float kDt = 0.02f;

// One row of the force table. The two expected speeds differ because Force and Acceleration act
// during the next step, while Impulse and VelocityChange show in the velocity at once.
struct ForceCase {
  const char* name;
  ForceMode mode;
  glm::vec3 push;
  float mass;
  float drag;
  float immediate;  // x velocity right after the call
  float afterStep;  // x velocity after one step, by hand
};
}  // namespace

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, ForceModesAndDragGiveHandComputedVelocities) {
  // Worked for force with drag: 10 / 2 = 5, times 0.02 is 0.1, divided by 1.06 gives about 0.094.
  const ForceCase cases[] = {
      // Force: v = (F / m) dt / (1 + d dt)
      {"force", ForceMode::Force, {10, 0, 0}, 2, 0, 0, 5 * kDt},
      {"force with drag", ForceMode::Force, {10, 0, 0}, 2, 3, 0, 5 * kDt / (1 + 3 * kDt)},
      // Acceleration ignores the mass.
      {"acceleration", ForceMode::Acceleration, {10, 0, 0}, 4, 0, 0, 10 * kDt},
      // Impulse: v = J / m at once, then drag.
      {"impulse", ForceMode::Impulse, {10, 0, 0}, 2, 0, 5, 5},
      {"impulse with drag", ForceMode::Impulse, {10, 0, 0}, 2, 1, 5, 5 / (1 + kDt)},
      // Velocity change ignores the mass.
      {"velocity change", ForceMode::VelocityChange, {3, 0, 0}, 7, 0.5f, 3, 3 / (1 + 0.5f * kDt)},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows put their balls at the same point, so each row runs in a context of its own.
    TestSupport::TestContext row({.frameSeconds = 0.02, .dataFolder = false});
    SceneObject* o = Ball({0, 5, 0});
    auto* body = o->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(c.mass);
    body->SetDrag(c.drag);
    Steps(1);
    body->AddForce(c.push, c.mode);
    EXPECT_NEAR(body->Velocity().x, c.immediate, 1e-6f);
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, c.afterStep, 1e-5f);
    // A continuous force lasts one step only.
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, c.afterStep / (1 + c.drag * kDt), 1e-5f);
  }
}

TEST_F(RigidbodyTest, DragShrinksVelocityEveryStepAndGravityAccelerates) {
  SceneObject* o = Ball({0, 100, 0});
  auto* body = o->GetComponent<Rigidbody>();
  body->SetDrag(2);
  body->SetUseGravity(false);
  body->SetVelocity({10, 0, 0});
  Steps(50);
  // Drag divides the speed by 1.04 in each step, which leaves about 1.41 of the 10 after 50 steps.
  EXPECT_NEAR(body->Velocity().x, 10 / std::pow(1 + 2 * kDt, 50.0f), 1e-4f);

  SceneObject* falling = Ball({10, 100, 0});
  auto* fb = falling->GetComponent<Rigidbody>();
  // Fifty steps make one second, so the speed reaches g. With 1 + 2 + ... + 50 = 1275 the drop is
  // 9.81 * 0.0004 * 1275, about 5.0 m, where the continuous formula would give 4.9.
  Steps(50);
  EXPECT_NEAR(fb->Velocity().y, -9.81f, 1e-3f);
  // Positions integrate the new velocity: sum of k * g * dt * dt for k = 1..50.
  EXPECT_NEAR(falling->GetTransform().Position().y, 100 - 9.81f * kDt * kDt * 1275, 1e-3f);
}

TEST_F(RigidbodyTest, VelocitySetAfterAVelocityChangeIsWhatTheStepStartsFrom) {
  // The jump's "set to" rule: the last write wins, whatever was added before it.
  SceneObject* o = Ball({0, 5, 0});
  auto* body = o->GetComponent<Rigidbody>();
  Steps(1);
  body->AddForce({0, 30, 0}, ForceMode::VelocityChange);
  // The value read already contains the 30 just added; replacing y must discard it without
  // touching x and z.
  glm::vec3 v = body->Velocity();
  v.y = 12;
  body->SetVelocity(v);
  EXPECT_FLOAT_EQ(body->Velocity().y, 12);
  Steps(1);
  EXPECT_NEAR(body->Velocity().y, 12 - 9.81f * kDt, 1e-5f);
}

TEST_F(RigidbodyTest, DynamicBodyWritesItsPoseAndTeleportsWhenMoved) {
  Floor();
  SceneObject* o = Ball({0, 3, 0});
  Seconds(2);
  EXPECT_NEAR(o->GetTransform().Position().y, 0.5f, 0.03f);
  o->GetTransform().SetPosition({5, 4, 0});
  auto* body = o->GetComponent<Rigidbody>();
  body->SetVelocity({0, 0, 0});
  Steps(1);
  EXPECT_NEAR(o->GetTransform().Position().x, 5, 1e-4f);
  // One step from rest drops the ball by just 0.004 m, so it must still be near y = 4.
  EXPECT_GT(o->GetTransform().Position().y, 3.9f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
  SceneObject* o = Ball({0, 5, 0});
  auto* body = o->GetComponent<Rigidbody>();
  body->SetConstraints(RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotation);
  body->SetVelocity({1, 1, 0});
  body->AddTorque({0, 0, 50}, ForceMode::VelocityChange);
  Steps(10);
  EXPECT_NEAR(o->GetTransform().Position().y, 5, 1e-5f);
  // Ten steps at 1 m/s cover 0.2 m along x, the axis left free.
  EXPECT_GT(o->GetTransform().Position().x, 0.15f);
  EXPECT_NEAR(glm::length(body->AngularVelocity()), 0, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsAMovingParentAndPushesOthers) {
  Floor();
  SceneObject* carrier = SceneObject::Create("Carrier");
  SceneObject* pusher = SceneObject::Create("Pusher", carrier);
  pusher->GetTransform().SetLocalPosition({0, 0.5f, 0});
  pusher->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  auto* kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->SetKinematic(true);
  SceneObject* ball = Ball({3, 0.5f, 0});
  Steps(5);

  // The parent moves 0.1 m a step toward the ball; the body goes with it and shoves the ball.
  for (int i = 0; i < 40; ++i) {
    carrier->GetTransform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->GetTransform().Position().x, 4, 1e-4f);
  EXPECT_NEAR(kinematic->Velocity().x, 5, 0.01f);  // 0.1 m per 0.02 s
  RaycastHit hit;
  // The ray checks that the physics shape moved along with the transform, not the transform alone.
  ASSERT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody, kinematic);
  // The box's front face ends at 4 + 0.5 = 4.5; a ball that was never pushed would still be at x =
  // 3.
  EXPECT_GT(ball->GetTransform().Position().x, 4.4f);  // pushed ahead of the box's face
}

TEST_F(RigidbodyTest, MassChangeKeepsVelocity) {
  SceneObject* o = Ball({0, 5, 0});
  auto* body = o->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 4});
  Steps(2);
  body->SetMass(body->Mass() / 0.5f);
  Steps(1);
  EXPECT_FLOAT_EQ(body->Mass(), 2);
  EXPECT_NEAR(body->Velocity().z, 4, 1e-5f);
  body->SetMass(body->Mass() * 0.5f);
  EXPECT_FLOAT_EQ(body->Mass(), 1);
  // Twice as heavy, half the push.
  body->SetMass(2);
  body->AddForce({0, 0, 2}, ForceMode::Impulse);
  // The body still moves at 4, and an impulse of 2 on mass 2 adds 1.
  EXPECT_NEAR(body->Velocity().z, 5, 1e-5f);
}

TEST_F(RigidbodyTest, BadValuesAreRefusedAndDoNotSpread) {
  Floor();
  SceneObject* a = Ball({0, 0.5f, 0});
  // Just 0.2 m from the first ball, so that bad numbers would have a neighbour to spread to.
  SceneObject* b = Ball({1.2f, 0.5f, 0});
  auto* ba = a->GetComponent<Rigidbody>();
  auto* bb = b->GetComponent<Rigidbody>();
  Steps(2);
  const float nan = std::nanf("");
  const float inf = INFINITY;
  ba->SetMass(0);
  ba->SetMass(-3);
  ba->SetMass(nan);
  EXPECT_FLOAT_EQ(ba->Mass(), 1);
  ba->SetVelocity({nan, 0, 0});
  ba->AddForce({0, inf, 0});
  ba->AddForce({nan, 0, 0}, ForceMode::Impulse);
  ba->AddTorque({nan, 0, 0});
  ba->SetDrag(-1);
  ba->SetPosition({nan, 0, 0});
  // Nine bad calls were made above, and one error for each meets this bound.
  EXPECT_GE(errors.size(), 9u);
  Steps(20);
  for (SceneObject* o : {a, b}) {
    glm::vec3 p = o->GetTransform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  EXPECT_TRUE(std::isfinite(bb->Velocity().x));
  EXPECT_NEAR(a->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, ABodyThatBlowsUpIsPutBackAndOthersStaySane) {
  Floor();
  SceneObject* wild = Ball({0, 0.5f, 0});
  SceneObject* calm = Ball({1.5f, 0.5f, 0});
  Steps(2);
  // Far enough that its position overflows within a second.
  wild->GetComponent<Rigidbody>()->SetVelocity({3e38f, -3e38f, 3e38f});
  // At 3e38 m/s a step covers 6e36 m. A float ends near 3.4e38, so plain integration would
  // overflow after about 57 steps, and 80 go past that point.
  Steps(80);
  for (SceneObject* o : {wild, calm}) {
    glm::vec3 p = o->GetTransform().Position();
    glm::vec3 v = o->GetComponent<Rigidbody>()->Velocity();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << o->Name();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << o->Name();
  }
  EXPECT_NEAR(calm->GetTransform().Position().y, 0.5f, 0.03f);
  EXPECT_FALSE(errors.empty());
}

TEST_F(RigidbodyTest, ColliderWithoutABodyIsStaticAndABodyWithoutCollidersFalls) {
  SceneObject* wall = SceneObject::Create("Wall");
  wall->AddComponent<BoxCollider>();
  SceneObject* lone = SceneObject::Create("Lone");
  lone->GetTransform().SetPosition({5, 10, 0});
  auto* body = lone->AddComponent<Rigidbody>();
  Seconds(1);
  // Compared exactly, because nothing may move a collider that has no body.
  EXPECT_EQ(wall->GetTransform().Position(), glm::vec3(0));
  EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
  EXPECT_TRUE(errors.empty());
}

}  // namespace PhysicsTest
