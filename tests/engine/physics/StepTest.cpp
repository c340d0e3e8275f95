#include "engine/core/Routine.h"

#include "PhysicsFixture.h"

namespace PhysicsTest {

namespace {
std::vector<std::string> order;

struct Stepper : Component {
  Rigidbody* body = nullptr;
  void OnPhysicsStep() override { order.push_back("step y=" + Y()); }
  void OnTriggerEnter(Collider*) override { order.push_back("trigger y=" + Y()); }
  std::string Y() const { return std::to_string(static_cast<int>(body->Velocity().y * 1000)); }
  Routine WaitStep() {
    co_await NextPhysicsStep();
    order.push_back("routine y=" + Y());
  }
};
}  // namespace

class StepTest : public PhysicsFixture {};

TEST_F(StepTest, StepCallsThenWorldStepThenTriggerCallsThenRoutines) {
  order.clear();
  SceneObject* zone = SceneObject::Create("Zone");
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize({4, 4, 4});
  box->SetTrigger(true);
  SceneObject* ball = Ball({0, 0, 0});
  auto* s = ball->AddComponent<Stepper>();
  s->body = ball->GetComponent<Rigidbody>();
  Steps(1);
  order.clear();
  s->StartRoutine(s->WaitStep());
  Steps(1);
  // The component's step sees the velocity before this step's gravity; the trigger call and
  // the routine see it after.
  const std::vector<std::string> expected = {"step y=-196", "routine y=-392"};
  EXPECT_EQ(order, expected);

  // A new zone around the ball: its enter comes after the world step, before the routine.
  SceneObject* second = SceneObject::Create("Second");
  second->GetTransform().SetPosition(ball->GetTransform().Position());
  auto* box2 = second->AddComponent<BoxCollider>();
  box2->SetSize({2, 2, 2});
  box2->SetTrigger(true);
  order.clear();
  s->StartRoutine(s->WaitStep());
  Steps(1);
  const std::vector<std::string> withTrigger = {"step y=-392", "trigger y=-588", "routine y=-588"};
  EXPECT_EQ(order, withTrigger);
}

TEST_F(StepTest, FixedStepFollowsTheGameClockAndItsScale) {
  EngineLoop::Get().Reset();  // 60 frames a second: 50 steps a second
  SceneObject* ball = Ball({0, 100, 0});
  auto* body = ball->GetComponent<Rigidbody>();
  EngineLoop::Get().RunFrames(60);
  EXPECT_NEAR(body->Velocity().y, -9.81f, 0.01f);
  Time::SetTimeScale(0);
  glm::vec3 before = ball->GetTransform().Position();
  EngineLoop::Get().RunFrames(30);
  EXPECT_EQ(ball->GetTransform().Position(), before);
  Time::SetTimeScale(2);
  EngineLoop::Get().RunFrames(30);  // one second of game time
  EXPECT_NEAR(body->Velocity().y, -19.62f, 0.05f);
  EXPECT_LE(EngineLoop::Get().PhysicsStepsLastFrame(), EngineLoop::kMaxPhysicsSteps);
  Time::SetTimeScale(1);
}

TEST_F(StepTest, KinematicRideUnderAMovingHolderThenRelease) {
  // A body caught by a moving holder rides it kinematically, then is thrown out dynamic.
  SceneObject* holder = SceneObject::Create("Holder");
  holder->GetTransform().SetPosition({0, 5, 0});
  SceneObject* ball = Ball({2, 5, 0});
  auto* body = ball->GetComponent<Rigidbody>();
  Steps(1);
  const float y = ball->GetTransform().Position().y;
  body->SetKinematic(true);
  ball->GetTransform().SetParent(&holder->GetTransform(), true);
  for (int i = 0; i < 25; ++i) {
    holder->GetTransform().Translate({0, 0, 0.2f});
    Steps(1);
  }
  EXPECT_NEAR(ball->GetTransform().Position().z, 5, 1e-4f);
  EXPECT_NEAR(ball->GetTransform().Position().y, y, 1e-4f);
  EXPECT_NEAR(body->Velocity().z, 10, 0.01f);
  ball->GetTransform().SetParent(nullptr, true);
  body->SetKinematic(false);
  body->SetVelocity({0, 2, 10});
  Steps(1);
  EXPECT_NEAR(body->Velocity().z, 10, 1e-4f);
  EXPECT_NEAR(body->Velocity().y, 2 - 9.81f * 0.02f, 1e-4f);
  EXPECT_NEAR(ball->GetTransform().Position().z, 5.2f, 1e-3f);
}

}  // namespace PhysicsTest
