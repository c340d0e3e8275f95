#include "engine/core/Screen.h"

#include "PhysicsFixture.h"

namespace PhysicsTest {

class RaycastTest : public PhysicsFixture {
 protected:
  // A stack along y: floor (top 0, "Floor"), a gem box at 2, a plain box at 4, a key trigger
  // at 6.
  void SetUp() override {
    PhysicsFixture::SetUp();
    floor = Floor();
    gem = Box("GemBox", {0, 2, 0}, "Gem");
    plain = Box("PlainBox", {0, 4, 0}, "Default");
    key = Box("KeyZone", {0, 6, 0}, "Key");
    key->GetComponent<BoxCollider>()->SetTrigger(true);
  }
  SceneObject* Box(const char* name, const glm::vec3& at, const char* layer) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(at);
    o->SetLayer(PhysicsLayers::NameToLayer(layer));
    o->AddComponent<BoxCollider>();
    return o;
  }
  SceneObject *floor, *gem, *plain, *key;
};

TEST_F(RaycastTest, NearestHitHonoursMasksAndTriggers) {
  struct Case {
    const char* name;
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // none: a miss
    float distance;
  };
  const uint32_t all = PhysicsLayers::kAll;
  const Case cases[] = {
      {"nearest of several", all, QueryTriggers::Ignore, "PlainBox", 10 - 4.5f},
      {"trigger when asked", all, QueryTriggers::Collide, "KeyZone", 10 - 6.5f},
      {"floor only", PhysicsLayers::GetMask({"Floor"}), QueryTriggers::Ignore, "Floor", 10},
      {"gem and floor", PhysicsLayers::GetMask({"Gem", "Floor"}), QueryTriggers::Ignore, "GemBox",
       10 - 2.5f},
      {"miss by mask", PhysicsLayers::GetMask({"Player"}), QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool got = Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, c.mask, c.triggers);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.collider->GetSceneObject()->Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.y, 10 - c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  }
}

TEST_F(RaycastTest, ReachDirectionAndDefaultMask) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 5.4f));  // short of the box top
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -7, 0}, hit, 5.6f));   // length does not matter
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}, hit));
  // The default mask leaves out "IgnoreRaycast".
  plain->SetLayer(PhysicsLayers::NameToLayer("IgnoreRaycast"));
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), gem);
  // Bad rays are refused with an error.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({std::nanf(""), 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(RaycastTest, AllHitsOncePerColliderNearestFirst) {
  auto hits =
      Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100, PhysicsLayers::kAll, QueryTriggers::Collide);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->GetSceneObject()->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"KeyZone", "PlainBox", "GemBox", "Floor"}));
  auto solid = Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100, PhysicsLayers::GetMask({"Gem"}));
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0].collider->GetSceneObject(), gem);
}

TEST_F(RaycastTest, SeesObjectsMovedOrCreatedSinceTheLastStep) {
  Steps(1);
  plain->GetTransform().SetPosition({20, 4, 0});
  SceneObject* fresh = Box("Fresh", {0, 8, 0}, "Default");
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), fresh);
  ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), plain);
  fresh->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), gem);
}

TEST_F(RaycastTest, RayFromScreenPointUsesTheCamerasRay) {
  Screen::SetRayProvider([](const glm::vec2& p) { return Ray{{p.x / 100.0f, 20, 0}, {0, -1, 0}}; });
  RaycastHit hit;
  ASSERT_TRUE(Physics::RaycastFromScreen({0, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), plain);
  auto hits = Physics::RaycastAllFromScreen({1000, 0});  // x = 10: the floor only
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider->GetSceneObject(), floor);
  Screen::SetRayProvider(nullptr);
}

TEST_F(RaycastTest, BodiesOfSeveralCollidersReportThePartHit) {
  SceneObject* body = SceneObject::Create("Body");
  body->GetTransform().SetPosition({10, 3, 0});
  body->AddComponent<Rigidbody>()->SetKinematic(true);
  SceneObject* top = SceneObject::Create("Top", body);
  top->GetTransform().SetLocalPosition({0, 1, 0});
  top->SetLayer(PhysicsLayers::NameToLayer("Gem"));
  top->AddComponent<SphereCollider>();
  SceneObject* side = SceneObject::Create("Side", body);
  side->GetTransform().SetLocalPosition({2, 0, 0});
  side->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), top);
  EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({12, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), side);
  // The part's own layer counts.
  EXPECT_FALSE(
      Physics::Raycast({10, 10, 0}, {0, -1, 0}, hit, 6.5f, PhysicsLayers::GetMask({"Default"})));
}

}  // namespace PhysicsTest
