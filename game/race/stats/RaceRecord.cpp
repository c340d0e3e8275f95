/*
 * Turns the race record and its runners into JSON for a report. RaceRecord::ToJson writes the
 * race's own values and calls RunnerRecord::ToJson for each runner, and both share the helpers
 * that name the piece counts and round the numbers. A time that never came is written as null, so
 * a reader can tell it from a time of 0. Nothing here changes the record, so it can be written at
 * any point, but stop times and totals are there only once they have been filled in.
 */
#include "game/race/stats/RaceRecord.h"

#include <cmath>

namespace Zel {

// These names become keys in the JSON, so two kinds must not share one, or the later count would
// replace the earlier.
const char* PieceKindName(PieceKind kind) {
  switch (kind) {
    case PieceKind::Spring:
      return "spring";
    case PieceKind::Booster:
      return "booster";
    case PieceKind::WaterPipe:
      return "waterPipe";
    case PieceKind::MassModifier:
      return "massModifier";
    case PieceKind::IgnoreInput:
      return "ignoreInput";
    case PieceKind::Obstacle:
      return "obstacle";
    case PieceKind::Effector:
      return "effector";
  }
  return "?";
}

namespace {
nlohmann::json Counts(const PieceCounts& c) {
  nlohmann::json j = nlohmann::json::object();
  // The counts are indexed by the kind's number, so the kinds must run from 0 to kPieceKinds - 1
  // without gaps.
  for (size_t i = 0; i < kPieceKinds; ++i) j[PieceKindName(static_cast<PieceKind>(i))] = c[i];
  return j;
}
// Times to two decimals (a physics step is 0.02 s); "never" is null.
nlohmann::json Seconds(double s) {
  if (s < 0) return nullptr;
  // 12.346 becomes 1234.6, rounds to 1235 and is written as 12.35.
  return std::round(s * 100.0) / 100.0;
}
double Round2(double v) {
  return std::round(v * 100.0) / 100.0;
}
}  // namespace

nlohmann::json RunnerRecord::ToJson() const {
  nlohmann::json j;
  j["line"] = line;
  j["bot"] = bot;
  j["hero"] = hero;
  j["touched"] = Counts(touched);
  j["passed"] = Counts(passed);
  j["crossed"] = crossed;
  j["crossSeconds"] = Seconds(crossSeconds);
  // Height and speed start at 0, which could be a real reading, so the crossed flag decides
  // between a number and null.
  j["crossHeight"] = crossed ? nlohmann::json(Round2(crossHeight)) : nlohmann::json(nullptr);
  j["crossSpeed"] = crossed ? nlohmann::json(Round2(crossSpeed)) : nlohmann::json(nullptr);
  j["crossRank"] = crossRank;
  j["reachedEnd"] = reachedEnd;
  j["missedLine"] = MissedLine();
  j["rank"] = rank;
  j["zone"] = zone;
  j["zoneScore"] = zoneScore;
  j["finishSeconds"] = Seconds(finishSeconds);
  j["stopSeconds"] = Seconds(stopSeconds);
  j["gems"] = gems;
  j["comboFills"] = comboFills;
  j["comboFires"] = comboFires;
  j["comboMax"] = Round2(comboMax);
  j["hudCombo"] = Round2(hudCombo);
  j["gaugeMissing"] = GaugeMissing();
  j["parachutes"] = parachutes;
  j["longestCanopy"] = Round2(longestCanopy);
  j["maxZ"] = Round2(maxZ);
  j["endPosition"] = {Round2(endPosition.x), Round2(endPosition.y), Round2(endPosition.z)};
  j["lost"] = lost;
  j["lostSeconds"] = Seconds(lostSeconds);
  return j;
}

const char* RaceRecord::EndingName(Ending e) {
  switch (e) {
    case Ending::Finish:
      return "finish";
    case Ending::Cap:
      return "cap";
    case Ending::Stall:
      return "stall";
    case Ending::Lost:
      return "lost";
  }
  return "?";
}

nlohmann::json RaceRecord::ToJson() const {
  nlohmann::json j;
  j["level"] = level;
  j["seed"] = seed;
  j["theme"] = theme;
  j["jackpot"] = jackpot;
  j["roads"] = roads;
  j["sections"] = sections;
  nlohmann::json l = Counts(laid);
  // Gems have no piece kind, so their number is added beside the counts by hand.
  l["gems"] = gemsLaid;
  j["laid"] = l;
  j["zones"] = zones;
  j["endedBy"] = EndingName(ending);
  j["raceSeconds"] = Seconds(raceSeconds);
  j["lastStopSeconds"] = Seconds(lastStopSeconds);
  // Needs both times. A player's finish at 40 s and a last stop at 42.5 s give 2.5; if either is
  // missing the value is null, where a bare subtraction with -1 would give a false time.
  j["lastStopAfterPlayer"] =
      raceSeconds >= 0 && lastStopSeconds >= 0 ? Seconds(lastStopSeconds - raceSeconds) : nullptr;
  j["gameSeconds"] = Round2(gameSeconds);
  j["rank"] = rank;
  const RunnerRecord* p = Player();
  // A record without runners still gets a rank, 0, which also stands for a runner that never
  // crossed.
  j["crossRank"] = p ? p->crossRank : 0;
  j["grabbedGems"] = grabbedGems;
  j["grabGemsEndLevel"] = grabGemsEndLevel;
  j["rankPrize"] = rankPrize;
  j["paid"] = rankPrize + grabbedGems + grabGemsEndLevel;
  j["errors"] = errors;
  // The key is left out when there is no error text, so readers must not expect it.
  if (!firstError.empty()) j["firstError"] = firstError;
  nlohmann::json rs = nlohmann::json::array();
  for (const auto& r : runners) rs.push_back(r.ToJson());
  j["runners"] = rs;
  return j;
}

}  // namespace Zel
