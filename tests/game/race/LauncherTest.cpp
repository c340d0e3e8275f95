#include "RaceFixture.h"
#include "engine/core/RunOptions.h"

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
