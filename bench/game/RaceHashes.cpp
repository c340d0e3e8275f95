// Prints, for a few levels and seeds, the frame count, the game seconds and a hash of every
// body's state after every frame of an autopiloted race. Run it before and after a speed change:
// the same lines mean the simulation did not change. The pinned determinism test plays the same
// races (tests/game/replay/PinnedHashTest.cpp).
#include <cstdint>
#include <cstdio>

#include "game/race/RaceLauncher.h"
#include "game/registration/GameRegistration.h"
#include "game/replay/RaceHash.h"

int main() {
  Zel::RegisterGameLayer();
  for (int level : {3, 5, 7, 15, 30}) {
    for (uint64_t seed : {1u, 2u, 3u}) {
      const Zel::RaceHash r = Zel::RaceHash::Run(level, seed);
      std::printf("level %d seed %llu frames %d game %.4f hash %016llx\n", level,
                  static_cast<unsigned long long>(seed), r.frames, r.gameSeconds,
                  static_cast<unsigned long long>(r.hash));
    }
  }
  return 0;
}
