#pragma once
#include <cstdint>
#include <string>

namespace Zel {

class State_Playing;

// What a finished race reports, whichever way it was launched: the single race, a series, a
// campaign race through the screens. Its JSON line is what tools parse and replays compare.
struct RaceResult {
  int level = 0;
  int rank = 0;
  int grabbedGems = 0;
  int grabGemsEndLevel = 0;
  bool jackpot = false;
  double raceSeconds = 0;
  uint64_t seed = 0;
  // Campaign races through the screens also report what the win screen paid and the
  // profile's balances after it.
  bool withProfile = false;
  int paid = 0;
  int gems = 0;
  int keys = 0;

  // The race just finished: the play information still describes it; the race time comes from
  // the playing state that ran it (none: 0).
  static RaceResult OfFinishedRace(const State_Playing* playing);
  std::string ToJson() const;
};

}  // namespace Zel
