#include "RaceFixture.h"
#include "engine/core/RunOptions.h"
#include "game/race/RaceReporter.h"

namespace RaceTest {

// `zel --race LEVEL --autoplay --seed N` through the launcher: one line, the same every time.
class Launcher : public RaceFixture {
 protected:
  std::string RunOnce(int level, uint64_t seed) {
    // Each run in a process of its own.
    TestSupport::GameContext context({.name = "launcher"});
    RunOptions& o = RunOptions::Current();
    o.raceLevel = level;
    o.autoplay = true;
    o.seed = seed;
    o.seedGiven = true;
    ::testing::internal::CaptureStdout();
    Zel::RaceLauncher::Run(o);
    EngineLoop::Get().RunUntil([] { return EngineLoop::Get().QuitRequested(); }, 60 * 300);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(Launcher, SameLevelAndSeedGiveTheSameLine) {
  std::string a = RunOnce(3, 1);
  std::string b = RunOnce(3, 1);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("\"level\":3,"), std::string::npos) << a;
  EXPECT_NE(a.find("\"seed\":1}"), std::string::npos) << a;
  EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 1) << a;
  std::printf("%s", a.c_str());
}

}  // namespace RaceTest

namespace RaceTest {

// `zel --race LEVEL --races N`: N levels in a row, each reported once through the one reporter
// (its listener hears the same line as standard output), and the loop quits after the last.
TEST_F(Launcher, ASeriesReportsEveryRaceInTurnAndQuitsAfterTheLast) {
  RunOptions& o = RunOptions::Current();
  const RunOptions saved = o;
  o.raceLevel = 1;
  o.races = 2;
  o.autoplay = true;
  o.seed = 2;
  o.seedGiven = true;
  Zel::RaceReporter::Reset();
  std::vector<std::string> heard;
  Zel::RaceReporter::onReported = [&heard](const std::string& line) { heard.push_back(line); };
  ::testing::internal::CaptureStdout();
  Zel::RaceLauncher::Run(o);
  EngineLoop::Get().RunUntil([] { return EngineLoop::Get().QuitRequested(); }, 60 * 600);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const int reported = Zel::RaceReporter::Reported();
  Zel::RaceReporter::Reset();
  o = saved;

  ASSERT_EQ(heard.size(), 2u) << out;
  EXPECT_EQ(reported, 2);
  EXPECT_EQ(out, heard[0] + "\n" + heard[1] + "\n");
  EXPECT_EQ(heard[0].rfind("{\"level\":1,", 0), 0u) << heard[0];
  EXPECT_EQ(heard[1].rfind("{\"level\":2,", 0), 0u) << heard[1];
  EXPECT_TRUE(EngineLoop::Get().QuitRequested());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace RaceTest
