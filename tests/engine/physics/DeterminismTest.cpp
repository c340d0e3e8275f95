/*
 * Runs the same small scene three times and compares hashes of the final physics state. Four
 * capsules drop onto a tilted mesh plane and are pushed for three seconds by seeded forces. Equal
 * seeds must give equal hashes, and a different seed must change the hash, which shows that it
 * depends on the motion.
 */
#include "engine/assets/Mesh.h"
#include "engine/physics/MeshCollider.h"

#include "PhysicsFixture.h"

namespace PhysicsTest {

namespace {
// Pushes its body a little every step, from a seeded sequence.
struct Pusher : Component {
  uint32_t state = 1;
  void OnPhysicsStep() override {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so x lies in [-0.5, 0.5) and the sideways force in
    // [-10, 10).
    float x = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    GetComponent<Rigidbody>()->AddForce({x * 20, 0, 8}, ForceMode::Force);
  }
};
}  // namespace

class DeterminismTest : public PhysicsFixture {
 protected:
  uint64_t RunScene(uint32_t seed) {
    TestSupport::TestContext run({.frameSeconds = 0.02, .dataFolder = false});
    SceneObject* track = SceneObject::Create("Track");
    track->SetLayer(PhysicsLayers::NameToLayer("Floor"));
    track->GetTransform().SetEulerAngles({8, 0, 0});
    track->AddComponent<MeshCollider>()->SetMesh(MeshFactory::Plane(20, 60, 5, 15));
    for (int i = 0; i < 4; ++i) {
      SceneObject* runner = Capsule({i * 1.5f - 2.25f, 5, -20}, 0.5f, 2.1f);
      runner->GetComponent<Rigidbody>()->SetFreezeRotation(false);
      runner->AddComponent<Pusher>()->state = seed + i;
    }
    Seconds(3);
    return Physics::StateHash();
  }
};

TEST_F(DeterminismTest, SameInputsGiveTheSameTrajectories) {
  uint64_t first = RunScene(7);
  uint64_t second = RunScene(7);
  uint64_t other = RunScene(8);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
}

}  // namespace PhysicsTest
