#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/race/stats/PieceKind.h"

namespace Zel {

// What one runner did in a race, as seen from outside the race code. Times are game seconds
// since the race started; -1 means "never".
struct RunnerRecord {
  int line = 0;
  bool bot = false;
  int hero = 0;
  // Pieces that acted on the runner (a water pipe: rides), and pieces it went past.
  PieceCounts touched{};
  PieceCounts passed{};
  bool crossed = false;  // through the finish line
  double crossSeconds = -1;
  float crossHeight = 0;  // above the floor below, when crossing
  float crossSpeed = 0;
  int crossRank = 0;        // 1 = first through the line
  bool reachedEnd = false;  // went past the finish line over the track, through it or not
  int rank = 0;             // the rank its HUD shows at the end
  int zone = -1;            // end-score zone landed in, by distance from the line (0 nearest)
  int zoneScore = 0;
  double finishSeconds = -1;  // became Finished
  double stopSeconds = -1;    // finished, or came to rest for good
  int gems = 0;
  int comboFills = 0;  // times the gauge became full
  int comboFires = 0;  // combos started
  float comboMax = 0;  // highest gauge, as a fraction of full
  float hudCombo = 0;  // highest gauge fraction its HUD showed
  int parachutes = 0;  // openings
  double longestCanopy = 0;
  float maxZ = 0;
  glm::vec3 endPosition{0};
  // Left the track for good (fell off it, or flew past the end): it can never finish.
  bool lost = false;  // no floor below it for a while, or past the end's back wall
  double lostSeconds = -1;

  bool MissedLine() const { return reachedEnd && !crossed; }
  // The gauge filled but the HUD never showed it.
  bool GaugeMissing() const { return comboMax > 0.02f && hudCombo <= 0; }
  nlohmann::json ToJson() const;
};

// One race of the lab: what was laid, what each runner did and how it ended.
struct RaceRecord {
  // Finish: the player's runner finished. Cap: the game time ran out. Stall: the player's runner
  // made no headway for too long. Lost: the player's runner left the track for good; the game
  // would run on to the cap.
  enum class Ending { Finish, Cap, Stall, Lost };

  int level = 0;
  uint64_t seed = 0;
  int theme = 0;
  bool jackpot = false;
  std::vector<int> roads;
  std::vector<std::string> sections;  // the laid sections' names, start and end included
  PieceCounts laid{};
  int gemsLaid = 0;
  std::vector<int> zones;             // scores of the end-score zones, nearest the line first
  std::vector<RunnerRecord> runners;  // the player's first, then lines 1, 2, 3

  Ending ending = Ending::Finish;
  double raceSeconds = -1;  // the player's finish
  double lastStopSeconds = -1;
  double gameSeconds = 0;  // simulated in all
  // What the game counted for the player.
  int rank = 0;
  int grabbedGems = 0;
  int grabGemsEndLevel = 0;
  int rankPrize = 0;
  int errors = 0;
  std::string firstError;

  const RunnerRecord* Player() const { return runners.empty() ? nullptr : &runners.front(); }
  nlohmann::json ToJson() const;
  static const char* EndingName(Ending e);
};

}  // namespace Zel
