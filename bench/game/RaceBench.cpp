// Whole races headless on the virtual clock, against bare physics stepping of four capsules on
// a track-sized triangle floor in the same run. Reports game seconds per wall second and the
// peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "engine/assets/Mesh.h"
#include "bench/game/FreshRaceWorld.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Presentation.h"
#include "engine/util/Random.h"
#include "frame/GameManager.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/race/Road.h"
#include "game/registration/GameRegistration.h"

namespace {

using namespace Engine;

// Linux gives ru_maxrss in kilobytes, hence the division. It is the high-water mark of the whole
// process and does not fall between benchmarks, so a later level's figure includes the peaks of
// those run before it.
double PeakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Fresh() {
  Bench::FreshRaceWorld();
}

void BM_WholeRace(benchmark::State& state) {
  Zel::RegisterGameLayer();
  double gameSeconds = 0, wallSeconds = 0;
  int64_t races = 0;
  for (auto _ : state) {
    // Resetting the world and preparing the level stay out of both clocks: the library's is paused
    // here, and t0 is taken only after the setup.
    state.PauseTiming();
    Fresh();
    // Seeds run from 1 upwards and start again for each level, so every run of the program plays
    // the same set of races.
    Random::SeedGlobal(static_cast<uint64_t>(races + 1));
    bool done = false;
    Zel::RaceLauncher::EnsureRuntime();
    Zel::RaceLauncher::PrepareLevel(static_cast<int>(state.range(0)),
                                    [&](const Zel::RaceLauncher::Result&) { done = true; });
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    // Game time is read as a difference on the engine's clock, which is independent of the wall
    // clock around it.
    double g0 = Time::TimeSinceStart();
    Zel::RaceLauncher::Start(true);
    // Ends when the result callback sets done, or after 36,000 frames, which is ten minutes of
    // game time at 60 frames a second. The cap keeps a stuck race from hanging the benchmark.
    EngineLoop::Get().RunUntil([&] { return done; }, 60 * 600);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += Time::TimeSinceStart() - g0;
    ++races;
    if (!done) {
      state.SkipWithError("the race did not finish");
      break;
    }
  }
  state.counters["gameSecondsPerWallSecond"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["gameSecondsPerRace"] = races ? gameSeconds / races : 0;
  state.counters["peakMB"] = PeakMegabytes();
}
BENCHMARK(BM_WholeRace)->Arg(5)->Arg(15)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(5);

// Four capsules rolling down a 400-triangle strip, stepped by the engine, nothing else.
void BM_BarePhysics(benchmark::State& state) {
  Fresh();
  auto mesh = std::make_shared<Mesh>();
  // 201 rows of two vertices make a strip 8 wide and 200 long that drops 0.2 per unit of length,
  // so the last row lies at y = -40.
  for (int i = 0; i <= 200; ++i) {
    float z = static_cast<float>(i);
    mesh->positions.push_back({-4, -0.2f * z, z});
    mesh->positions.push_back({4, -0.2f * z, z});
  }
  for (uint32_t i = 0; i < 200; ++i) {
    // Each pair of neighbouring rows gives two triangles with the same winding. For i = 0 they are
    // (0, 2, 1) and (1, 2, 3); for i = 199 the highest index is 401, the last vertex.
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
  }
  SceneObject* floor = SceneObject::Create("Floor");
  floor->SetLayer(PhysicsLayers::NameToLayer("Floor"));
  floor->AddComponent<MeshCollider>()->SetMesh(mesh);
  for (int k = 0; k < 4; ++k) {
    SceneObject* o = SceneObject::Create("Capsule");
    o->SetLayer(PhysicsLayers::NameToLayer("Player"));
    // The capsules start at x = -2.25, -0.75, 0.75 and 2.25, well inside the strip's edges at -4
    // and 4, each 0.6 further along than the one before.
    o->GetTransform().SetPosition({-2.25f + 1.5f * k, 1.2f, 0.6f * k});
    o->AddComponent<CapsuleCollider>()->SetHeight(2.1f);
    // With rotation frozen the capsules stay upright and slide down the slope.
    o->AddComponent<Rigidbody>()->SetFreezeRotation(true);
  }
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    double g0 = Time::TimeSinceStart();
    // 1,200 frames, or 20 seconds of game time at 60 frames a second.
    EngineLoop::Get().RunFrames(60 * 20);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += Time::TimeSinceStart() - g0;
    // The capsules are now far from their start, so the world is built anew, untimed, for the next
    // iteration. This setup must match the one before the loop, or the iterations would measure
    // different loads. Only the mesh data is reused; the floor object is created again after the
    // reset.
    state.PauseTiming();
    Fresh();
    floor = SceneObject::Create("Floor");
    floor->SetLayer(PhysicsLayers::NameToLayer("Floor"));
    floor->AddComponent<MeshCollider>()->SetMesh(mesh);
    for (int k = 0; k < 4; ++k) {
      SceneObject* o = SceneObject::Create("Capsule");
      o->SetLayer(PhysicsLayers::NameToLayer("Player"));
      o->GetTransform().SetPosition({-2.25f + 1.5f * k, 1.2f, 0.6f * k});
      o->AddComponent<CapsuleCollider>()->SetHeight(2.1f);
      o->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    }
    state.ResumeTiming();
  }
  state.counters["gameSecondsPerWallSecond"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_BarePhysics)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
