/*
 * Runs whole races with the autopilot and checks that they end properly. Each race seeds the
 * global random generator, prepares a level, starts it and steps frames until the result callback
 * fires or a frame limit is reached. Single races are judged by their result, while the sampled
 * ones are also followed frame by frame by a RaceWatcher until the last runner is done.
 */
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "RaceFixture.h"
#include "RaceWatcher.h"
#include "game/race/State_Playing.h"

namespace RaceTest {

// Whole races on the real content, driven by the pilot through the touch control.
class RaceEndToEnd : public RaceFixture {
 protected:
  // Returns an empty result when maxFrames pass without the race ending, so callers must check it
  // before reading it.
  std::optional<Zel::RaceLauncher::Result> Race(int level, uint64_t seed, int maxFrames) {
    // Seeding comes before the level is prepared, so that anything drawn at random during
    // preparation follows the seed too.
    Random::SeedGlobal(seed);
    std::optional<Zel::RaceLauncher::Result> result;
    Zel::RaceLauncher::EnsureRuntime();
    Zel::RaceLauncher::PrepareLevel(level, [&](const Zel::RaceLauncher::Result& r) { result = r; });
    Zel::RaceLauncher::Start(true);
    for (int f = 0; f < maxFrames && !result; ++f) {
      EngineLoop::Get().RunFrame();
      // One trace every 300 frames is one per five seconds of game time, and the environment is
      // looked up only on those frames.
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
  // The limit is 24000 frames, or 400 seconds at 60 frames a second.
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
  // The text after the check is evaluated only when it fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Levels whose tracks hold drops, hills and ledges, and hand-made ones, all reach the end zones.
TEST_F(RaceEndToEnd, AutopilotFinishesAcrossLevels) {
  for (int level : {1, 9, 15, 30}) {
    // Each level gets a context of its own, and its errors are read from that context rather than
    // from the fixture.
    TestSupport::GameContext row;
    auto r = Race(level, 7, 60 * 400);
    ASSERT_TRUE(r.has_value()) << "level " << level;
    EXPECT_GE(r->rank, 1);
    EXPECT_LE(r->rank, 4);
    EXPECT_GT(r->grabGemsEndLevel, 0) << "level " << level;
    EXPECT_TRUE(row.errors.empty()) << "level " << level << ": " << row.errors.front();
  }
}

// A sample of levels played out to the last runner: every race ends by itself, every runner that
// reaches the end crosses the finish line whatever its height, bots do not hang under their
// canopies and the last runner stops soon after the player. ZEL_RACE_SAMPLE="L1 L2 SEEDS [FIRST]"
// widens the sample and prints one line per race.
TEST_F(RaceEndToEnd, SampledRacesPlayOutToTheLastRunner) {
  // By default this runs levels 1, 4, 7 and so on up to 28, ten races with seed 1.
  int first = 1, last = 30, seeds = 1, step = 3, seed0 = 1;
  const char* wide = std::getenv("ZEL_RACE_SAMPLE");
  // Three numbers are required and the fourth, the first seed, stays 1 if left out. For example,
  // "1 5 2" plays every level from 1 to 5 with seeds 1 and 2, ten races in all.
  if (wide && std::sscanf(wide, "%d %d %d %d", &first, &last, &seeds, &seed0) >= 3) step = 1;
  for (int level = first; level <= last; level += step) {
    for (int seed = seed0; seed < seed0 + seeds; ++seed) {
      TestSupport::GameContext row;
      Random::SeedGlobal(static_cast<uint64_t>(seed));
      bool done = false;
      Zel::RaceLauncher::EnsureRuntime();
      Zel::RaceLauncher::PrepareLevel(level,
                                      [&](const Zel::RaceLauncher::Result&) { done = true; });
      Zel::RaceLauncher::Start(true);
      RaceWatcher watch;
      int frames = 0;
      // The runners appear some frames after the start, and the watcher should begin with all four
      // present. The wait gives up after 600 frames.
      while (!Zel::Playground::instance || Zel::Playground::players.size() < 4) {
        EngineLoop::Get().RunFrame();
        if (++frames > 600) break;
      }
      watch.Begin();
      const int cap = 60 * 300;
      // The frames spent waiting count towards the cap of 18000, five minutes of game time.
      for (; frames < cap && !done; ++frames) {
        EngineLoop::Get().RunFrame();
        watch.Frame();
        if (frames % 300 == 0 && std::getenv("ZEL_RACE_TRACE") && Zel::Playground::player) {
          auto* p = Zel::Playground::player.Get();
          glm::vec3 at = p->GetTransform().Position(), v = p->CurrentVelocity();
          std::printf("t=%.1f state=%d pos=(%.1f %.1f %.1f) v=(%.1f %.1f %.1f) g=%d track %.1f\n",
                      Time::TimeSinceStart(), static_cast<int>(p->State), at.x, at.y, at.z, v.x,
                      v.y, v.z, p->isGrounded, Zel::Road::distance);
        }
      }
      // Taken as soon as the player's race is over; the other runners then get up to 30 more
      // seconds to finish.
      double playerDone = Time::TimeSinceStart();
      for (int f = 0; f < 60 * 30 && !watch.AllFinished(); ++f) {
        EngineLoop::Get().RunFrame();
        watch.Frame();
      }
      std::string line = watch.Json(level, static_cast<uint64_t>(seed));
      // A widened sample only prints its line and skips the checks, so one bad race does not stop
      // the rest. A time of -1 marks a race that hit the cap.
      if (wide) {
        std::printf("RACE %s %.2f\n", line.c_str(), done ? playerDone : -1.0);
        continue;
      }
      ASSERT_TRUE(done) << "the race hit the cap: " << line;
      for (const auto& r : watch.runners) {
        // This fails only for a runner that reached the end without crossing the line, which tells
        // a missed line apart from a runner that never got there, caught by the next check.
        EXPECT_TRUE(!r.reachedEnd || r.crossed) << "a runner missed the finish line: " << line;
        EXPECT_TRUE(r.crossed) << "a runner never reached the end: " << line;
        if (r.bot) {
          EXPECT_LT(r.longestCanopy, 6.0) << "a bot hung under its canopy: " << line;
        }
      }
      EXPECT_TRUE(watch.AllFinished()) << line;
      EXPECT_LT(watch.LastFinish() - playerDone, 30.0) << line;
    }
  }
}

}  // namespace RaceTest
