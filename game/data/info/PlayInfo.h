/*
 * Keeps the state of one race in static members, so that the code that starts a race, the race
 * itself and the code that ends it share it without passing an object around.
 * CampainLogic::StartGame fills the four hooks, and CampainLogic::OnWin reads stats.rank and
 * writes reward.gems. Reset clears the hooks along with the data, so it has to come before the
 * hooks are installed.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/FieldVisitor.h"

namespace Zel {

namespace Info {

struct Stats {
  int startScore = 0;
  int grabbedScore = 0;
  int availableScore = 0;
  int startGems = 0;
  int grabbedGems = 0;
  int totalGems = 0;
  int availableGems = 0;
  int startCoins = 0;
  int grabbedCoins = 0;
  int availableCoins = 0;
  int startKeys = 0;
  int grabbedKeys = 0;
  int totalKeys = 0;
  int availableKeys = 0;
  int rank = 0;
  float levelProgress = 0;
  int grabGemsEndLevel = 0;
  int grabGemsRank = 0;

  // The Total methods add what was held at the start to what was grabbed: 100 gems at the start
  // and 25 grabbed give 125. TotalGems() and TotalKeys() do not read the fields totalGems and
  // totalKeys, whose names differ only in case.
  int TotalScore() const { return startScore + grabbedScore; }
  int TotalGems() const { return startGems + grabbedGems; }
  int TotalCoins() const { return startCoins + grabbedCoins; }
  int TotalKeys() const { return startKeys + grabbedKeys; }

  ZEL_RECORD(Stats, startScore, grabbedScore, availableScore, startGems, grabbedGems, totalGems,
             availableGems, startCoins, grabbedCoins, availableCoins, startKeys, grabbedKeys,
             totalKeys, availableKeys, rank, levelProgress, grabGemsEndLevel, grabGemsRank)
};

struct Level {
  enum class Mode { Campaign = 0, Bonus = 1, Challenging = 2 };
  Mode mode = Mode::Campaign;
  int index = 0;
  std::string name;
  std::vector<int> roads;
  ZEL_RECORD(Level, mode, index, name, roads)
};

struct Player {};

struct Reward {
  int gems = 0;
  int keys = 0;
  bool Exist() const { return gems > 0 || keys > 0; }
  ZEL_RECORD(Reward, gems, keys)
};

}  // namespace Info

// The race being played: hero, theme, level with its road list, statistics, reward and the four
// hooks through which the race hands its ending back to whoever started it.
class PlayInfo {
 public:
  using Answer = std::function<void(bool)>;
  using Done = std::function<void()>;

  static inline int heroId = 0;
  static inline int themeId = 0;
  static inline Info::Stats stats;
  static inline Info::Level level;
  static inline Info::Player player;
  static inline Info::Reward reward;
  static inline std::function<void(Answer)> onLeave;
  static inline std::function<void(Answer)> onLosing;
  static inline std::function<void(Done)> onLosed;
  static inline std::function<void(Done)> onWin;

  static void Reset() {
    heroId = 0;
    themeId = 0;
    stats = {};
    // Assigning {} brings back the member defaults, so the level returns to Campaign, index 0 and
    // no roads.
    level = {};
    player = {};
    reward = {};
    onLeave = nullptr;
    onLosing = nullptr;
    onLosed = nullptr;
    onWin = nullptr;
  }
};

// Values sent through the message service.
enum class GameMessage { Null = 0, OnGrenade = 1, OnUpgrede = 3 };

// How a theme or hero is unlocked.
enum class UnlockType { Ads = 0, Gem = 1, ReachLevel = 2 };

}  // namespace Zel
