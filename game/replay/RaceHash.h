#pragma once
#include <cstdint>

namespace Zel {

// One seeded, autopiloted race in a clean engine (virtual clock, headless), with a hash of every
// body's state after every frame. The determinism check of the tests and the race_hashes tool
// share it, so both see the same race.
struct RaceHash {
  int frames = 0;
  double gameSeconds = 0;
  uint64_t hash = 0;
  bool finished = false;

  // Component types must be registered first (Zel::RegisterGameLayer).
  static RaceHash Run(int level, uint64_t seed, int maxFrames = 60 * 600);
};

}  // namespace Zel
