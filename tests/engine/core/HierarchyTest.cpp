/*
 * Checks parent links between transforms, sibling order, activity inherited down the tree, and
 * coroutines that wait for other coroutines. Each test builds its own small trees inside a context
 * that the fixture makes beforehand and drops afterwards. Pose and lookup checks read the result
 * straight after the call, while the routine checks advance the shared EngineLoop by a counted
 * number of frames. The counters and flags in Nester then show how far each coroutine got, and
 * Routines::Count() shows whether one was left behind.
 */
#include <gtest/gtest.h>

#include <optional>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
// Compares component by component: each of x, y and z must differ by less than eps. Exact equality
// would fail here, since rotating by 90 degrees and dividing by a scale leave small float errors.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

// Two separate types, so that a search down the tree (Marker on the leaf) and one up the tree
// (Other on the root) cannot match the wrong component.
struct Marker : Component {};
struct Other : Component {};

class HierarchyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
  }
  void TearDown() override { context_.reset(); }

 private:
  // Optional, so that the context is built in SetUp and destroyed in TearDown instead of following
  // the fixture's constructor and destructor.
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(HierarchyTest, ReparentKeepsTheWorldPoseOrTheLocalValues) {
  SceneObject* holder = SceneObject::Create("holder");
  Transform& h = holder->GetTransform();
  h.SetPosition({10, 0, 0});
  h.SetEulerAngles({0, 90, 0});
  h.SetLocalScale({2, 2, 2});

  SceneObject* a = SceneObject::Create("a");
  a->GetTransform().SetPosition({10, 0, 4});
  a->GetTransform().SetParent(&h, true);
  EXPECT_TRUE(Near(a->GetTransform().Position(), {10, 0, 4}));
  // To stay at world scale 1 under a parent of scale 2, the local scale has to become 0.5.
  EXPECT_TRUE(Near(a->GetTransform().LossyScale(), {1, 1, 1}));
  // +y 90 degrees turns forward (+z) to +x, so 4 along world z is -2 along local x at scale 2.
  EXPECT_TRUE(Near(a->GetTransform().LocalPosition(), {-2, 0, 0}));

  SceneObject* b = SceneObject::Create("b");
  b->GetTransform().SetLocalPosition({0, 0, 1});
  // With false the local values are kept and the world pose changes: local (0, 0, 1) doubles to 2,
  // the parent's turn points it along +x, and 10 + 2 gives x = 12.
  b->GetTransform().SetParent(&h, false);
  EXPECT_TRUE(Near(b->GetTransform().LocalPosition(), {0, 0, 1}));
  EXPECT_TRUE(Near(b->GetTransform().Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(b->GetTransform().Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(b->GetTransform().Right(), {0, 0, -1}));
  EXPECT_TRUE(Near(b->GetTransform().Up(), {0, 1, 0}));

  // Moving the parent carries the children; back to the root keeps the world pose.
  h.SetPosition({0, 5, 0});
  // The offset of 2 along x is unchanged, now counted from (0, 5, 0).
  EXPECT_TRUE(Near(b->GetTransform().Position(), {2, 5, 0}));
  b->GetTransform().SetParent(nullptr, true);
  EXPECT_TRUE(Near(b->GetTransform().LocalPosition(), {2, 5, 0}));
  // Without a parent the local scale must carry the factor 2 that came from the holder, or the
  // object would shrink on leaving it.
  EXPECT_TRUE(Near(b->GetTransform().LocalScale(), {2, 2, 2}));

  // A transform never goes under itself or its own descendant.
  a->GetTransform().SetParent(nullptr);
  h.SetParent(&a->GetTransform());
  // h is already under a, so this request would close a loop. It is refused without an error, and
  // both links stay as they were.
  a->GetTransform().SetParent(&h);
  EXPECT_EQ(h.Parent(), &a->GetTransform());
  EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}

TEST_F(HierarchyTest, SiblingOrderAndPaths) {
  SceneObject* root = SceneObject::Create("root");
  Transform& r = root->GetTransform();
  SceneObject* c0 = SceneObject::Create("c0", root);
  SceneObject* c1 = SceneObject::Create("c1", root);
  SceneObject* c2 = SceneObject::Create("c2", root);
  SceneObject::Create("leaf", c1);
  // The order becomes c2, c0, c1, which pushes c0 from index 0 to 1.
  c2->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(r.GetChild(0), &c2->GetTransform());
  EXPECT_EQ(c0->GetTransform().GetSiblingIndex(), 1);
  c2->GetTransform().SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(c2->GetTransform().GetSiblingIndex(), 2);
  // Three children have indices 0 to 2; an index past the end gives null.
  EXPECT_EQ(r.GetChild(3), nullptr);
  ASSERT_NE(r.Find("c1/leaf"), nullptr);
  EXPECT_EQ(r.Find("c1/leaf")->GetSceneObject()->Name(), "leaf");
  EXPECT_EQ(r.Find("c1/nothing"), nullptr);
}

TEST_F(HierarchyTest, ActiveInHierarchyAndLookupsThatSkipOrIncludeInactive) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* mid = SceneObject::Create("mid", root);
  SceneObject* leaf = SceneObject::Create("leaf", mid);
  auto* deep = leaf->AddComponent<Marker>();
  auto* top = root->AddComponent<Other>();

  // Only the middle object is switched off. The leaf keeps its own flag, but its state in the
  // hierarchy also depends on every ancestor.
  mid->SetActive(false);
  EXPECT_TRUE(leaf->ActiveSelf());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  // Passing true makes the search enter inactive objects. Without it, the inactive mid hides
  // everything below it, even a leaf whose own flag is on.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), deep);
  EXPECT_TRUE(root->GetComponentsInChildren<Marker>().empty());
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
  EXPECT_EQ(leaf->GetComponentInParent<Other>(), top);  // the active ancestor is searched

  mid->SetActive(true);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), deep);
  EXPECT_EQ(deep->GetComponentInParent<Other>(), top);
  EXPECT_EQ(SceneObject::Find("leaf"), leaf);

  // Moving an active object under an inactive one turns it off in the hierarchy.
  SceneObject* off = SceneObject::Create("off");
  off->SetActive(false);
  leaf->GetTransform().SetParent(&off->GetTransform());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  // The component's own enabled flag was not touched; it reports false because its object is no
  // longer active in the hierarchy.
  EXPECT_FALSE(deep->IsActiveAndEnabled());
}

namespace {
struct Nester : Component {
  int innerSteps = 0;
  bool outerDone = false;
  bool untilDone = false;
  bool flag = false;
  // Waits before counting, so innerSteps equals the number of frames that resumed this routine.
  Routine Inner(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame();
      ++innerSteps;
    }
  }
  // Awaits a routine it creates itself, so the inner one belongs to it and ends with it.
  Routine Outer(int frames) {
    co_await Inner(frames);
    outerDone = true;
  }
  // Awaits a handle to a routine somebody else started. Stopping this one therefore leaves the
  // other running.
  Routine WaitFor(RoutineHandle other) {
    co_await other;
    outerDone = true;
  }
  Routine Until() {
    // Capturing this makes the predicate read the live flag each time it is polled, not a copy
    // taken when the routine began.
    co_await WaitUntil([this] { return flag; });
    untilDone = true;
  }
};
}  // namespace

TEST_F(HierarchyTest, AwaitedRoutinesAndPredicatesRunToTheirEnd) {
  SceneObject* o = SceneObject::Create("o");
  auto* n = o->AddComponent<Nester>();
  n->StartRoutine(n->Outer(3));
  n->StartRoutine(n->Until());
  EngineLoop::Get().RunFrames(2);
  EXPECT_EQ(n->innerSteps, 2);
  EXPECT_FALSE(n->outerDone);
  // The third step falls in the first of these two frames; the spare frame leaves room for the
  // outer routine to resume after the inner one ends.
  EngineLoop::Get().RunFrames(2);
  EXPECT_EQ(n->innerSteps, 3);
  EXPECT_TRUE(n->outerDone);
  EXPECT_FALSE(n->untilDone);
  n->flag = true;
  EngineLoop::Get().RunFrame();
  EXPECT_TRUE(n->untilDone);
  EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(HierarchyTest, DisablingStopsAnAwaitedRoutineToo) {
  // Disabling the component (or its object) ends the outer routine and the one it awaits;
  // enabling it again resumes neither.
  for (bool byObject : {false, true}) {
    SCOPED_TRACE(byObject ? "object" : "component");
    SceneObject* o = SceneObject::Create("o");
    auto* n = o->AddComponent<Nester>();
    // 100 frames is far more than the 9 run below, so the routine cannot finish by itself and be
    // mistaken for a stopped one.
    n->StartRoutine(n->Outer(100));
    EngineLoop::Get().RunFrames(3);
    EXPECT_EQ(n->innerSteps, 3);
    if (byObject)
      o->SetActive(false);
    else
      n->SetEnabled(false);
    EngineLoop::Get().RunFrames(3);
    if (byObject)
      o->SetActive(true);
    else
      n->SetEnabled(true);
    EngineLoop::Get().RunFrames(3);
    EXPECT_EQ(n->innerSteps, 3);
    EXPECT_FALSE(n->outerDone);
    EXPECT_EQ(Routines::Count(), 0u);
    // Destruction takes effect at the end of a frame, so one more frame is run before the next
    // round creates its own object.
    World::Get().Destroy(o);
    EngineLoop::Get().RunFrame();
  }
}

TEST_F(HierarchyTest, StoppingARoutineStopsWhatItStartedButNotWhatItOnlyWaitsFor) {
  SceneObject* o = SceneObject::Create("o");
  auto* n = o->AddComponent<Nester>();
  RoutineHandle outer = n->StartRoutine(n->Outer(100));
  EngineLoop::Get().RunFrames(2);
  n->StopRoutine(outer);
  EngineLoop::Get().RunFrames(3);
  EXPECT_EQ(n->innerSteps, 2);
  EXPECT_EQ(Routines::Count(), 0u);

  // A routine started on its own goes on when the one waiting for it is stopped.
  RoutineHandle worker = n->StartRoutine(n->Inner(3));
  RoutineHandle waiter = n->StartRoutine(n->WaitFor(worker));
  n->StopRoutine(waiter);
  // The worker needs 3 frames and gets 4. Its steps add to the 2 left by the stopped routine,
  // which gives 5.
  EngineLoop::Get().RunFrames(4);
  EXPECT_EQ(n->innerSteps, 5);
  EXPECT_TRUE(worker->Finished());
  // Still false from the start: neither the stopped Outer nor the stopped WaitFor reached its last
  // line.
  EXPECT_FALSE(n->outerDone);
}
