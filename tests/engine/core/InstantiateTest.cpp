/*
 * Checks what Instantiate copies from a tree of scene objects: fields, references, active and
 * enabled state, and placement. The fixture registers Part and EarlyPart by name before each test,
 * and a component type without registration is left out of the copy. OnCreate of every Part
 * appends its label to the shared list created, so tests clear that list after building the source
 * and then read only the calls made for the copy.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RefField.h"
#include "engine/core/World.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
std::vector<std::string> created;

struct Part : Component {
  // Every copied field is changed from its default in some test, so a field that was not copied
  // would show up.
  int hp = 1;
  std::string label;
  glm::vec3 offset{0};
  Ref<SceneObject> target;
  Ref<Part> buddy;
  std::vector<Ref<SceneObject>> list;
  // Left out of ZEL_FIELDS, as is enabledCalled, so both describe what happened to this very
  // component and are not values taken from its source. -1 means OnCreate has not run.
  int hpSeenAtCreate = -1;
  bool enabledCalled = false;
  ZEL_FIELDS(Component, hp, label, offset, target, buddy, list)
  void OnCreate() override {
    hpSeenAtCreate = hp;
    created.push_back(label);
  }
  void OnEnable() override { enabledCalled = true; }
};
// Adds no fields and uses the list inherited from Part. Its negative execution order puts it ahead
// of a plain Part.
struct EarlyPart : Part {
  static constexpr int kExecutionOrder = -50;
};
struct Unregistered : Component {};

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    // The list is global and outlives the context, so labels from the previous test must be
    // dropped here.
    created.clear();
    ComponentRegistry::Register<Part>("Part");
    ComponentRegistry::Register<EarlyPart>("EarlyPart");
  }
  void TearDown() override { context_.reset(); }

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(InstantiateTest, ReferencesInsideTheTreeFollowTheCopyAndOthersStay) {
  SceneObject* outside = SceneObject::Create("Outside");
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B", a);
  auto* pa = a->AddComponent<Part>();
  auto* pb = b->AddComponent<Part>();
  pa->hp = 7;
  pa->label = "a";
  pa->offset = {1, 2, 3};
  pa->target = b;
  pa->buddy = pb;
  // One list holds the three cases: a reference into the tree, one out of it, and an empty one.
  pa->list = {b, outside, nullptr};
  pb->target = outside;
  // pa and pb refer to each other, so whichever is copied first points at a component whose copy
  // comes later. References can only be redirected once the copies exist.
  pb->buddy = pa;

  SceneObject* copy = Instantiate(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "A");  // named exactly like the source
  // Stops the test here if the child is missing, because GetChild(0) is dereferenced next.
  ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
  SceneObject* copyB = copy->GetTransform().GetChild(0)->GetSceneObject();
  EXPECT_EQ(copyB->Name(), "B");
  auto* ca = copy->GetComponent<Part>();
  auto* cb = copyB->GetComponent<Part>();
  ASSERT_TRUE(ca && cb);
  EXPECT_NE(ca, pa);
  EXPECT_EQ(ca->hp, 7);
  EXPECT_EQ(ca->label, "a");
  EXPECT_EQ(ca->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(ca->target.Get(), copyB);
  EXPECT_EQ(ca->buddy.Get(), cb);
  ASSERT_EQ(ca->list.size(), 3u);
  EXPECT_EQ(ca->list[0].Get(), copyB);
  EXPECT_EQ(ca->list[1].Get(), outside);
  EXPECT_EQ(ca->list[2].Get(), nullptr);
  EXPECT_EQ(cb->target.Get(), outside);
  // Points back to the copied parent, so the redirection works upwards as well as downwards.
  EXPECT_EQ(cb->buddy.Get(), ca);
  // The source is untouched.
  EXPECT_EQ(pa->target.Get(), b);
  EXPECT_EQ(pb->buddy.Get(), pa);
}

TEST_F(InstantiateTest, CreationCallsRunAfterFieldsInExecutionOrder) {
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B", a);
  auto* late = a->AddComponent<Part>();
  late->label = "late";
  late->hp = 3;
  // The early component sits on the child and is added last, so neither tree order nor insertion
  // order could put it first; only its execution order of -50 does.
  auto* early = b->AddComponent<EarlyPart>();
  early->label = "early";
  created.clear();

  SceneObject* copy = Instantiate(a);
  EXPECT_EQ(created, (std::vector<std::string>{"early", "late"}));
  // hp was set to 3 after AddComponent on the source. Seeing 3 rather than the default 1 in the
  // copy's OnCreate proves that the fields were filled in before the call.
  EXPECT_EQ(copy->GetComponent<Part>()->hpSeenAtCreate, 3);
}

TEST_F(InstantiateTest, InactiveAndDisabledStateIsCopied) {
  SceneObject* a = SceneObject::Create("A");
  SceneObject* hidden = SceneObject::Create("Hidden", a);
  hidden->AddComponent<Part>()->label = "hidden";
  hidden->SetActive(false);
  auto* off = a->AddComponent<Part>();
  off->label = "off";
  off->SetEnabled(false);
  a->AddComponent<Unregistered>();
  a->SetLayer(4);
  a->SetTag("Player");
  created.clear();

  SceneObject* copy = Instantiate(a);
  SceneObject* copyHidden = copy->GetTransform().GetChild(0)->GetSceneObject();
  EXPECT_FALSE(copyHidden->ActiveSelf());
  EXPECT_EQ(created, (std::vector<std::string>{"off"}));  // the inactive child is not created
  auto* copyOff = copy->GetComponent<Part>();
  EXPECT_FALSE(copyOff->Enabled());
  // A disabled component on an active object still gets OnCreate, but not OnEnable.
  EXPECT_FALSE(copyOff->enabledCalled);
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);  // skipped with an error
  EXPECT_EQ(copy->Layer(), 4);
  EXPECT_EQ(copy->Tag(), "Player");
  // The creation call held back for the inactive child is made now, and it sees the copied label.
  copyHidden->SetActive(true);
  EXPECT_EQ(created.back(), "hidden");
}

TEST_F(InstantiateTest, PlacementUnderAParent) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  SceneObject* holder = SceneObject::Create("Holder");
  holder->GetTransform().SetPosition({0, 5, 0});
  SceneObject* src = SceneObject::Create("Src", holder);
  src->GetTransform().SetLocalPosition({1, 0, 0});  // world (1, 5, 0)

  struct Case {
    SceneObject* parent;
    bool worldStays;
    glm::vec3 world;
  };
  // Without a parent the copy keeps the source's world position (1, 5, 0). Under a parent at x =
  // 10, keeping local values gives 10 + 1 = 11, while keeping the world pose gives (1, 5, 0)
  // again.
  for (const Case& c : {Case{nullptr, false, {1, 5, 0}}, Case{parent, false, {11, 0, 0}},
                        Case{parent, true, {1, 5, 0}}}) {
    SceneObject* copy = Instantiate(src, c.parent, c.worldStays);
    EXPECT_EQ(copy->Parent(), c.parent);
    glm::vec3 p = copy->GetTransform().Position();
    EXPECT_NEAR(glm::distance(p, c.world), 0, 1e-5f) << c.worldStays;
  }
  // The given position is in world space: taken as local it would end up at (13, 3, 3). The
  // quaternion is written w first, so this is no rotation.
  SceneObject* placed = Instantiate(src, glm::vec3(3, 3, 3), glm::quat(1, 0, 0, 0), parent);
  EXPECT_NEAR(glm::distance(placed->GetTransform().Position(), glm::vec3(3, 3, 3)), 0, 1e-5f);
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheCopysComponent) {
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B", a);
  auto* pb = b->AddComponent<Part>();
  pb->hp = 9;
  // Copies the object that owns the component and returns the matching component. With no parent
  // given, the copy of B stands at the top level instead of under A.
  Part* copy = Instantiate(pb);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, pb);
  EXPECT_EQ(copy->hp, 9);
  EXPECT_EQ(copy->GetSceneObject()->Name(), "B");
  EXPECT_EQ(copy->GetSceneObject()->Parent(), nullptr);
}
