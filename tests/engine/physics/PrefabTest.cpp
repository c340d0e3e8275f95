/*
 * Loads physics objects and settings from JSON and checks them in the running simulation. Prefab
 * text is parsed, instantiated and then tested through component getters, falls onto a floor and
 * raycasts, so a field that is read but never reaches physics would show. Other cases cover layer
 * names, masks, ignored pairs and a mesh found by asset path, including what happens to names and
 * indices that cannot be used.
 */
#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"

#include "PhysicsFixture.h"

namespace PhysicsTest {

class PhysicsPrefabTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // Prefab JSON names components by type, so they are registered before a case parses any.
    RegisterPhysicsComponents();
  }
};

TEST_F(PhysicsPrefabTest, PrefabsCarryBodiesCollidersJointsAndLayerNames) {
  const char* text = R"({
    "name": "Runner", "layer": "Player", "position": [0, 3, 0],
    "components": [
      {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "constraints": 56}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2.1, "center": [0, 0.1, 0]}}
    ],
    "children": [
      {"name": "Sensor", "layer": "Gem", "components": [
        {"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}}]},
      {"name": "Flap", "position": [1, 0, 0], "components": [
        {"type": "Rigidbody"},
        {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}},
        {"type": "HingeJoint", "fields": {"connectedBody": {"path": "", "component": "Rigidbody"},
                                           "anchor": [-0.5, 0, 0], "axis": [0, 0, 1]}}]}
    ]})";
  std::string error;
  auto prefab = Prefab::FromJson(nlohmann::json::parse(text), error);
  ASSERT_TRUE(prefab) << error;
  SceneObject* runner = prefab->Instantiate();
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->Layer(), PhysicsLayers::NameToLayer("Player"));
  auto* body = runner->GetComponent<Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_FLOAT_EQ(body->Mass(), 2);
  EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
  EXPECT_TRUE(body->FreezeRotation());
  auto* capsule = runner->GetComponent<CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule->Height(), 2.1f);
  auto* hinge = runner->GetTransform().Find("Flap")->GetSceneObject()->GetComponent<HingeJoint>();
  ASSERT_TRUE(hinge);
  // The reference in the JSON must resolve to the runner's body, not to the one on the flap
  // itself.
  EXPECT_EQ(hinge->ConnectedBody(), body);

  // A copy is a body of its own.
  SceneObject* copy = Instantiate(runner);
  // The default floor is 40 m wide and reaches x = 20, so the copy lands on it too.
  copy->GetTransform().SetPosition({10, 3, 0});
  Floor();
  Seconds(2);
  // The capsule's half height is 1.05 and its centre sits 0.1 above the transform, so at rest on y
  // = 0 the transform is at 0.95.
  EXPECT_NEAR(runner->GetTransform().Position().y, 1.05f - 0.1f, 0.03f);
  EXPECT_NEAR(copy->GetTransform().Position().y, 1.05f - 0.1f, 0.03f);
  EXPECT_NEAR(copy->GetTransform().Position().x - runner->GetTransform().Position().x, 10, 0.01f);
  // Runner and flap have a body each, and so do their copies; the floor has just a collider and
  // does not count.
  EXPECT_EQ(Physics::BodyCount(), 4u);
  EXPECT_TRUE(errors.empty()) << errors.front();

  // The sensor rides with its body and is seen only when asked for triggers.
  RaycastHit hit;
  glm::vec3 above = runner->GetTransform().Position() + glm::vec3(0, 5, 0);
  ASSERT_TRUE(Physics::Raycast(above, {0, -1, 0}, hit, 10, PhysicsLayers::GetMask({"Gem"}),
                               QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->GetSceneObject()->Name(), "Sensor");
  // The sensor has no Rigidbody of its own, so the hit names the body of its parent.
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_FALSE(Physics::Raycast(above, {0, -1, 0}, hit, 10, PhysicsLayers::GetMask({"Gem"})));
}

TEST_F(PhysicsPrefabTest, UnknownLayerNameIsAnErrorAndTheRestLoads) {
  std::string error;
  auto prefab = Prefab::FromJson(nlohmann::json::parse(R"({"name": "Odd", "layer": "NoSuchLayer",
                                "components": [{"type": "BoxCollider"}]})"),
                                 error);
  ASSERT_TRUE(prefab) << error;
  SceneObject* o = prefab->Instantiate();
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->GetComponent<BoxCollider>());
  // The unknown layer does not stop the prefab from loading; it is reported through the log.
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(LayerFromName("Floor"), 4);
  EXPECT_EQ(LayerFromName("NoSuchLayer"), -1);
}

TEST_F(PhysicsPrefabTest, LayerMasksReadNumbersNamesAndLists) {
  struct Case {
    const char* json;
    uint32_t expected;
  };
  // A number is the mask itself, a name gives the bit of its layer, and a list joins the bits:
  // Player (3) and Floor (4) make 8 | 16 = 24.
  const Case cases[] = {
      {"16", 16u},
      {R"("Floor")", 1u << 4},
      {R"(["Player", "Floor"])", (1u << 3) | (1u << 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LayerMask m = nlohmann::json::parse(c.json).get<LayerMask>();
    EXPECT_EQ(m.value, c.expected);
  }
  EXPECT_THROW(nlohmann::json::parse("true").get<LayerMask>(), nlohmann::json::exception);
  EXPECT_TRUE(PhysicsLayers::SetLayerName(12, "Water"));
  EXPECT_EQ(PhysicsLayers::NameToLayer("Water"), 12);
  EXPECT_FALSE(PhysicsLayers::SetLayerName(13, "Water"));  // taken
  // A 32-bit mask has no bit for layer 40, so the index is refused.
  EXPECT_FALSE(PhysicsLayers::SetLayerName(40, "Deep"));
}

}  // namespace PhysicsTest

namespace PhysicsTest {
TEST_F(PhysicsPrefabTest, SettingsNameLayersAndKeepPairsApart) {
  auto settings = nlohmann::json::parse(R"({
    "gravity": [0, -5, 0],
    "layers": [{"index": 9, "name": "Water"}, {"index": 99, "name": "Bad"}],
    "ignoredPairs": [["Player", "Water"], ["Player", "Nowhere"]]})")
                      .get<PhysicsSettings>();
  // Entries that cannot be used are logged and skipped, while the rest of the settings still take
  // effect.
  settings.Apply();
  EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -5, 0));
  EXPECT_EQ(PhysicsLayers::NameToLayer("Water"), 9);
  EXPECT_FALSE(PhysicsLayers::LayersCollide(PhysicsLayers::NameToLayer("Player"), 9));
  EXPECT_TRUE(PhysicsLayers::LayersCollide(PhysicsLayers::NameToLayer("Player"), 4));
  EXPECT_EQ(errors.size(), 2u);  // the bad index and the unknown layer
  // Back to the gravity that the fall tests count on.
  Physics::SetGravity({0, -9.81f, 0});
}
}  // namespace PhysicsTest

namespace PhysicsTest {
TEST_F(PhysicsPrefabTest, MeshColliderTakesItsMeshAssetByPath) {
  const std::string root = std::string(ZEL_SOURCE_DIR) + "/tests/engine/physics/data";
  // The prefab gives its mesh as a path below a search root, so the root must be known before the
  // mesh is looked up.
  AssetStore::AddSearchRoot(root);
  std::string error;
  auto prefab = Prefab::FromJson(nlohmann::json::parse(R"({
    "name": "Pad", "layer": "Floor", "position": [0, 1, 0],
    "components": [{"type": "MeshCollider", "fields": {"sharedMesh": "PhysicsTest/Wedge"}}]})"),
                                 error);
  ASSERT_TRUE(prefab) << error;
  SceneObject* pad = prefab->Instantiate();
  ASSERT_TRUE(pad->GetComponent<MeshCollider>()->GetMesh());
  RaycastHit hit;
  // At x = 1 the ray meets the mesh at the pad's own height, y = 1; at x = 3 it passes beside the
  // mesh.
  ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 10, PhysicsLayers::GetMask({"Floor"})));
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({3, 5, 1}, {0, -1, 0}, hit));
  // Written back as the path.
  nlohmann::json written = Prefab::Serialize(pad);
  EXPECT_EQ(written["components"][0]["fields"]["sharedMesh"], "PhysicsTest/Wedge");
  AssetStore::RemoveSearchRoot(root);
  EXPECT_TRUE(errors.empty());
}
}  // namespace PhysicsTest
