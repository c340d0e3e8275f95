/*
 * Picks the road ids of a level and fills PlayInfo with them before a race. A level record that
 * has roads wins; otherwise the curves give a length and a top difficulty, and each road is taken
 * from a shuffled pool for its difficulty.
 */
#include "game/race/LevelCreator.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Rounding.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"

namespace Zel {

int LevelCreator::IndexedList::Next() {
  if (items.empty()) throw std::runtime_error("an empty road pool");
  // Advancing before reading means a fresh list of several items gives its second one first.
  ++index;
  return items[Factory::Wrap(index, items.size())];
}

std::vector<int> LevelCreator::SelectRoads(int level) {
  if (Factory::Levels::Exist(level)) {
    LevelConfig config = Factory::Levels::Get(level);
    if (!config.roads.empty()) return config.roads;
  }
  const Model::Difficulty& difficulty = Config::Difficulty();
  int cycle = std::max(1, difficulty.numberOfLevels);
  float x = static_cast<float>(level % cycle) / static_cast<float>(cycle);
  // Level 25 in a cycle of 10 gives x = 0.5; if the curve returns 0.5 there, the top difficulty is
  // 2.
  int maxDifficulty = Engine::Rounding::ToEvenInt(2.0 * difficulty.curveAllLevels.Evaluate(x) + 1);
  int count =
      Engine::Rounding::ToEvenInt(difficulty.levelLength.Evaluate(static_cast<float>(level)));

  // Seeding by level gives the same shuffles, and so the same roads, each time the level is built
  // from the same data.
  Engine::Random random(static_cast<uint64_t>(level));
  std::array<IndexedList, 4> pools;  // position 0 is a placeholder
  for (int d = 1; d <= 3; ++d) {
    int n = static_cast<int>(Factory::Roads::GetAllByDifficultyAndLevel(d, level).size());
    std::vector<int> items(n);
    for (int i = 0; i < n; ++i) items[i] = i;
    for (int k = n; k >= 2; --k) std::swap(items[random.Int(0, k)], items[k - 1]);
    pools[d].items = std::move(items);
  }

  std::vector<int> roads;
  for (int i = 0; i < count; ++i) {
    float g = difficulty.curveEachLevel.Evaluate(static_cast<float>(i + 1) / count);
    int d = static_cast<int>(g * static_cast<float>(maxDifficulty)) + 1;
    // The truncation can overshoot: g = 1 with a top difficulty of 2 gives 3, which is pulled back
    // to 2. The next line keeps d within the three filled pools.
    d = std::clamp(d, 1, std::max(1, maxDifficulty));
    d = std::min(d, 3);
    int p = pools[d].Next();
    // The pool holds positions, not ids, so this lookup must use the same difficulty and level as
    // the query that sized the pool.
    roads.push_back(Factory::Roads::GetByDifficultyAndLevel(p, d, level).Id());
  }
  return roads;
}

void LevelCreator::PreparePlayInfo(int level) {
  PlayInfo::Reset();
  PlayInfo::level.index = level;
  PlayInfo::level.name = "level " + std::to_string(level);
  PlayInfo::heroId = Profile::Hero();
  PlayInfo::themeId = Profile::Theme();
  try {
    PlayInfo::level.roads = SelectRoads(level);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("No road list for this level: ") + e.what());
  }
}

}  // namespace Zel
