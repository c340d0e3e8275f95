/*
 * Checks how prefab JSON becomes live object trees, and how a live tree is written back to JSON. A
 * typical test writes files through the fixture's TempAssets, loads them by name with AssetStore,
 * instantiates the prefab and inspects the objects that result. Kart and Wheel are sample
 * components, and kKart is the sample file that several tests share. Errors logged meanwhile
 * collect in TempAssets, so a test can demand that a good file logs none, or that a bad part is
 * named in the log while the rest still loads.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/AssetField.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RefField.h"
#include "TempAssets.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {

// The default grip of 1 differs from the values the files give (0.8, 2 and 0.1), so a grip that
// was not loaded shows up in the checks.
struct Wheel : Component {
  float grip = 1;
  ZEL_FIELDS(Component, grip)
};

// Holds one field for each kind of value under test: numbers, an enum, a vector, a list of
// strings, references to an object and to a component, a list of references, and a shared asset.
// The defaults differ from what kKart writes, so a field that was skipped cannot pass for one that
// was loaded.
struct Kart : Component {
  enum class Mode { Idle = 0, Racing = 1 };
  float speed = 5;
  int laps = 3;
  Mode mode = Mode::Idle;
  glm::vec3 tint{1};
  std::vector<std::string> names;
  Ref<SceneObject> seat;
  Ref<Wheel> front;
  std::vector<Ref<Wheel>> wheels;
  std::shared_ptr<Material> paint;
  ZEL_FIELDS(Component, speed, laps, mode, tint, names, seat, front, wheels, paint)

  // What the creation call saw: fields and references are in place before it.
  float speedAtCreate = -1;
  // Both AtCreate members stay out of ZEL_FIELDS because they record an observation and are not
  // prefab data. Their start values, -1 and false, match neither the default speed of 5 nor a
  // loaded kart, so they also show when OnCreate did not run.
  bool frontAtCreate = false;
  void OnCreate() override {
    speedAtCreate = speed;
    frontAtCreate = static_cast<bool>(front);
  }
};

class PrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    ComponentRegistry::Register<Kart>("Kart");
    ComponentRegistry::Register<Wheel>("Wheel");
    // Knows a single layer: "Player" gives 3 and every other name gives -1, which is how the
    // broken prefab's "Nowhere" becomes an unknown layer.
    Prefab::SetLayerResolver([](std::string_view n) { return n == "Player" ? 3 : -1; });
  }
  void TearDown() override {
    // The context goes first, while the resolver is still set. The resolver is static state, so it
    // is then cleared to keep it from reaching the next test.
    context_.reset();
    Prefab::SetLayerResolver(nullptr);
  }
  // Built together with the fixture, before SetUp runs, so the asset root is already in place when
  // the context starts.
  TempAssets assets;

 private:
  std::optional<TestSupport::TestContext> context_;
};

// References appear in both accepted forms, a plain path and an object with "path" and an optional
// "component". Paths start below the object that holds the component, so "Body/Seat" has no
// leading "Kart". The file leaves out "laps" and gives only two of the three "tint" numbers on
// purpose, to show what happens to values that are missing.
const char* kKart = R"({
  "name": "Kart", "layer": "Player", "tag": "Racer",
  "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
  "components": [
    {"type": "Kart", "fields": {
      "speed": 12.5, "mode": 1, "tint": [0.5, 0.5], "names": ["a", "b"],
      "seat": "Body/Seat", "front": {"path": "Body/FrontWheel"},
      "wheels": ["Body/FrontWheel", {"path": "Body/BackWheel", "component": "Wheel"}],
      "paint": "Materials/Red"}}
  ],
  "children": [
    {"name": "Body", "children": [
      {"name": "Seat", "active": false},
      {"name": "FrontWheel", "components": [{"type": "Wheel", "fields": {"grip": 0.8}}]},
      {"name": "BackWheel", "components": [{"type": "Wheel", "enabled": false}]}
    ]}
  ]
})";

}  // namespace

TEST_F(PrefabTest, BuildsTheTreeWithFieldsReferencesAndAssets) {
  // The name passed to Load drops the ".prefab.json" ending. Materials work the same way with
  // ".mat.json".
  assets.Write("Game/Kart.prefab.json", kKart);
  assets.Write("Materials/Red.mat.json", R"({"colours": {"colour": [1, 0, 0, 1]}})");
  auto prefab = AssetStore::Load<Prefab>("Game/Kart");
  ASSERT_TRUE(prefab);

  // This form returns the component on the new tree and not its object, so the root is reached
  // through GetSceneObject.
  Kart* kart = Instantiate<Kart>(*prefab);
  ASSERT_NE(kart, nullptr);
  SceneObject* root = kart->GetSceneObject();
  EXPECT_EQ(root->Name(), "Kart");
  EXPECT_EQ(root->Layer(), 3);
  EXPECT_EQ(root->Tag(), "Racer");
  EXPECT_EQ(root->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(root->GetTransform().LocalEulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(root->GetTransform().LocalScale(), glm::vec3(2));

  EXPECT_FLOAT_EQ(kart->speed, 12.5f);
  EXPECT_EQ(kart->laps, 3);  // missing in the file: the default stays
  EXPECT_EQ(kart->mode, Kart::Mode::Racing);
  // The file gives two numbers, so x and y become 0.5 and z keeps its default of 1.
  EXPECT_EQ(kart->tint, glm::vec3(0.5f, 0.5f, 1));
  EXPECT_EQ(kart->names, (std::vector<std::string>{"a", "b"}));
  Transform* body = root->GetTransform().Find("Body");
  ASSERT_TRUE(body);
  SceneObject* seat = body->Find("Seat")->GetSceneObject();
  // Seat is inactive in the file, yet both Find and the reference still reach it.
  EXPECT_EQ(kart->seat.Get(), seat);
  EXPECT_FALSE(seat->ActiveSelf());
  auto* front = body->Find("FrontWheel")->GetSceneObject()->GetComponent<Wheel>();
  auto* back = body->Find("BackWheel")->GetSceneObject()->GetComponent<Wheel>();
  EXPECT_EQ(kart->front.Get(), front);
  ASSERT_EQ(kart->wheels.size(), 2u);
  EXPECT_EQ(kart->wheels[0].Get(), front);
  // The second entry is written in the object form with an explicit component, and it resolves
  // just like the plain path before it.
  EXPECT_EQ(kart->wheels[1].Get(), back);
  EXPECT_FLOAT_EQ(front->grip, 0.8f);
  EXPECT_FALSE(back->Enabled());
  ASSERT_TRUE(kart->paint);
  EXPECT_EQ(kart->paint, AssetStore::Load<Material>("Materials/Red"));  // shared, not copied
  EXPECT_FLOAT_EQ(kart->speedAtCreate, 12.5f);
  EXPECT_TRUE(kart->frontAtCreate);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(assets.errors.empty()) << assets.errors.front();

  // A clone of the built tree keeps the shared material and remaps its references.
  Kart* copy = Instantiate(kart);
  EXPECT_EQ(copy->paint, kart->paint);
  // A different pointer with the same object name means the reference moved to the copy's own
  // wheel.
  EXPECT_NE(copy->front.Get(), front);
  EXPECT_EQ(copy->front->GetSceneObject()->Name(), "FrontWheel");
}

// One bad entry must not cost the whole prefab. The file mixes an unknown layer, component type,
// reference, asset and nested prefab with a wrongly typed field and a child that is no object, and
// each has to leave a message while the good parts load.
TEST_F(PrefabTest, BadPartsAreLoggedAndTheRestLoads) {
  assets.Write("Game/Broken.prefab.json", R"({
    "name": "Broken", "layer": "Nowhere",
    "components": [
      {"type": "Jetpack"},
      {"type": "Kart", "fields": {"speed": "fast", "laps": 7, "seat": "No/Such",
                                   "front": "Child", "paint": "Materials/Missing"}}
    ],
    "children": [{"name": "Child"}, 42, {"prefab": "Game/Nothing"}]
  })");
  auto prefab = AssetStore::Load<Prefab>("Game/Broken");
  ASSERT_TRUE(prefab);
  SceneObject* o = prefab->Instantiate();
  ASSERT_NE(o, nullptr);
  auto* kart = o->GetComponent<Kart>();
  ASSERT_NE(kart, nullptr);
  EXPECT_FLOAT_EQ(kart->speed, 5);  // wrong type: default kept
  EXPECT_EQ(kart->laps, 7);         // the next field still loads
  EXPECT_FALSE(kart->seat);
  EXPECT_FALSE(kart->front);  // Child has no Wheel
  EXPECT_FALSE(kart->paint);
  // The resolver answers -1 for "Nowhere", and the object ends up on layer 0.
  EXPECT_EQ(o->Layer(), 0);
  // Of three entries only "Child" becomes an object: 42 is not a JSON object, and "Game/Nothing"
  // was never written.
  EXPECT_EQ(o->GetTransform().ChildCount(), 1);
  // Most entries are names taken from the file, so a message has to say which part failed. The
  // last one is the wording used for the child 42.
  for (const char* part : {"Nowhere", "Jetpack", "speed", "No/Such", "front", "Materials/Missing",
                           "Game/Nothing", "must be a JSON object"})
    EXPECT_TRUE(assets.Logged(part)) << part;
}

TEST_F(PrefabTest, NestedInstancesTakeOverridesAndKeepTheirOwnReferences) {
  assets.Write("Game/Kart.prefab.json", kKart);
  // An empty material is enough here, since these checks only need the file that kKart names to
  // exist.
  assets.Write("Materials/Red.mat.json", "{}");
  // Kart_1 lays changes over the nested prefab. Its root already has a Kart, so only "laps"
  // changes there, while the root has no Wheel, so one is added. "Flag" joins the existing
  // children, and "overrides" reach deeper objects by a path that starts at the instance's root.
  assets.Write("Game/Grid.prefab.json", R"({
    "name": "Grid",
    "children": [
      {"prefab": "Game/Kart", "name": "Kart_1", "position": [5, 0, 0],
       "components": [{"type": "Kart", "fields": {"laps": 9}},
                      {"type": "Wheel", "fields": {"grip": 2}}],
       "children": [{"name": "Flag"}],
       "overrides": [{"path": "Body/FrontWheel", "active": false,
                      "components": [{"type": "Wheel", "fields": {"grip": 0.1}}]},
                     {"path": "Body/Nothing"}]},
      {"prefab": "Game/Kart", "name": "Kart_2"}
    ]
  })");
  // Names itself as its own child, so building it would never end without a limit on the depth.
  assets.Write("Game/Loop.prefab.json",
               R"({"name": "Loop", "children": [{"prefab": "Game/Loop"}]})");

  SceneObject* grid = AssetStore::Load<Prefab>("Game/Grid")->Instantiate();
  ASSERT_EQ(grid->GetTransform().ChildCount(), 2);
  SceneObject* k1 = grid->GetTransform().Find("Kart_1")->GetSceneObject();
  SceneObject* k2 = grid->GetTransform().Find("Kart_2")->GetSceneObject();
  EXPECT_EQ(k1->GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
  auto* kart1 = k1->GetComponent<Kart>();
  EXPECT_EQ(kart1->laps, 9);
  EXPECT_FLOAT_EQ(kart1->speed, 12.5f);                 // from the nested prefab
  EXPECT_FLOAT_EQ(k1->GetComponent<Wheel>()->grip, 2);  // added by the override
  EXPECT_TRUE(k1->GetTransform().Find("Flag"));
  SceneObject* wheel1 = k1->GetTransform().Find("Body/FrontWheel")->GetSceneObject();
  EXPECT_FALSE(wheel1->ActiveSelf());
  EXPECT_FLOAT_EQ(wheel1->GetComponent<Wheel>()->grip, 0.1f);
  // Kart_2 still has the file's 0.8, so overriding Kart_1 did not alter the loaded prefab that
  // both instances come from.
  EXPECT_FLOAT_EQ(
      k2->GetTransform().Find("Body/FrontWheel")->GetSceneObject()->GetComponent<Wheel>()->grip,
      0.8f);
  EXPECT_TRUE(assets.Logged("Body/Nothing"));
  // Each instance's references point into itself.
  EXPECT_TRUE(kart1->front->GetTransform().IsChildOf(&k1->GetTransform()));
  // Both instances use the same paths, so names could not tell their wheels apart; being below the
  // right root can.
  EXPECT_TRUE(k2->GetComponent<Kart>()->front->GetTransform().IsChildOf(&k2->GetTransform()));

  // A prefab that contains itself stops at the nesting limit instead of recursing forever.
  EXPECT_TRUE(AssetStore::Load<Prefab>("Game/Loop")->Instantiate());
  EXPECT_TRUE(assets.Logged("nests too deep"));
}

// Goes round once: build, change, serialize, parse, build again, serialize again.
TEST_F(PrefabTest, SerializedTreesBuildTheSameTree) {
  assets.Write("Game/Kart.prefab.json", kKart);
  assets.Write("Materials/Red.mat.json", "{}");
  Kart* kart = Instantiate<Kart>(*AssetStore::Load<Prefab>("Game/Kart"));
  // Changed after building, so finding 33 in the copy and not the file's 12.5 proves that
  // Serialize reads the live component.
  kart->speed = 33;
  nlohmann::json written = Prefab::Serialize(kart->GetSceneObject());
  std::string error;
  // Builds from JSON in memory without going through the store, and reports a failure through the
  // error string.
  auto again = Prefab::FromJson(written, error);
  ASSERT_TRUE(again) << error;
  Kart* copy = Instantiate<Kart>(*again);
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->speed, 33);
  EXPECT_EQ(copy->paint, kart->paint);
  EXPECT_EQ(copy->wheels.size(), 2u);
  EXPECT_EQ(copy->front->GetSceneObject()->Name(), "FrontWheel");
  EXPECT_TRUE(copy->front->GetTransform().IsChildOf(&copy->GetTransform()));
  EXPECT_EQ(copy->GetSceneObject()->Layer(), 3);
  // Comparing the two written forms also covers values that the checks above do not name.
  EXPECT_EQ(Prefab::Serialize(copy->GetSceneObject()), written);
}

TEST_F(PrefabTest, PlacementUnderAParent) {
  assets.Write("Game/Pin.prefab.json", R"({"name": "Pin", "position": [0, 1, 0]})");
  auto prefab = AssetStore::Load<Prefab>("Game/Pin");
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->SetActive(false);
  // Without the flag the file's position counts as local to the parent: (10, 0, 0) + (0, 1, 0) =
  // (10, 1, 0).
  EXPECT_EQ(prefab->Instantiate(parent)->GetTransform().Position(), glm::vec3(10, 1, 0));
  // With true the file's position is kept as the world position, so the parent's offset of 10 does
  // not show. The object still takes on the parent's inactive state.
  SceneObject* stays = prefab->Instantiate(parent, true);
  EXPECT_EQ(stays->GetTransform().Position(), glm::vec3(0, 1, 0));
  EXPECT_FALSE(stays->ActiveInHierarchy());
  // The position passed in replaces the file's (0, 1, 0). glm's quaternion constructor takes w
  // first, so this is the identity rotation.
  SceneObject* placed = prefab->Instantiate(glm::vec3(4, 4, 4), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(4, 4, 4));
}
