// Prints, for a few levels and seeds, the frame count, the game seconds and a hash of every
// body's state after every frame of an autopiloted race. Run it before and after a speed change:
// the same lines mean the simulation did not change.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "bench/game/FreshRaceWorld.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Presentation.h"
#include "engine/util/Random.h"
#include "frame/GameManager.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/race/Road.h"
#include "game/race/pieces/PieceComponents.h"

namespace {

using namespace Engine;

void Fresh() {
  Bench::FreshRaceWorld();
}

}  // namespace

int main() {
  Zel::RaceLauncher::RegisterComponents();
  Zel::RegisterPieceComponents();
  for (int level : {3, 5, 7, 15, 30}) {
    for (uint64_t seed : {1u, 2u, 3u}) {
      Fresh();
      Random::SeedGlobal(seed);
      bool done = false;
      Zel::RaceLauncher::EnsureRuntime();
      Zel::RaceLauncher::PrepareLevel(level,
                                      [&](const Zel::RaceLauncher::Result&) { done = true; });
      double g0 = Time::TimeSinceStart();
      Zel::RaceLauncher::Start(true);
      uint64_t h = 1469598103934665603ull;
      int frames = 0;
      while (!done && frames < 60 * 600) {
        EngineLoop::Get().RunFrames(1);
        ++frames;
        h = (h ^ Physics::StateHash()) * 1099511628211ull;
      }
      std::printf("level %d seed %llu frames %d game %.4f hash %016llx\n", level,
                  static_cast<unsigned long long>(seed), frames, Time::TimeSinceStart() - g0,
                  static_cast<unsigned long long>(h));
    }
  }
  return 0;
}
