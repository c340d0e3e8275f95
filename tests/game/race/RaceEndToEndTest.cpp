#include <cstdio>
#include <cstdlib>
#include <optional>

#include "RaceFixture.h"
#include "game/race/State_Playing.h"

namespace RaceTest {

// Whole races on the real content, driven by the pilot through the touch control.
class RaceEndToEnd : public RaceFixture {
 protected:
  std::optional<Zel::RaceLauncher::Result> Race(int level, uint64_t seed, int maxFrames) {
    Random::SeedGlobal(seed);
    std::optional<Zel::RaceLauncher::Result> result;
    Zel::RaceLauncher::EnsureRuntime();
    Zel::RaceLauncher::PrepareLevel(level, [&](const Zel::RaceLauncher::Result& r) { result = r; });
    Zel::RaceLauncher::Start(true);
    for (int f = 0; f < maxFrames && !result; ++f) {
      EngineLoop::Get().RunFrame();
      if (f % 300 == 0 && std::getenv("ZEL_RACE_TRACE")) {
        for (auto& p : Zel::Playground::players) {
          if (!p) continue;
          auto pos = p->GetTransform().Position();
          auto v = p->CurrentVelocity();
          std::printf("t=%.1f %s state=%d pos=(%.1f %.1f %.1f) v=(%.1f %.1f %.1f) g=%d\n",
                      Time::TimeSinceStart(), p->GetSceneObject()->Name().c_str(),
                      static_cast<int>(p->State), pos.x, pos.y, pos.z, v.x, v.y, v.z,
                      p->isGrounded);
        }
        std::printf("track %.1f\n", Zel::Road::distance);
      }
    }
    return result;
  }
};

TEST_F(RaceEndToEnd, AutopilotFinishesLevelThreeWithARank) {
  auto r = Race(3, 1, 60 * 400);
  ASSERT_TRUE(r.has_value()) << "player z "
                             << (Zel::Playground::player
                                     ? Zel::Playground::player->GetTransform().Position().z
                                     : -1)
                             << " track " << Zel::Road::distance;
  EXPECT_EQ(r->level, 3);
  EXPECT_GE(r->rank, 1);
  EXPECT_LE(r->rank, 4);
  EXPECT_GT(r->grabGemsEndLevel, 0);
  EXPECT_GT(r->raceSeconds, 5);
  EXPECT_EQ(Zel::Playground::players.size(), 4u);
  std::printf("%s\n", r->ToJson().c_str());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Levels whose tracks hold drops, hills and ledges, and hand-made ones, all reach the end zones.
TEST_F(RaceEndToEnd, AutopilotFinishesAcrossLevels) {
  for (int level : {1, 9, 15, 30}) {
    TearDown();
    SetUp();
    auto r = Race(level, 7, 60 * 400);
    ASSERT_TRUE(r.has_value()) << "level " << level;
    EXPECT_GE(r->rank, 1);
    EXPECT_LE(r->rank, 4);
    EXPECT_GT(r->grabGemsEndLevel, 0) << "level " << level;
    EXPECT_TRUE(errors.empty()) << "level " << level << ": " << errors.front();
  }
}

}  // namespace RaceTest
