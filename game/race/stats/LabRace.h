#pragma once
#include <cstdint>

#include "game/race/stats/RaceRecord.h"

namespace Zel {

// One race of the lab: a fresh engine, the level prepared as the campaign prepares it (the
// profile at that level, so the bots are the campaign's), the autopilot on the player's runner,
// the normal bots, and an observer that writes the record. Races do not share state, so a
// record depends only on its level and seed.
class LabRace {
 public:
  struct Settings {
    // The race ends by the cap after this many game seconds.
    double cap = 900;
    // ...or as stalled when the player's runner made no headway for this long (0: never).
    double stall = 120;
    // After the player's finish, the others are watched until they stop, at most this long.
    double after = 20;
  };

  // What a race needs (a private data folder, the profile record, the log's error count); once
  // per process. The program registers every layer first (Zel::RegisterGameLayer).
  static void Setup();
  static RaceRecord Run(int level, uint64_t seed, const Settings& settings);
};

}  // namespace Zel
