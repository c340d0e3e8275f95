#pragma once
#include "game/race/RaceWorld.h"

namespace Bench {

// A clean engine for the next race (see Zel::RaceWorld).
inline void FreshRaceWorld() {
  Zel::RaceWorld::Fresh();
}

}  // namespace Bench
