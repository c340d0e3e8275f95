#pragma once
#include <cstdint>
#include <functional>

#include "engine/util/Random.h"

namespace Zel {

// The race's own random source, for every draw of the race from its start on (the bots' habits,
// the finish hops, the strides, the contact sounds). It takes over the game's source when the
// race starts, so a race alone draws exactly what it drew from the game's source before, while
// what the screens around a race draw meanwhile (particles, animations) cannot change the race,
// and a race started from the same state plays the same.
class RaceRandom {
 public:
  static Engine::Random& Get();
  // Takes the game's source's state, and moves that one on so the next race differs.
  static void Begin();
  // Told once the race's source is set (a recording keeps it, a replay restores it).
  static inline std::function<void(Engine::Random&)> onBegin;
};

}  // namespace Zel
