#include "game/race/RaceWorld.h"

#include <memory>

#include "engine/core/ProcessReset.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Presentation.h"

namespace Zel {

void RaceWorld::Fresh() {
  using namespace Engine;
  // The world and what every layer kept pointing into it (physics, input, the game manager,
  // the road and the runners), on a new virtual clock. The profile and the configuration stay:
  // a lab session plays on the same player.
  ProcessReset::Scene(std::make_unique<VirtualClock>());
  Physics::Install();
  RunOptions::Current().headless = true;
  if (!Presentation::Installed()) Presentation::Install(RunOptions::Current());
}

}  // namespace Zel
