#pragma once
#include <optional>

#include "game/race/press/Press.h"

namespace Zel {

class Player;

// How a computer driver handles a runner near the ground: with the floor within reach below,
// press (Down) when slow on level or rising ground or before a rise ahead, let go (Up) on the
// flat and downhill once fast. Nothing when the floor is farther below: the caller's air habit
// decides. The bots and the autopilot both drive by it.
struct GroundRule {
  float reach = 3;            // how far below the floor may be
  float minVelocity = 3;      // forward speed under which the runner walks
  float forwardReach = 0.5f;  // how far ahead a rise is looked for

  std::optional<Press> Decide(const Player& runner) const;
};

}  // namespace Zel
