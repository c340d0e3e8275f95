#pragma once
#include "engine/util/Random.h"
#include "game/data/info/PlayInfo.h"
#include "game/data/model/RewardData.h"

namespace Zel {

// Rolls a reward pack table into a concrete reward.
class Rewards {
 public:
  static constexpr const char* kChanceError =
      "The sum of, each Pack chance Percents, should not exceed 100";

  // Each pack draws one of 100 tickets (keys, then gems, then blanks); a pack that leaves the
  // reward empty falls back to its gems range. A later pack overwrites an earlier amount. The
  // engine's shared generator is used unless one is given.
  static Info::Reward GetResult(const Model::RewardData& model, Engine::Random* random = nullptr);
};

}  // namespace Zel
