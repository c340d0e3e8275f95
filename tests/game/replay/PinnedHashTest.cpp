#include <gtest/gtest.h>

#include <cstdio>

#include "game/race/RaceLauncher.h"
#include "game/registration/GameRegistration.h"
#include "game/replay/RaceHash.h"

namespace {

// The simulation, pinned: a few seeded, autopiloted races must come out bit for bit as they did
// when these figures were taken (the same loop as bench/game race_hashes). Update the figures only
// with a change that is meant to change how races play (physics, race rules, tuning, road
// content), say so in its commit, and take them from race_hashes. A speed change, a refactor or a
// new picture never changes them.
//
// Last taken when the bots short of the line got their hurry once the player's runner is
// across it (difficulty.botHurrySeconds: the gauge fills fast and gives the push).
struct Pinned {
  int level;
  uint64_t seed;
  int frames;
  uint64_t hash;
};
constexpr Pinned kPinned[] = {
    {3, 1, 2601, 0x425a7212d4ab90aeull},
    {5, 2, 1826, 0x48c4ce0ac4f1d199ull},
    {7, 3, 2188, 0x92d153d5fe11cfc4ull},
};

TEST(PinnedRaceHashes, SeededRacesPlayExactlyAsPinned) {
  Zel::RegisterGameLayer();
  for (const Pinned& p : kPinned) {
    const Zel::RaceHash r = Zel::RaceHash::Run(p.level, p.seed);
    EXPECT_TRUE(r.finished) << "level " << p.level << " seed " << p.seed;
    char got[17];
    std::snprintf(got, sizeof got, "%016llx", static_cast<unsigned long long>(r.hash));
    EXPECT_EQ(r.frames, p.frames) << "level " << p.level << " seed " << p.seed;
    EXPECT_EQ(r.hash, p.hash) << "level " << p.level << " seed " << p.seed << ": hash " << got;
  }
}

}  // namespace
