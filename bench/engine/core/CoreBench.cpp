/*
 * Measures what the engine core costs per frame and per copied tree, using Google Benchmark. Two
 * benchmarks run whole frames over 10,000 components or routines; two others build a 200-object
 * tree, from a prefab and from a live object. They share the process-wide loop, world and
 * registry, so each one resets the process before it builds its scene and again when it is done.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Instantiate.h"
#include "engine/core/RefField.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

struct Empty : Component {
  void OnFrame() override {}
};

// The loop never ends, so every routine is still waiting in every timed frame.
struct Looper : Component {
  Routine Loop() {
    for (;;) co_await NextFrame();
  }
};

// ZEL_FIELDS lists the same four names that the template's JSON uses.
struct Part : Component {
  float speed = 1;
  int count = 0;
  glm::vec3 offset{0};
  Ref<SceneObject> target;
  ZEL_FIELDS(Component, speed, count, offset, target)
};

// One frame with 10,000 components whose frame call does nothing: the cost per component.
void BM_FrameOf10kEmptyComponents(benchmark::State& state) {
  ProcessReset::Process();
  SceneObject* o = SceneObject::Create("Holder");
  for (int i = 0; i < 10000; ++i) o->AddComponent<Empty>();
  // One frame runs untimed, to keep any first-frame work out of the measurement.
  EngineLoop::Get().RunFrame();
  for (auto _ : state) EngineLoop::Get().RunFrame();
  // The rate is 10,000 times the iterations over the time, and kInvert turns it into time per
  // component: a 50 us frame shows as 5 ns.
  state.counters["per_component"] = benchmark::Counter(
      10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ProcessReset::Process();
}
BENCHMARK(BM_FrameOf10kEmptyComponents)->Unit(benchmark::kMicrosecond);

// 10,000 routines each waiting for the next frame (100 owners): the cost of resuming one.
void BM_FrameOf10kRoutinesWaitingAFrame(benchmark::State& state) {
  ProcessReset::Process();
  SceneObject* o = SceneObject::Create("Holder");
  for (int i = 0; i < 100; ++i) {
    auto* l = o->AddComponent<Looper>();
    for (int r = 0; r < 100; ++r) l->StartRoutine(l->Loop());
  }
  EngineLoop::Get().RunFrame();
  for (auto _ : state) EngineLoop::Get().RunFrame();
  state.counters["per_routine"] = benchmark::Counter(
      10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ProcessReset::Process();
}
BENCHMARK(BM_FrameOf10kRoutinesWaitingAFrame)->Unit(benchmark::kMicrosecond);

// A 200-object template: a root, 20 groups of 9 leaves plus the groups themselves, each object
// with one component of four fields, one of them a reference inside the tree.
nlohmann::json TwoHundredObjects() {
  using nlohmann::json;
  auto part = [](const std::string& target) {
    return json::array({json{
        {"type", "BenchPart"},
        {"fields", {{"speed", 2.5}, {"count", 3}, {"offset", {1, 2, 3}}, {"target", target}}}}});
  };
  json root{{"name", "Root"}, {"components", part("")}, {"children", json::array()}};
  int objects = 1;
  // The root counts 1 and a full group 10, so 19 groups reach 191; the twentieth brings 192 and
  // its leaves stop at 200, after eight.
  for (int g = 0; objects < 200; ++g) {
    std::string group = "Group_" + std::to_string(g);
    json gj{{"name", group},
            {"position", {g, 0, 0}},
            {"components", part("")},
            {"children", json::array()}};
    ++objects;
    for (int l = 0; l < 9 && objects < 200; ++l, ++objects)
      gj["children"].push_back(
          {{"name", "Leaf_" + std::to_string(l)}, {"components", part(group + "/Leaf_0")}});
    // Moved only once its leaves are in, since the move empties gj.
    root["children"].push_back(std::move(gj));
  }
  return root;
}

void BM_InstantiatePrefabOf200Objects(benchmark::State& state) {
  ProcessReset::Process();
  // The name must match the "type" in the template.
  ComponentRegistry::Register<Part>("BenchPart");
  std::string error;
  auto prefab = Prefab::FromJson(TwoHundredObjects(), error);
  for (auto _ : state) {
    SceneObject* o = prefab->Instantiate();
    benchmark::DoNotOptimize(o);
    // Destroying the tree and settling the loop are left out of the timing; without them the trees
    // would pile up from one iteration to the next.
    state.PauseTiming();
    World::Get().DestroyNow(o);
    EngineLoop::Get().RunFrame();  // as in a game: the update list settles every frame
    state.ResumeTiming();
  }
  ProcessReset::Process();
}
BENCHMARK(BM_InstantiatePrefabOf200Objects)->Unit(benchmark::kMicrosecond);

void BM_CloneLiveTreeOf200Objects(benchmark::State& state) {
  ProcessReset::Process();
  ComponentRegistry::Register<Part>("BenchPart");
  std::string error;
  // Only the live tree is kept: the copies below are made from it and not from the prefab.
  SceneObject* source = Prefab::FromJson(TwoHundredObjects(), error)->Instantiate();
  for (auto _ : state) {
    SceneObject* o = Instantiate(source);
    benchmark::DoNotOptimize(o);
    state.PauseTiming();
    World::Get().DestroyNow(o);
    EngineLoop::Get().RunFrame();  // as in a game: the update list settles every frame
    state.ResumeTiming();
  }
  ProcessReset::Process();
}
BENCHMARK(BM_CloneLiveTreeOf200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
