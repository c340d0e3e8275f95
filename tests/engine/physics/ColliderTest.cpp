/*
 * Tests collider shapes and materials by stepping a small scene and looking at the outcome: where
 * bodies come to rest, what raycasts hit, and how many messages land in the fixture's errors list.
 * Setters are called both before and between steps, so changes to a live body are covered as well
 * as its first setup. Expected positions follow from geometry, with tolerances for solver slack.
 */
#include "engine/assets/Mesh.h"
#include "engine/physics/MeshCollider.h"

#include "PhysicsFixture.h"

namespace PhysicsTest {

class ColliderTest : public PhysicsFixture {};

TEST_F(ColliderTest, CapsuleHeightChangeTakesEffectWithoutAKick) {
  Floor();
  SceneObject* runner = Capsule({0, 0.6f, 0}, 0.5f, 1.1f);
  auto* capsule = runner->GetComponent<CapsuleCollider>();
  auto* body = runner->GetComponent<Rigidbody>();
  Seconds(1);
  // A capsule 1.1 m tall standing on a floor at y 0 has its centre at 0.55.
  EXPECT_NEAR(runner->GetTransform().Position().y, 0.55f, 0.02f);

  capsule->SetHeight(2.1f);  // half a metre longer at each end
  Steps(1);
  // Growing about the centre would put the lower end at 0.55 - 1.05 = -0.5, inside the floor, so a
  // single step has to raise the centre to 1.05.
  EXPECT_NEAR(runner->GetTransform().Position().y, 1.05f, 0.02f);
  EXPECT_LT(std::abs(body->Velocity().y), 0.3f);
  // The raise must be a change of position and not a push: leftover upward speed would show as a
  // hop in the following steps, which the peak height catches.
  float highest = 0;
  for (int i = 0; i < 25; ++i) {
    Steps(1);
    highest = std::max(highest, runner->GetTransform().Position().y);
  }
  EXPECT_LT(highest, 1.1f);
  RaycastHit hit;
  // The ray shows that queries see the new shape too: its top is at 1.05 + 1.05 = 2.1. The layer
  // mask limits what the ray may hit.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, PhysicsLayers::GetMask({"Player"})));
  EXPECT_NEAR(hit.point.y, 2.1f, 0.03f);

  // Shrinking leaves it to fall back onto the floor.
  capsule->SetHeight(1.1f);
  Seconds(1);
  EXPECT_NEAR(runner->GetTransform().Position().y, 0.55f, 0.02f);
  EXPECT_LT(std::abs(body->Velocity().y), 0.05f);
}

TEST_F(ColliderTest, CapsuleGrowingInTheAirKeepsItsCentre) {
  SceneObject* runner = Capsule({0, 10, 0}, 0.5f, 1.1f);
  // With no gravity and no floor to be pushed out of, any movement could come only from the
  // resize.
  runner->GetComponent<Rigidbody>()->SetUseGravity(false);
  Steps(2);
  runner->GetComponent<CapsuleCollider>()->SetHeight(2.1f);
  Steps(1);
  EXPECT_NEAR(runner->GetTransform().Position().y, 10, 1e-5f);
}

TEST_F(ColliderTest, CapsuleAxisCentreAndScale) {
  SceneObject* o = SceneObject::Create("Lying");
  o->GetTransform().SetPosition({0, 1, 0});
  o->GetTransform().SetLocalScale({2, 1, 1});
  auto* c = o->AddComponent<CapsuleCollider>();
  // Direction 0 lays the capsule along x, so its height takes the x scale and it reaches 2 m to
  // either side: a ray at x 1.8 meets it and one at 2.2 passes by.
  c->SetDirection(0);
  c->SetRadius(0.25f);
  c->SetHeight(2);  // 4 m long after the x scale
  c->SetCenter({0, 0.5f, 0});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({1.8f, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.75f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({2.2f, 5, 0}, {0, -1, 0}, hit));
}

TEST_F(ColliderTest, TriangleMeshGroundCarriesABall) {
  auto ramp = MeshFactory::Plane(20, 20, 4, 4);
  SceneObject* ground = SceneObject::Create("Ground");
  ground->SetLayer(PhysicsLayers::NameToLayer("Floor"));
  ground->GetTransform().SetEulerAngles({10, 0, 0});  // descends toward +z
  ground->AddComponent<MeshCollider>()->SetMesh(ramp);
  SceneObject* ball = Ball({0, 1.5f, -5});
  Seconds(2);
  EXPECT_TRUE(errors.empty());
  glm::vec3 p = ball->GetTransform().Position();
  EXPECT_GT(p.z, -4.0f);  // rolled down the slope
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(p, {0, -1, 0}, hit, 5, PhysicsLayers::GetMask({"Floor"})));
  // The ray goes straight down while the radius meets the slope at right angles, so the distance
  // is the radius over the cosine: 0.5 / 0.985, about 0.508.
  EXPECT_NEAR(hit.distance, 0.5f / std::cos(glm::radians(10.0f)), 0.05f);
  EXPECT_NEAR(hit.normal.z, std::sin(glm::radians(10.0f)), 1e-3f);
}

TEST_F(ColliderTest, DegenerateMeshesGiveAnErrorAndNoCollision) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
  };
  const Case cases[] = {
      {"no triangles", {{0, 0, 0}}, {}},
      {"zero area", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}},
      {"index out of range", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}},
      {"not a number", {{0, 0, 0}, {std::nanf(""), 0, 0}, {0, 0, 1}}, {0, 1, 2}},
      {"ragged indices", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so the count below belongs to one mesh alone.
    errors.clear();
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = c.positions;
    mesh->indices = c.indices;
    SceneObject* o = SceneObject::Create("Bad");
    o->AddComponent<MeshCollider>()->SetMesh(mesh);
    Steps(1);
    EXPECT_EQ(errors.size(), 1u);
    // The ray goes through the inside of the triangle that the corners (0,0,0), (1,0,0) and
    // (0,0,1) would form, so a bad mesh accepted with those corners would be hit.
    EXPECT_FALSE(Physics::Raycast({0.2f, 5, 0.2f}, {0, -1, 0}));
    World::Get().DestroyNow(o);
  }
  // A triangle mesh cannot ride a dynamic body: left out with an error, the body still works.
  errors.clear();
  SceneObject* o = Ball({30, 5, 0});
  o->AddComponent<MeshCollider>()->SetMesh(MeshFactory::Box());
  Steps(2);
  EXPECT_EQ(errors.size(), 1u);
  // Falling shows that the body is still simulated despite the rejected mesh.
  EXPECT_LT(o->GetComponent<Rigidbody>()->Velocity().y, 0);
}

TEST_F(ColliderTest, FrictionAveragesAndBouncinessTakesTheLarger) {
  // A box sliding at 5 m/s on a floor: friction mu stops it after v^2 / (2 mu g) metres.
  struct Case {
    float floor, box, mu;
  };
  // The second row tells averaging from other rules: 0.2 and 0.6 average to 0.4, which stops the
  // box after about 3.19 m, while a geometric mean of 0.35 would give about 3.7 m.
  for (const Case& c : {Case{0.5f, 0.5f, 0.5f}, Case{0.2f, 0.6f, 0.4f}}) {
    SCOPED_TRACE(c.mu);
    TestSupport::TestContext row({.frameSeconds = 0.02, .dataFolder = false});
    Floor()->GetComponent<BoxCollider>()->SetFriction(c.floor);
    SceneObject* box = SceneObject::Create("Box");
    box->GetTransform().SetPosition({0, 0.5f, 0});
    box->AddComponent<BoxCollider>()->SetFriction(c.box);
    auto* body = box->AddComponent<Rigidbody>();
    // Keeps the box sliding on its face; tipping over would spoil the distance formula.
    body->SetFreezeRotation(true);
    // Lets the box settle into contact before it gets its speed. The slide then lasts at most 5 /
    // (0.4 * 9.81), about 1.3 s, well within the three seconds.
    Steps(5);
    body->SetVelocity({5, 0, 0});
    Seconds(3);
    EXPECT_NEAR(box->GetTransform().Position().x, 25 / (2 * c.mu * 9.81f), 0.3f);
  }
  // A bouncy ball on a dead floor still bounces.
  EngineLoop::Get().Reset(std::make_unique<VirtualClock>(0.02));
  Floor();
  SceneObject* ball = Ball({0, 3, 0});
  ball->GetComponent<SphereCollider>()->SetBounciness(0.8f);
  // While the ball falls, each step sets a new low; steps that don't are the rise and what
  // follows, so after ends as the rebound height. Dropping 2.5 m at 0.8 returns about 1.6 m, a
  // centre near 2.1, whereas an averaged 0.4 would reach only about 0.9.
  float lowest = 10, after = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    float y = ball->GetTransform().Position().y;
    if (y < lowest)
      lowest = y;
    else
      after = std::max(after, y);
  }
  EXPECT_GT(after, 1.5f);
}

TEST_F(ColliderTest, BoxAndSphereSizesAndBadValues) {
  SceneObject* o = SceneObject::Create("Box");
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize({2, 4, 2});
  SceneObject* s = SceneObject::Create("Sphere");
  s->GetTransform().SetPosition({10, 0, 0});
  s->GetTransform().SetLocalScale({1, 3, 1});
  auto* sphere = s->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);  // the largest scale component
  // Each rejected value adds one error and leaves the earlier size or radius in place.
  box->SetSize({-1, 1, 1});
  sphere->SetRadius(std::nanf(""));
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(box->Size(), glm::vec3(2, 4, 2));
  EXPECT_FLOAT_EQ(sphere->Radius(), 0.5f);
}

}  // namespace PhysicsTest

namespace PhysicsTest {
TEST_F(ColliderTest, SlidingAcrossTriangleEdgesStaysSmooth) {
  // A runner's capsule crossing the seams of a finely cut floor must not hop at every edge.
  SceneObject* ground = SceneObject::Create("Ground");
  ground->AddComponent<MeshCollider>()->SetMesh(MeshFactory::Plane(60, 60, 30, 30));
  SceneObject* runner = Capsule({-20, 1.05f, -20}, 0.5f, 2.1f);
  auto* body = runner->GetComponent<Rigidbody>();
  Steps(5);
  float worst = 0;
  for (int i = 0; i < 200; ++i) {
    // Only the horizontal speed is renewed; the vertical part is passed through, so a kick from an
    // edge stays visible. The unequal x and z speeds keep the path off the 45 degree line.
    body->SetVelocity({5, body->Velocity().y, 6});
    Steps(1);
    worst = std::max(worst, std::abs(body->Velocity().y));
  }
  EXPECT_LT(worst, 0.25f);
  EXPECT_NEAR(runner->GetTransform().Position().y, 1.05f, 0.02f);
}
}  // namespace PhysicsTest
