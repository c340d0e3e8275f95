/*
 * Covers delayed calls, visibility, delayed removal and message broadcasts of the component base
 * class. Each test builds objects in a fresh engine and moves time on by running frames.
 * Broadcasts are checked without running a frame in between, which shows that they are delivered
 * within the call itself. Receivers write to one shared log, so it records the order as well as
 * the recipients.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/core/World.h"
#include "frame/Base.h"
#include "frame/Messages.h"
#include "tests/support/TestContext.h"

using namespace Lumora;
using Engine::SceneObject;

namespace {
class BaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
  }
  void TearDown() override { context_.reset(); }

 private:
  // An optional, so that the engine is made in SetUp and is gone after TearDown, whatever the
  // lifetime of the fixture object.
  std::optional<TestSupport::TestContext> context_;
};

enum class TestMessage { Hello = 3, Bye = 4 };

// Logs each message as name:type:value, for example "root:3:5". The log pointer has to be set
// before the first message, since it is used unchecked.
struct Receiver : Base, IMessages {
  std::vector<std::string>* log = nullptr;
  void OnMessage(const Messages::Param& p) override {
    // Null when the message carries no int, which is logged as "none".
    const int* v = p.ValueAs<int>();
    log->push_back(GetSceneObject()->Name() + ":" + std::to_string(p.type) + ":" +
                   (v ? std::to_string(*v) : "none"));
  }
};
// A component that takes no messages, for the tests that need only the base class.
struct Silent : Base {};
}  // namespace

TEST_F(BaseTest, DelayCallRunsAtOnceUpToAMillisecondElseLater) {
  auto* b = SceneObject::Create("b")->AddComponent<Silent>();
  Engine::EngineLoop::Get().RunFrames(1);
  struct Case {
    float seconds;
    bool immediate;
  };
  for (Case c : {Case{0, true}, Case{0.001f, true}, Case{-1, true}, Case{0.002f, false}}) {
    bool called = false;
    b->DelayCall(c.seconds, [&] { called = true; });
    EXPECT_EQ(called, c.immediate) << c.seconds;
    // The 0.002 s delay is shorter than one frame, so a single frame is enough to run it.
    Engine::EngineLoop::Get().RunFrames(1);
    EXPECT_TRUE(called) << c.seconds;
  }
  int count = 0;
  b->DelayCall(1.0f, [&] { ++count; });
  // 55 frames are about 0.92 s and 65 about 1.08 s, which leaves a few frames of slack on either
  // side of the delay of 1 s.
  Engine::EngineLoop::Get().RunFrames(55);
  EXPECT_EQ(count, 0);
  Engine::EngineLoop::Get().RunFrames(10);
  EXPECT_EQ(count, 1);
}

TEST_F(BaseTest, DelayCallDiesWithItsComponent) {
  auto* a = SceneObject::Create("a")->AddComponent<Silent>();
  auto* b = SceneObject::Create("b")->AddComponent<Silent>();
  Engine::EngineLoop::Get().RunFrames(1);
  bool deactivatedCalled = false, destroyedCalled = false;
  a->DelayCall(0.1f, [&] { deactivatedCalled = true; });
  b->DelayCall(0.1f, [&] { destroyedCalled = true; });
  a->SetVisible(false);
  EXPECT_FALSE(a->Visible());
  b->DestroySceneObject();
  Engine::EngineLoop::Get().RunFrames(30);
  // Active again for another 30 frames, five times the delay: the call was dropped on
  // deactivation, not just paused.
  a->SetVisible(true);
  Engine::EngineLoop::Get().RunFrames(30);
  EXPECT_FALSE(deactivatedCalled);
  EXPECT_FALSE(destroyedCalled);
}

TEST_F(BaseTest, VisibleIsTheObjectsOwnFlagAndDestroyHelpersWait) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", parent);
  auto* c = child->AddComponent<Silent>();
  parent->SetActive(false);
  EXPECT_TRUE(c->Visible());  // own flag, not the hierarchy's
  parent->SetActive(true);

  Engine::Ref<Silent> script = c;
  c->DestroyScript(0.5f);
  // 20 frames are about 0.33 s, before the delay of 0.5 s; 40 are about 0.67 s, after it.
  Engine::EngineLoop::Get().RunFrames(20);
  EXPECT_TRUE(script);
  Engine::EngineLoop::Get().RunFrames(20);
  EXPECT_FALSE(script);
  // DestroyScript removes the component and leaves its object.
  EXPECT_NE(SceneObject::Find("child"), nullptr);
}

TEST_F(BaseTest, BroadcastReachesActiveDescendantsSynchronously) {
  std::vector<std::string> log;
  SceneObject* root = SceneObject::Create("root");
  SceneObject* kid = SceneObject::Create("kid", root);
  SceneObject* grandkid = SceneObject::Create("grandkid", kid);
  SceneObject* hidden = SceneObject::Create("hidden", root);
  SceneObject* other = SceneObject::Create("other");
  for (SceneObject* o : {root, grandkid, hidden, other}) o->AddComponent<Receiver>()->log = &log;
  kid->AddComponent<Silent>();  // no receiver: skipped quietly
  hidden->SetActive(false);

  Messages::Broadcast(root, TestMessage::Hello, 5);
  // The parent comes before its descendants. "hidden" is left out as inactive and "other" because
  // it is not under root.
  EXPECT_EQ(log, (std::vector<std::string>{"root:3:5", "grandkid:3:5"}));
  log.clear();
  // Starts from a component whose object has no receiver; the search still goes on to the
  // descendants.
  Messages::BroadcastMessage(kid->GetComponent<Silent>(), TestMessage::Bye);
  EXPECT_EQ(log, (std::vector<std::string>{"grandkid:4:none"}));
  // A null root must be accepted and reach nobody.
  Messages::Broadcast(static_cast<SceneObject*>(nullptr), 1);
}
