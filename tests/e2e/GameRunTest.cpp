#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZelProcess.h"

namespace {

using E2E::ZelRun;

class GameRun : public ::testing::Test {
 protected:
  ZelRun Zel(std::vector<std::string> args, const std::string& tag = "run") {
    return E2E::RunZel(std::move(args), dir_.Path(), tag);
  }
  std::string DataDir(const std::string& name = "data") { return (dir_ / name).string(); }

  E2E::TestFolder dir_{"zel-e2e"};
};

TEST_F(GameRun, AutopilotRaceIsRepeatableAndReportsItsResult) {
  const std::vector<std::string> args = {
      "--headless", "--fast", "--race", "3", "--autoplay", "--seed", "1", "--data-dir", DataDir()};
  ZelRun first = Zel(args, "first");
  ZelRun second = Zel(args, "second");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  std::smatch m;
  static const std::regex line(
      R"(\{"level":3,"rank":([1-4]),"grabbedGems":\d+,"grabGemsEndLevel":\d+,"jackpot":(true|false),"raceSeconds":[0-9.]+,"seed":1\}\n)");
  EXPECT_TRUE(std::regex_match(first.out, m, line)) << first.out;
  EXPECT_EQ(first.out, second.out);
}

TEST_F(GameRun, SessionsAreCountedAcrossRuns) {
  // The information lines these checks read are on stderr only when asked for.
  const std::vector<std::string> args = {"--headless",  "--fast", "--seconds",  "10",
                                         "--log-level", "info",   "--data-dir", DataDir()};
  ZelRun first = Zel(args, "first");
  ZelRun second = Zel(args, "second");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(first.err.find("[Profile] Loaded player profile. session: 1"), std::string::npos);
  EXPECT_NE(second.err.find("[Profile] Loaded player profile. session: 2"), std::string::npos);
  EXPECT_NE(first.err.find("[Loader] Load completed"), std::string::npos);
}

TEST_F(GameRun, InterruptSavesTheProfileBeforeTheProcessEnds) {
  // A real-clock run that would go on for a minute; the interrupt arrives once booted.
  E2E::ZelProcess zel(
      {"--headless", "--seconds", "60", "--log-level", "info", "--data-dir", DataDir()},
      dir_.Path(), "run");
  bool booted = false;
  for (int i = 0; i < 400 && !booted; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    booted = zel.Err().find("[Loader] Load completed") != std::string::npos;
  }
  ASSERT_TRUE(booted) << zel.Err();
  zel.Signal(SIGINT);
  ZelRun r = zel.Wait();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("[Profile] Saved player profile"), std::string::npos) << r.err;
}

}  // namespace

namespace {

struct CampaignLine {
  int level = 0, rank = 0, grabbedGems = 0, grabGemsEndLevel = 0, paid = 0, gems = 0, keys = 0;
};

std::vector<CampaignLine> CampaignLines(const std::string& out) {
  static const std::regex line(
      R"(\{"level":(\d+),"rank":([1-4]),"grabbedGems":(\d+),"grabGemsEndLevel":(\d+),"jackpot":(?:true|false),"raceSeconds":[0-9.]+,"seed":1,"paid":(\d+),"gems":(\d+),"keys":(\d+)\})");
  std::vector<CampaignLine> lines;
  std::istringstream in(out);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) {
      ADD_FAILURE() << "not a campaign line: " << text;
      continue;
    }
    lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                     std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7])});
  }
  return lines;
}

}  // namespace

// The autopilot plays the campaign through its screens: start on the main screen, the race, the
// win screen paying the race total, and back to the main screen one level on.
TEST_F(GameRun, AutoplayPlaysCampaignRacesThroughTheScreens) {
  const int prizes[] = {40, 30, 20, 10};
  ZelRun r = Zel({"--headless", "--fast", "--autoplay", "--races", "2", "--seed", "1", "--data-dir",
                  DataDir()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<CampaignLine> lines = CampaignLines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  int keys = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const CampaignLine& l = lines[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(l.level, static_cast<int>(i) + 1);
    // Left by the win screen's no button: the total without an ad multiplier.
    EXPECT_EQ(l.paid, prizes[l.rank - 1] + l.grabbedGems + l.grabGemsEndLevel);
    keys += l.rank == 1 ? 1 : 0;
    EXPECT_EQ(l.keys, keys);
  }
  EXPECT_EQ(lines[1].gems, lines[0].gems + lines[1].paid);
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;

  // The profile was kept: the next run goes on from level 3.
  ZelRun next = Zel({"--headless", "--fast", "--autoplay", "--races", "1", "--seed", "1",
                     "--data-dir", DataDir()},
                    "next");
  ASSERT_EQ(next.exitCode, 0) << next.err;
  std::vector<CampaignLine> more = CampaignLines(next.out);
  ASSERT_EQ(more.size(), 1u) << next.out;
  EXPECT_EQ(more[0].level, 3);
  EXPECT_EQ(more[0].gems, lines[1].gems + more[0].paid);
}
