/*
 * Pins down when the engine loop calls components, routines, subsystems and queued work. Recorder
 * and the probes append a line to the shared list calls as they are invoked, and the tests compare
 * that list or its last entry with the order they expect. Time moves only when a test runs frames,
 * each 1/60 s of real time, and a time scale turns that into game time. The frame counts are
 * therefore chosen just below or just above each deadline.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
std::vector<std::string> calls;

// Writes tag plus phase for each callback. The tag must be set before a callback runs, or its line
// starts with a bare dot.
struct Recorder : Component {
  std::string tag;
  void OnCreate() override { calls.push_back(tag + ".create"); }
  void OnEnable() override { calls.push_back(tag + ".enable"); }
  void OnStart() override { calls.push_back(tag + ".start"); }
  void OnPhysicsStep() override { calls.push_back(tag + ".physics"); }
  void OnBeforePhysicsStep() override { calls.push_back(tag + ".prephysics"); }
  void OnFrame() override { calls.push_back(tag + ".frame"); }
  void OnLateFrame() override { calls.push_back(tag + ".late"); }
  void OnDisable() override { calls.push_back(tag + ".disable"); }
  void OnDestroy() override { calls.push_back(tag + ".destroy"); }
};
// Lower execution orders run first within a phase: -9999, then -1000, then a plain Recorder.
struct Early : Recorder {
  static constexpr int kExecutionOrder = -1000;
};
struct Earliest : Recorder {
  static constexpr int kExecutionOrder = -9999;
};

// stage tells which wait the routine is held at: 1 in the game-time wait, 2 in the real-time wait,
// 3 waiting for the next frame, 4 when finished.
struct Waiter : Component {
  int stage = 0;
  Routine Run() {
    stage = 1;
    co_await WaitSeconds(1.0);
    stage = 2;
    co_await WaitRealSeconds(0.5);
    stage = 3;
    co_await NextFrame();
    stage = 4;
  }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    calls.clear();
  }
  void TearDown() override { context_.reset(); }

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(CoreTest, FrameOrderFollowsPhasesAndPriorities) {
  SceneObject* o = SceneObject::Create("o");
  // The batch holds back the creation calls until EndBatch. All three tags are set by then, and
  // the calls follow execution order although the plain component was added first.
  World::Get().BeginBatch();
  o->AddComponent<Recorder>()->tag = "plain";
  o->AddComponent<Early>()->tag = "manager";
  o->AddComponent<Earliest>()->tag = "canvas";
  World::Get().EndBatch();
  EngineLoop::Get().RunFrame();  // 1/60 s: no physics step is owed yet
  // Create and enable come as a pair for each component, while start, frame and late are separate
  // passes over all of them.
  std::vector<std::string> expected = {
      "canvas.create", "canvas.enable", "manager.create", "manager.enable", "plain.create",
      "plain.enable",  "canvas.start",  "manager.start",  "plain.start",    "canvas.frame",
      "manager.frame", "plain.frame",   "canvas.late",    "manager.late",   "plain.late"};
  EXPECT_EQ(calls, expected);
  calls.clear();
  // Two frames add up to 0.0333 s, which covers one step of 0.02 s and leaves 0.0133 s over.
  EngineLoop::Get().RunFrame();  // 2/60 s: one 0.02 s step is owed
  expected = {"canvas.prephysics", "manager.prephysics", "plain.prephysics", "canvas.physics",
              "manager.physics",   "plain.physics",      "canvas.frame",     "manager.frame",
              "plain.frame",       "canvas.late",        "manager.late",     "plain.late"};
  EXPECT_EQ(calls, expected);
}

TEST_F(CoreTest, DestroyTakesEffectAtEndOfFrameAndTakesChildren) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", parent);
  child->AddComponent<Recorder>()->tag = "child";
  // A Ref turns false once its object is gone, so it can be tested after the destruction, when the
  // raw pointer child must not be used.
  Ref<SceneObject> childRef(child);
  World::Get().Destroy(parent);
  // Destroy only marks the object; it and its children still exist until the frame ends.
  EXPECT_TRUE(childRef);
  EngineLoop::Get().RunFrame();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(calls.back(), "child.destroy");
}

TEST_F(CoreTest, RoutineWaitsGameAndRealTimeAndStopsWithItsObject) {
  SceneObject* o = SceneObject::Create("o");
  auto* w = o->AddComponent<Waiter>();
  w->StartRoutine(w->Run());
  // StartRoutine runs the body up to its first wait at once, before any frame.
  EXPECT_EQ(w->stage, 1);
  Time::SetTimeScale(0);
  EngineLoop::Get().RunFrames(120);
  EXPECT_EQ(w->stage, 1);  // game time is frozen
  Time::SetTimeScale(1);
  // One game second is 60 frames; the extra one absorbs rounding in the summed time.
  EngineLoop::Get().RunFrames(61);
  EXPECT_EQ(w->stage, 2);
  EngineLoop::Get().RunFrames(25);
  EXPECT_EQ(w->stage, 2);  // half a real second is 30 frames
  // Stops at the very frame in which stage 3 is reached. One frame more would let NextFrame
  // finish, and the test could no longer see the routine being cut off there.
  EngineLoop::Get().RunUntil([&] { return w->stage == 3; }, 10);
  EXPECT_EQ(w->stage, 3);
  o->SetActive(false);
  EngineLoop::Get().RunFrames(5);
  EXPECT_EQ(w->stage, 3);  // the routine died with its object
  EXPECT_EQ(Routines::Count(), 0u);
}

namespace {
struct Awaiter : Component {
  int result = 0;
  bool done = false;
  // Takes the task by value so that the coroutine keeps its own copy. The argument is a temporary
  // and is gone once the call that starts the routine is over.
  Routine Await(Task<int> t) {
    result = co_await t;
    done = true;
  }
};
}  // namespace

TEST_F(CoreTest, TaskSourceCompletesAwaitersAfterTheSourceIsGone) {
  SceneObject* o = SceneObject::Create("o");
  auto* a = o->AddComponent<Awaiter>();
  // The second round expects 20, so a result of 10 left over from the first would be noticed.
  for (int round = 1; round <= 2; ++round) {
    a->done = false;
    {
      TaskSource<int> source;
      a->StartRoutine(a->Await(source.GetTask()));
      // The lambda holds a copy of the source, which still completes the same task after the local
      // one has left its scope.
      EngineLoop::Get().Post([source, round]() mutable { source.SetResult(round * 10); });
    }
    // Posted work waits for a frame, so nothing is finished yet.
    EXPECT_FALSE(a->done);
    EngineLoop::Get().RunUntil([&] { return a->done; }, 5);
    EXPECT_TRUE(a->done);
    EXPECT_EQ(a->result, round * 10);
  }
  // A task already finished is awaited without waiting.
  TaskSource<int> ready;
  ready.SetResult(5);
  a->done = false;
  // No frame is run after this line; the routine goes straight through to its end inside
  // StartRoutine.
  a->StartRoutine(a->Await(ready.GetTask()));
  EXPECT_TRUE(a->done);
  EXPECT_EQ(a->result, 5);
}

TEST_F(CoreTest, RealTimeWaitsGoOnWhileGameTimeIsFrozen) {
  struct Both : Component {
    bool real = false, game = false;
    Routine Real() {
      co_await WaitRealSeconds(0.5);
      real = true;
    }
    Routine Game() {
      co_await WaitSeconds(0.5);
      game = true;
    }
  };
  SceneObject* o = SceneObject::Create("o");
  auto* b = o->AddComponent<Both>();
  Time::SetTimeScale(0);
  b->StartRoutine(b->Real());
  b->StartRoutine(b->Game());
  // 31 frames are just over half a real second, enough for the real-time wait, while at scale 0 no
  // game time has passed.
  EngineLoop::Get().RunFrames(31);
  EXPECT_TRUE(b->real);
  EXPECT_FALSE(b->game);
  Time::SetTimeScale(1);
  EngineLoop::Get().RunFrames(31);
  EXPECT_TRUE(b->game);
}

TEST_F(CoreTest, DelayedDestructionCountsGameSeconds) {
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Recorder>()->tag = "o";
  Ref<SceneObject> ref(o);
  World::Get().Destroy(o, 1.0f);
  Time::SetTimeScale(0);
  EngineLoop::Get().RunFrames(120);
  EXPECT_TRUE(ref);  // two real seconds, no game time
  Time::SetTimeScale(2);
  // At scale 2 each frame is 1/30 of a game second: 29 frames give 0.967 s, still short of the
  // delay, and two more give 1.033 s.
  EngineLoop::Get().RunFrames(29);
  EXPECT_TRUE(ref);
  EngineLoop::Get().RunFrames(2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(calls.back(), "o.destroy");
}

namespace {
// Marks the loop's own phases, so that component and routine calls can be placed between them.
struct PhaseProbe : Subsystem {
  void OnBeginFrame() override { calls.push_back("input"); }
  void OnPhysicsStep(float) override { calls.push_back("world step"); }
  void OnAfterPhysicsStep() override { calls.push_back("contacts"); }
  void OnDraw() override { calls.push_back("draw"); }
  void OnEndFrame() override { calls.push_back("present"); }
};
// Each routine waits once for a different point of the frame and then logs, which shows where in
// the frame such waits are resumed.
struct Waits : Component {
  Routine Step() {
    co_await NextPhysicsStep();
    calls.push_back("routine physics");
  }
  Routine Frame() {
    co_await NextFrame();
    calls.push_back("routine frame");
  }
  Routine End() {
    co_await EndOfFrame();
    calls.push_back("routine end");
  }
};
}  // namespace

TEST_F(CoreTest, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
  PhaseProbe probe;
  EngineLoop::Get().AddSubsystem(&probe);
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Recorder>()->tag = "c";
  SceneObject* doomed = SceneObject::Create("doomed");
  doomed->AddComponent<Recorder>()->tag = "doomed";
  EngineLoop::Get().RunFrame();  // creation and first-frame calls out of the way
  auto* w = o->AddComponent<Waits>();
  w->StartRoutine(w->Step());
  w->StartRoutine(w->Frame());
  w->StartRoutine(w->End());
  // Marked before the frame begins, yet the object still gets its physics, frame and late calls.
  // Only after the draw and the end-of-frame routines do its disable and destroy calls come.
  World::Get().Destroy(doomed);
  World::Get().AtEndOfFrame([] { calls.push_back("end-of-frame work"); });
  EngineLoop::Get().Post([] { calls.push_back("posted"); });
  // Drops the lines of the first frame, so that the list below covers exactly one frame.
  calls.clear();
  EngineLoop::Get().RunFrame();  // 2/60 s: one physics step is owed
  const std::vector<std::string> expected = {"input",
                                             "c.prephysics",
                                             "doomed.prephysics",
                                             "c.physics",
                                             "doomed.physics",
                                             "world step",
                                             "contacts",
                                             "routine physics",
                                             "c.frame",
                                             "doomed.frame",
                                             "routine frame",
                                             "posted",
                                             "c.late",
                                             "doomed.late",
                                             "draw",
                                             "routine end",
                                             "doomed.disable",
                                             "doomed.destroy",
                                             "end-of-frame work",
                                             "present"};
  EXPECT_EQ(calls, expected);
  // The loop was given the address of a local, so the probe has to be taken out before it goes out
  // of scope.
  EngineLoop::Get().RemoveSubsystem(&probe);
}

TEST_F(CoreTest, PauseAndQuitReachActiveComponentsOnce) {
  struct App : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  SceneObject* root = SceneObject::Create("root");
  // The component sits on a child, so the call has to reach below the root objects, and must do so
  // once.
  auto* a = SceneObject::Create("child", root)->AddComponent<App>();
  SceneObject* off = SceneObject::Create("off");
  auto* b = off->AddComponent<App>();
  off->SetActive(false);
  EngineLoop::Get().RunFrame();
  EngineLoop::Get().Pause(true);
  EngineLoop::Get().Pause(true);  // no change, no call
  EngineLoop::Get().Pause(false);
  EngineLoop::Get().Quit();
  // A second request makes no second call: the list below holds a single "quit".
  EngineLoop::Get().Quit();
  EXPECT_EQ(a->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
  // Its object was inactive throughout, so neither pause nor quit reached it.
  EXPECT_TRUE(b->seen.empty());
  EXPECT_TRUE(EngineLoop::Get().QuitRequested());
}

namespace {
struct Idle : Component {};
struct FrameCounter : Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
};
// Declares no OnFrame itself; the one inherited from FrameCounter must still be found and called.
struct InheritsCounter : FrameCounter {};
// Reaches the empty default through a base that overrides nothing: must still run every frame.
struct ThroughIdleBase : Idle {
  int frames = 0;
  void OnFrame() override {
    Idle::OnFrame();
    ++frames;
  }
};
struct LateAndStep : Component {
  int late = 0, steps = 0;
  void OnLateFrame() override { ++late; }
  void OnPhysicsStep() override { ++steps; }
};
}  // namespace

TEST_F(CoreTest, EveryOverriddenStepRunsWhateverTheClassTree) {
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Idle>();
  auto* counter = o->AddComponent<FrameCounter>();
  auto* inherited = o->AddComponent<InheritsCounter>();
  auto* through = o->AddComponent<ThroughIdleBase>();
  auto* lateAndStep = o->AddComponent<LateAndStep>();
  EngineLoop::Get().RunFrames(30);  // half a game second: 25 fixed steps
  EXPECT_EQ(counter->frames, 30);
  EXPECT_EQ(inherited->frames, 30);
  EXPECT_EQ(through->frames, 30);
  EXPECT_EQ(lateAndStep->late, 30);
  // 30 frames of 1/60 s are 0.5 s, and 0.5 / 0.02 gives 25 steps.
  EXPECT_EQ(lateAndStep->steps, 25);
  // Disabled and enabled again, a component keeps its calls.
  counter->SetEnabled(false);
  EngineLoop::Get().RunFrames(1);
  counter->SetEnabled(true);
  EngineLoop::Get().RunFrames(2);
  // 30 frames before, none while disabled, 2 after: 32. The missed frame is not made up.
  EXPECT_EQ(counter->frames, 32);
}
