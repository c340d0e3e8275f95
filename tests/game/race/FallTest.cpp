#include "RaceFixture.h"

namespace RaceTest {

// A runner thrown off the track falls until it is deep under its last footing with no floor
// below, then stands again where it last stood; a long drop onto floor is left alone.
TEST_F(RaceFixture, ARunnerOffTheTrackIsSetBackWhereItLastStood) {
  SceneObject* root = Zel::Playground::Instance()->GetSceneObject();
  SceneObject* top = Floor(0, 0, {10, 1, 40});
  auto* p = Zel::Factory::Players::Create(0, root, 0, false)->GetComponent<Zel::Player>();
  Zel::Playground::player = p;
  p->GetTransform().SetPosition({0, 1.2f, 0});
  Seconds(1);
  ASSERT_TRUE(p->isGrounded);
  const glm::vec3 stood = p->GetTransform().Position();

  // Off the side, over nothing.
  p->rigid->SetPosition({30, stood.y, 0});
  float lowest = stood.y;
  bool setBack = false;
  for (int f = 0; f < 60 * 10 && !setBack; ++f) {
    Frames(1);
    const glm::vec3 at = p->GetTransform().Position();
    lowest = std::min(lowest, at.y);
    setBack = at.y > lowest + 20;
  }
  ASSERT_TRUE(setBack) << "still falling at y " << p->GetTransform().Position().y;
  EXPECT_LT(lowest, stood.y - 55);
  const glm::vec3 back = p->GetTransform().Position();
  EXPECT_NEAR(back.x, stood.x, 0.5f);
  EXPECT_NEAR(back.z, stood.z, 0.5f);
  Seconds(1);
  EXPECT_TRUE(p->isGrounded) << "it stands on the track again";

  // A deep drop with floor below is a jump, not a fall off the track.
  World::Get().DestroyNow(top);
  Floor(-150, 0, {10, 1, 40});
  p->rigid->SetPosition({0, stood.y, 0});
  Seconds(1);
  float low = 1e9f;
  for (int f = 0; f < 60 * 8; ++f) {
    Frames(1);
    low = std::min(low, p->GetTransform().Position().y);
  }
  EXPECT_LT(low, -140) << "it reached the floor far below";
}

// A fast landing can carry a runner through the thin floor in one step. Under the track, with
// no floor below, it is put back on top at once where it went through, with its forward speed,
// instead of drifting on under the track until the deep-fall rule takes it back.
TEST_F(RaceFixture, ARunnerThroughTheFloorIsPutBackOnTopAtOnce) {
  SceneObject* root = Zel::Playground::Instance()->GetSceneObject();
  Floor(0, 0, {10, 1, 200});
  auto* p = Zel::Factory::Players::Create(0, root, 0, false)->GetComponent<Zel::Player>();
  Zel::Playground::player = p;
  p->GetTransform().SetPosition({0, 1.2f, 0});
  Seconds(1);
  p->PointerIsDown();
  Frames(3);
  p->PointerIsUp();  // rolling
  Seconds(0.5);
  ASSERT_TRUE(p->isGrounded);

  p->rigid->SetPosition({0, -4, 20});
  p->rigid->SetVelocity({0, -30, 25});
  Frames(3);
  const glm::vec3 at = p->GetTransform().Position();
  EXPECT_GT(at.y, 0) << "still under the floor";
  EXPECT_GT(at.z, 20);
  EXPECT_LT(at.z, 25);
  EXPECT_GT(p->CurrentVelocity().z, 20) << "it keeps running";
  Seconds(1);
  EXPECT_TRUE(p->isGrounded);
  EXPECT_GT(p->GetTransform().Position().z, 35);
}

}  // namespace RaceTest
