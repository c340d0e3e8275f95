// Whole races through the lab, on the game's real content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/data/info/PlayInfo.h"
#include "game/race/LevelCreator.h"
#include "game/race/stats/LabRace.h"
#include "game/registration/GameRegistration.h"

namespace {

// The lab program registers every layer before its first race (Lab::RunSweep).
class RegisteredLayers : public ::testing::Environment {
 public:
  void SetUp() override { Zel::RegisterGameLayer(); }
};
::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new RegisteredLayers);

TEST(LabRace, RecordAgreesWithTheGamesOwnCounters) {
  for (int level : {1, 19}) {
    Zel::RaceRecord r = Zel::LabRace::Run(level, 1, {});
    SCOPED_TRACE(fmt::format("level {}", level));
    ASSERT_EQ(r.ending, Zel::RaceRecord::Ending::Finish);
    ASSERT_EQ(r.runners.size(), 4u);
    const Zel::RunnerRecord& p = r.runners[0];
    EXPECT_FALSE(p.bot);
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(r.runners[i].bot);
    EXPECT_EQ(r.level, level);
    EXPECT_EQ(r.roads, Zel::LevelCreator::SelectRoads(level));
    // Start, the level's sections and an end.
    EXPECT_EQ(r.sections.size(), r.roads.size() + 2);
    EXPECT_EQ(r.gemsLaid, Zel::PlayInfo::stats.totalGems);
    EXPECT_EQ(p.gems, r.grabbedGems);
    EXPECT_EQ(p.zoneScore, r.grabGemsEndLevel);
    EXPECT_EQ(p.rank, r.rank);
    EXPECT_GT(r.raceSeconds, 5);
    EXPECT_EQ(p.finishSeconds, r.raceSeconds);
    EXPECT_EQ(r.zones.size(), 6u);
    int gems = 0;
    for (const auto& x : r.runners) gems += x.gems;
    EXPECT_LE(gems, r.gemsLaid);
    EXPECT_GT(r.rankPrize, 0);
  }
}

TEST(LabRace, ARaceDependsOnlyOnItsLevelAndSeed) {
  // Nothing of one race may reach the next one in the same process.
  std::string first = Zel::LabRace::Run(5, 2, {}).ToJson().dump();
  Zel::LabRace::Run(30, 1, {});
  EXPECT_EQ(Zel::LabRace::Run(5, 2, {}).ToJson().dump(), first);
}

// A short sample of the lab: every race ends by itself, every runner that reaches the end
// crosses the finish line, and every runner's HUD shows its combo gauge.
TEST(LabSample, Levels1To30PlayRight) {
  std::vector<std::string> faults;
  bool anyGauge = false;
  for (int level = 1; level <= 30; ++level) {
    for (uint64_t seed = 1; seed <= 2; ++seed) {
      Zel::RaceRecord r = Zel::LabRace::Run(level, seed, {});
      const std::string race = fmt::format("level {} seed {}", level, seed);
      if (r.ending != Zel::RaceRecord::Ending::Finish)
        faults.push_back(race + ": ended by " + Zel::RaceRecord::EndingName(r.ending));
      for (const auto& x : r.runners) {
        if (x.MissedLine())
          faults.push_back(fmt::format("{}: line {} missed the finish line", race, x.line));
        if (x.GaugeMissing())
          faults.push_back(fmt::format("{}: line {} shows no combo gauge", race, x.line));
        anyGauge = anyGauge || x.hudCombo > 0;
      }
    }
  }
  EXPECT_TRUE(anyGauge) << "no runner's HUD ever showed a combo gauge";
  std::string all;
  for (const auto& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

}  // namespace
