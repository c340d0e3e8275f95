/*
 * Turns a pack table into one reward by drawing a ticket for each pack in order. The winning
 * ticket's range then gives an amount, which replaces the amount of that kind from an earlier
 * pack.
 */
#include "game/flow/chest/Rewards.h"

#include <climits>
#include <cstdint>

#include "engine/core/Log.h"

namespace Zel {

namespace {

enum class Ticket { Blank, Keys, Gems };

// A whole number from least to greatest, both included; least when the range is reversed.
int Inclusive(Engine::Random& random, int least, int greatest) {
  if (greatest <= least) return least;
  // Widened to 64 bits because the full int range holds 2^32 values, more than an int can count.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(greatest) - least) + 1;
  return static_cast<int>(static_cast<int64_t>(least) + static_cast<int64_t>(random.Below(span)));
}

Ticket Draw(Engine::Random& random, const Model::RewardData::Pack& pack) {
  const int64_t keys = pack.keys.x > 0 ? pack.keys.x : 0;
  const int64_t gems = pack.gems.x > 0 ? pack.gems.x : 0;
  int64_t length = 100;
  if (keys + gems > 100) {
    Engine::Log::Error(Rewards::kChanceError);
    length = keys + gems;  // no blanks: every ticket wins
  }
  // With keys at 30 and gems at 50, indexes 0 to 29 win keys, 30 to 79 win gems and 80 to 99 are
  // blank.
  const int64_t index = random.Int(0, INT_MAX) % length;
  if (index < keys) return Ticket::Keys;
  if (index < keys + gems) return Ticket::Gems;
  return Ticket::Blank;
}

}  // namespace

Info::Reward Rewards::GetResult(const Model::RewardData& model, Engine::Random* random) {
  Engine::Random& rng = random ? *random : Engine::Random::Global();
  Info::Reward reward;
  for (const auto& pack : model.packs) {
    const Ticket ticket = Draw(rng, pack);
    if (ticket == Ticket::Blank) continue;
    if (ticket == Ticket::Keys) reward.keys = Inclusive(rng, pack.keys.y, pack.keys.z);
    if (ticket == Ticket::Gems) reward.gems = Inclusive(rng, pack.gems.y, pack.gems.z);
    // Blanks have already been skipped, so this covers a winning ticket whose amount left the
    // reward empty.
    if (!reward.Exist()) reward.gems = Inclusive(rng, pack.gems.y, pack.gems.z);
  }
  return reward;
}

}  // namespace Zel
