#include "engine/assets/Mesh.h"
#include "engine/core/Screen.h"
#include "engine/physics/MeshCollider.h"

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

// Between two steps a query only looks again at what moved; a collider given a new parent
// must follow that parent's later moves there too.
TEST_F(RaycastTest, SeesCollidersMovedByANewParentBetweenSteps) {
  Steps(1);
  auto* zone = key->GetComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), plain);
  SceneObject* holder = SceneObject::Create("Holder");
  plain->GetTransform().SetParent(&holder->GetTransform());
  zone->SetSize({1.5f, 1, 1});  // something else changes too, so the next query syncs
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), plain);
  holder->GetTransform().SetPosition({20, 0, 0});
  zone->SetSize({1, 1, 1});
  ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->GetSceneObject(), plain);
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

TEST_F(RaycastTest, NearestAlongATrackOfManyPieces) {
  // Sixty sections in a row, each a step lower, share one mesh; rays along and across the row
  // find the right one, and the nearest wins where a long ray crosses several.
  auto section = MeshFactory::Plane(4, 2);
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 60; ++i) {
    SceneObject* o = SceneObject::Create("Section" + std::to_string(i));
    o->GetTransform().SetPosition({100, -0.1f * i, 2.0f * i});
    o->SetLayer(PhysicsLayers::NameToLayer("Floor"));
    o->AddComponent<MeshCollider>()->SetMesh(section);
    pieces.push_back(o);
  }
  RaycastHit hit;
  for (int i : {0, 17, 59}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Physics::Raycast({100, 5, 2.0f * i}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider->GetSceneObject(), pieces[i]);
    EXPECT_NEAR(hit.point.y, -0.1f * i, 1e-4f);
  }
  ASSERT_TRUE(Physics::Raycast({100, 5, 1.0f}, glm::normalize(glm::vec3(0, -1, 1)), hit, 50));
  EXPECT_EQ(hit.collider->GetSceneObject(), pieces[3]);  // drops to y = -0.3 at z = 6.3
  EXPECT_FALSE(
      Physics::Raycast({104, 5, 10}, {0, -1, 0}, hit, 20, PhysicsLayers::GetMask({"Floor"})));
  auto hits = Physics::RaycastAll({100, 5, 20}, {0, -1, 0}, 20, PhysicsLayers::GetMask({"Floor"}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider->GetSceneObject(), pieces[10]);
}

TEST_F(RaycastTest, RaysAlongATrackFollowPiecesThatMoveGoOrRideABody) {
  // Pieces along z (z = 100 + 3i) over a ground as long as the whole row, and a falling body:
  // rays made before and after each change see the world as it is now.
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 30; ++i)
    pieces.push_back(Box(("Piece" + std::to_string(i)).c_str(), {0, 0, 100 + 3.0f * i}, "Floor"));
  SceneObject* ground = Floor(-5, {10, 1, 200}, "Floor");
  ground->GetTransform().SetPosition({0, -5.5f, 145});
  SceneObject* ball = Ball({0, 3, 130});
  const uint32_t floors = PhysicsLayers::GetMask({"Floor"});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 190}, {0, -1, 0}, hit, 30, floors));
  EXPECT_EQ(hit.collider->GetSceneObject(), ground);  // past the last piece
  ASSERT_TRUE(Physics::Raycast({0, 10, 130}, {0, -1, 0}, hit, 30));
  EXPECT_EQ(hit.collider->GetSceneObject(), ball);
  Steps(50);  // the ball falls onto piece 10
  ASSERT_TRUE(Physics::Raycast({0, 10, 130}, {0, -1, 0}, hit, 30));
  EXPECT_EQ(hit.collider->GetSceneObject(), ball);
  EXPECT_LT(hit.point.y, 2.5f);

  pieces[20]->GetTransform().SetPosition({0, 0, 250});  // past the end of the ground
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 10, 160}, {0, -1, 0}, hit, 30, floors));
  EXPECT_EQ(hit.collider->GetSceneObject(), ground);
  ASSERT_TRUE(Physics::Raycast({0, 10, 250}, {0, -1, 0}, hit, 30, floors));
  EXPECT_EQ(hit.collider->GetSceneObject(), pieces[20]);
  World::Get().DestroyNow(pieces[5]);
  ASSERT_TRUE(Physics::Raycast({0, 10, 115}, {0, -1, 0}, hit, 30, floors));
  EXPECT_EQ(hit.collider->GetSceneObject(), ground);
  ASSERT_TRUE(Physics::Raycast({0, 10, 118}, {0, -1, 0}, hit, 30, floors));
  EXPECT_EQ(hit.collider->GetSceneObject(), pieces[6]);
  // A slanted ray across several pieces keeps the nearest.
  ASSERT_TRUE(
      Physics::Raycast({0, 3.5f, 100}, glm::normalize(glm::vec3(0, -1, 1)), hit, 20, floors));
  EXPECT_EQ(hit.collider->GetSceneObject(), pieces[1]);  // its top met at z = 103
  EXPECT_NEAR(hit.point.z, 103.0f, 1e-3f);
}

TEST_F(RaycastTest, CrowdOfBodiesEachFoundWhereItIsNow) {
  // A hundred bodies: some resting, some kinematic and moved between rays. Each vertical ray finds
  // its own body, a ray along a row stops at the nearest one, and a body moved away is missed.
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 100; ++i) {
    SceneObject* b = Ball({-14 + 3.0f * (i % 10), 0.5f, 3 + 1.5f * (i / 10)});
    if (i % 3 == 0) b->GetComponent<Rigidbody>()->SetKinematic(true);
    balls.push_back(b);
  }
  Steps(20);
  RaycastHit hit;
  for (int i = 0; i < 100; ++i) {
    const glm::vec3 at = balls[i]->GetTransform().Position();
    ASSERT_TRUE(Physics::Raycast(at + glm::vec3(0, 10, 0), {0, -1, 0}, hit, 20)) << i;
    EXPECT_EQ(hit.collider->GetSceneObject(), balls[i]) << i;
  }
  ASSERT_TRUE(Physics::Raycast({-18, 0.5f, 7.5f}, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider->GetSceneObject(), balls[30]);
  balls[30]->GetTransform().SetPosition({-50, 0.5f, 7.5f});  // kinematic: away from its row
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({-18, 0.5f, 7.5f}, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider->GetSceneObject(), balls[31]);
  EXPECT_EQ(Physics::RaycastAll({-18, 0.5f, 7.5f}, {1, 0, 0}, 100).size(), 9u);
}

TEST_F(RaycastTest, MeshEditedAndSetAgainIsBuiltAnew) {
  auto mesh = MeshFactory::Plane(4, 4);
  SceneObject* a = SceneObject::Create("A");
  a->GetTransform().SetPosition({-50, 0, 0});
  a->AddComponent<MeshCollider>()->SetMesh(mesh);
  SceneObject* b = SceneObject::Create("B");
  b->GetTransform().SetPosition({-60, 0, 0});
  auto* bCollider = b->AddComponent<MeshCollider>();
  bCollider->SetMesh(mesh);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-60, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  // A copy raised by one: B takes it, A keeps the triangles it was built with.
  auto raised = std::make_shared<Mesh>(*mesh);
  for (auto& p : raised->positions) p.y += 1;
  bCollider->SetMesh(raised);
  ASSERT_TRUE(Physics::Raycast({-60, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({-50, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  // The same mesh object edited in place and set again.
  for (auto& p : raised->positions) p.y += 1;
  bCollider->SetMesh(raised);
  ASSERT_TRUE(Physics::Raycast({-60, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.point.y, 2, 1e-4f);
  // Scaled, the shared triangles are not reused at the wrong size.
  b->GetTransform().SetLocalScale({1, 3, 1});
  Steps(1);
  ASSERT_TRUE(Physics::Raycast({-60, 10, 0}, {0, -1, 0}, hit, 20));
  EXPECT_NEAR(hit.point.y, 6, 1e-4f);
}

}  // namespace PhysicsTest
