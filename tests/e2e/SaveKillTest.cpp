// Kills the game (SIGKILL, no chance to save) at random moments of autoplayed races, again and
// again on one data folder: after every restart the profile must hold every race result the
// game reported before the kill. ZEL_KILLS sets how many kills (a short sample by default; the
// full run is scripts/kill-test.sh).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ZelProcess.h"

namespace {

namespace fs = std::filesystem;

struct Shown {
  int level = 0;  // the level of the race
  int rank = 0;
  int paid = 0;
  int gems = 0;  // the profile's after paying
  int keys = 0;
};

// Complete result lines only: a kill can cut the last one short.
std::vector<Shown> ShownResults(const std::string& out) {
  static const std::regex line(
      R"(\{"level":(\d+),"rank":([1-4]),.*"paid":(-?\d+),"gems":(\d+),"keys":(\d+)\})");
  std::vector<Shown> shown;
  std::istringstream in(out);
  for (std::string text; std::getline(in, text);) {
    if (in.eof()) break;  // no newline: not printed whole
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    shown.push_back(
        {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
  }
  return shown;
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class SaveKill : public ::testing::Test {
 protected:
  std::vector<std::string> Args(unsigned seed) {
    return {"--headless",
            "--fast",
            "--autoplay",
            "--races",
            "100000",
            "--seed",
            std::to_string(seed),
            "--data-dir",
            (dir_ / "data").string()};
  }

  // Kept after a failure: the runs' output says what was lost.
  E2E::TestFolder dir_{"zel-kill", true};
};

TEST_F(SaveKill, EveryReportedResultSurvivesAKillAtAnyMoment) {
  const int kills = EnvInt("ZEL_KILLS", 12);
  const unsigned seed = static_cast<unsigned>(EnvInt("ZEL_KILL_SEED", std::random_device{}()));
  // Every fifth kill lands anywhere from the start (boot included); the others once the run has
  // reported a race, anywhere in the races and screens after it, whatever the pace of the build.
  const int maxMs = EnvInt("ZEL_KILL_MAX_MS", 1500);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, maxMs);
  std::cout << "kills " << kills << ", seed " << seed << ", up to " << maxMs << " ms\n";

  Shown best;  // the furthest the game has reported so far
  int races = 0, restartsChecked = 0;
  for (int k = 0; k < kills; ++k) {
    const std::string tag = "run" + std::to_string(k);
    // A seed of its own per run: one race that never ends (a runner off the track) does not
    // hold up every restart after it.
    E2E::ZelProcess zel(Args(static_cast<unsigned>(random() % 100000)), dir_.Path(), tag);
    if (k % 5 != 4) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (ShownResults(zel.Out()).empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    zel.Signal(SIGKILL);
    const E2E::ZelRun run = zel.Wait();
    const std::string& err = run.err;
    ASSERT_EQ(err.find("The stored profile can't be read"), std::string::npos)
        << "kill " << k << ":\n"
        << err;
    const std::vector<Shown> shown = ShownResults(run.out);
    if (!shown.empty()) {
      // The first race of a run starts from what the profile held at the restart: at least
      // everything reported before the last kill (the race cut short may have been saved too).
      const Shown& first = shown.front();
      const int keysWon = first.rank == 1 ? 1 : 0;
      EXPECT_GE(first.level, best.level + 1) << "kill " << k << " lost a level";
      EXPECT_GE(first.gems - first.paid, best.gems) << "kill " << k << " lost gems";
      EXPECT_GE(first.keys - keysWon, best.keys) << "kill " << k << " lost keys";
      ++restartsChecked;
      races += static_cast<int>(shown.size());
      best = shown.back();
    }
    if (HasFailure()) break;
  }
  // Interrupted saves leave no more than the one cut short by the last kill.
  int temporary = 0;
  for (auto& e : fs::directory_iterator(dir_ / "data"))
    temporary += e.path().filename().string().find(".tmp") != std::string::npos;
  EXPECT_LE(temporary, 1);
  std::cout << races << " races reported, " << restartsChecked
            << " restarts checked against the results before their kill, last level " << best.level
            << "\n";
  EXPECT_GT(races, 0);
}

}  // namespace
