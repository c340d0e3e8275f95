/*
 * Collects a finished race's figures from the shared play information and turns them into one JSON
 * line. They must be read before the next race's preparation replaces them.
 */
#include "game/race/RaceResult.h"

#include <fmt/format.h>

#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"
#include "game/race/State_Playing.h"

namespace Zel {

RaceResult RaceResult::OfFinishedRace(const State_Playing* playing) {
  RaceResult r;
  r.level = PlayInfo::level.index;
  r.rank = PlayInfo::stats.rank;
  r.grabbedGems = PlayInfo::stats.grabbedGems;
  r.grabGemsEndLevel = PlayInfo::stats.grabGemsEndLevel;
  r.jackpot = Playground::jackPot;
  // Without a playing state there is no start time, so raceSeconds keeps its default.
  if (playing) r.raceSeconds = Engine::Time::TimeSinceStart() - playing->startedAt;
  r.seed = Engine::RunOptions::Current().seed;
  return r;
}

std::string RaceResult::ToJson() const {
  // Doubled braces print as one. The object is left open here so the optional profile fields can
  // follow; 61.5 seconds prints as 61.50.
  std::string line = fmt::format(
      "{{\"level\":{},\"rank\":{},\"grabbedGems\":{},\"grabGemsEndLevel\":{},\"jackpot\":{},"
      "\"raceSeconds\":{:.2f},\"seed\":{}",
      level, rank, grabbedGems, grabGemsEndLevel, jackpot ? "true" : "false", raceSeconds, seed);
  if (withProfile) line += fmt::format(",\"paid\":{},\"gems\":{},\"keys\":{}", paid, gems, keys);
  return line + "}";
}

}  // namespace Zel
