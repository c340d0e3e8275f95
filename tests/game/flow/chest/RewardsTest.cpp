/*
 * Checks the reward roll by running it many times on small tables with seeded generators. A pack
 * is a gems ticket followed by a keys ticket, each written as chance, lowest and highest amount.
 * Some tests compare the set of outcomes seen, others the counts, the logged error or two parallel
 * runs. The fixed seeds make each run repeat the same rolls, so a failure can be reproduced.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/util/Random.h"
#include "game/flow/chest/Rewards.h"

namespace {

using Pack = Zel::Model::RewardData::Pack;
using Zel::Rewards;

Zel::Model::RewardData Table(std::vector<Pack> packs) {
  Zel::Model::RewardData data;
  data.packs = std::move(packs);
  return data;
}

// Every (gems, keys) outcome of many seeded rolls.
std::set<std::pair<int, int>> Outcomes(const Zel::Model::RewardData& table, int rolls = 400) {
  Engine::Random random(7);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < rolls; ++i) {
    auto r = Rewards::GetResult(table, &random);
    seen.insert({r.gems, r.keys});
  }
  return seen;
}

TEST(Rewards, RollsFollowChancesAndInclusiveRanges) {
  using Set = std::set<std::pair<int, int>>;
  // The expected set must match exactly: a missing amount fails as well as an extra one, so both
  // ends of a range have to turn up within the 400 rolls.
  struct Case {
    const char* what;
    std::vector<Pack> packs;
    Set expected;
  };
  const std::vector<Case> cases = {
      {"sure gems", {{{100, 5, 5}, {0, 0, 0}}}, {{5, 0}}},
      {"both ends of the range", {{{100, 1, 3}, {0, 0, 0}}}, {{1, 0}, {2, 0}, {3, 0}}},
      // The keys ticket gives 0 keys, so the pack falls back to its gems.
      {"empty keys fall back to gems",
       {{{0, 3, 7}, {100, 0, 0}}},
       {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
      {"sure keys", {{{0, 3, 7}, {100, 2, 2}}}, {{0, 2}}},
      {"later pack overwrites, never adds",
       {{{100, 2, 2}, {0, 0, 0}}, {{100, 9, 9}, {0, 0, 0}}},
       {{9, 0}}},
      {"a blank pays nothing", {{{0, 4, 4}, {0, 0, 0}}}, {{0, 0}}},
      {"keys and gems from different packs",
       {{{0, 0, 0}, {100, 1, 1}}, {{100, 6, 6}, {0, 0, 0}}},
       {{6, 1}}},
      {"empty table", {}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Outcomes(Table(c.packs)), c.expected);
  }
}

TEST(Rewards, TicketsMatchTheChances) {
  // 20 key tickets, then 30 gem tickets, then 50 blanks.
  Engine::Random random(11);
  // Gems pay 1 and keys pay 2, so the result alone tells which ticket was drawn.
  const auto table = Table({{{30, 1, 1}, {20, 2, 2}}});
  int keys = 0, gems = 0, blanks = 0;
  for (int i = 0; i < 2000; ++i) {
    auto r = Rewards::GetResult(table, &random);
    keys += r.keys == 2 && r.gems == 0;
    gems += r.gems == 1 && r.keys == 0;
    blanks += !r.Exist();
  }
  // The three counters exclude one another, so a full sum means no roll paid both kinds or a wrong
  // amount.
  EXPECT_EQ(keys + gems + blanks, 2000);
  // 20% of 2000 rolls is 400 and 30% is 600; the margins are over four standard deviations wide.
  EXPECT_NEAR(keys, 400, 80);
  EXPECT_NEAR(gems, 600, 90);
}

TEST(Rewards, OverfullChancesLogAndAlwaysPay) {
  std::vector<std::string> errors;
  auto id = Engine::Log::AddCallback(
      [&](Engine::LogLevel level, const std::string& m, const std::string&) {
        if (level == Engine::LogLevel::Error) errors.push_back(m);
      });
  // 60 + 60 covers all 100 tickets, which leaves no room for a blank: {0, 0} must not appear.
  const auto seen = Outcomes(Table({{{60, 1, 1}, {60, 1, 1}}}), 40);
  // Removed before the asserts, which may return early, because the callback writes to a local
  // vector.
  Engine::Log::RemoveCallback(id);
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, 0}, {0, 1}}));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "The sum of, each Pack chance Percents, should not exceed 100");
}

TEST(Rewards, SameSeedSameRolls) {
  const auto table = Table({{{50, 1, 100}, {40, 1, 100}}, {{10, 1, 100}, {10, 1, 100}}});
  Engine::Random a(3), b(3);
  for (int i = 0; i < 50; ++i) {
    auto x = Rewards::GetResult(table, &a), y = Rewards::GetResult(table, &b);
    EXPECT_EQ(x.gems, y.gems);
    EXPECT_EQ(x.keys, y.keys);
  }
}

}  // namespace
