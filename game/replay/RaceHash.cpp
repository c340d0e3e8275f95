/*
 * Steps the engine one frame at a time until the race reports its end or the frame limit is
 * reached, folding the physics state into one running hash after each frame.
 */
#include "game/replay/RaceHash.h"

#include <memory>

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
#include "game/race/RaceWorld.h"
#include "game/race/Road.h"

namespace Zel {

RaceHash RaceHash::Run(int level, uint64_t seed, int maxFrames) {
  using namespace Engine;
  // Each race depends on its level and seed only.
  RaceWorld::Fresh();

  // Seeded before the runtime and the level are set up, so whatever they draw from the global
  // source follows from the seed too.
  Random::SeedGlobal(seed);
  RaceHash r;
  RaceLauncher::EnsureRuntime();
  RaceLauncher::PrepareLevel(level, [&r](const RaceLauncher::Result&) { r.finished = true; });
  const double start = Time::TimeSinceStart();
  RaceLauncher::Start(true);
  uint64_t h = 1469598103934665603ull;
  while (!r.finished && r.frames < maxFrames) {
    EngineLoop::Get().RunFrames(1);
    ++r.frames;
    // Multiplying after each xor makes the order of the states count.
    h = (h ^ Physics::StateHash()) * 1099511628211ull;
  }
  r.gameSeconds = Time::TimeSinceStart() - start;
  r.hash = h;
  return r;
}

}  // namespace Zel
