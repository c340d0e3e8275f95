/*
 * Checks how the lab's command line is parsed: accepted ranges and defaults, rejected input, and
 * the help text. The tests go through one helper that builds the argument array and returns the
 * parser's code: -1 to carry on, 0 after help, 2 for a mistake.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lab/LabOptions.h"

namespace {

int Parse(std::vector<std::string> args, Lab::LabOptions& o) {
  // The program name takes slot 0, as in a real argv. It goes in before the pointers are
  // collected, because inserting moves the strings.
  args.insert(args.begin(), "zel-lab");
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  testing::internal::CaptureStderr();
  int code = Lab::ParseLabOptions(static_cast<int>(argv.size()), argv.data(), o);
  std::string err = testing::internal::GetCapturedStderr();
  // Every mistake says what is wrong and shows the usage line.
  if (code == 2) {
    EXPECT_NE(err.find("usage: zel-lab"), std::string::npos) << err;
  }
  return code;
}

// A lone number means different things: --levels 7 is level 7 only, while --seeds 10 is seeds 1 to
// 10.
TEST(LabOptions, RangesOfLevelsAndSeeds) {
  struct Case {
    std::vector<std::string> args;
    int firstLevel, lastLevel;
    uint64_t firstSeed, lastSeed;
  };
  const Case cases[] = {
      {{"--levels", "1-100", "--seeds", "10", "--out", "d"}, 1, 100, 1, 10},
      {{"--levels", "7", "--seeds", "3-5", "--out", "d"}, 7, 7, 3, 5},
      {{"--out", "d"}, 1, 100, 1, 10},
  };
  for (const auto& c : cases) {
    Lab::LabOptions o;
    ASSERT_EQ(Parse(c.args, o), -1) << c.args[0];
    EXPECT_EQ(o.firstLevel, c.firstLevel);
    EXPECT_EQ(o.lastLevel, c.lastLevel);
    EXPECT_EQ(o.firstSeed, c.firstSeed);
    EXPECT_EQ(o.lastSeed, c.lastSeed);
    EXPECT_EQ(o.out, "d");
  }
  Lab::LabOptions o;
  ASSERT_EQ(Parse({"--levels", "1-30", "--seeds", "2", "--out", "d"}, o), -1);
  // 30 levels times 2 seeds.
  EXPECT_EQ(o.Races(), 60);
}

TEST(LabOptions, MistakesExitWithTwo) {
  // Apart from the first row, each has an output folder, so a missing one cannot be what fails it.
  // The row with too many races asks for 100000 times 1000, or 100 million.
  const std::vector<std::vector<std::string>> cases = {
      {"--levels", "1-3"},                // no output folder
      {"--levels", "0-3", "--out", "d"},  // levels start at 1
      {"--levels", "5-2", "--out", "d"},  // backwards
      {"--levels", "1-x", "--out", "d"},
      {"--seeds", "0", "--out", "d"},
      {"--seeds", "4-1", "--out", "d"},
      {"--cap", "0", "--out", "d"},
      {"--stall", "-1", "--out", "d"},
      {"--after", "soon", "--out", "d"},
      {"--levels", "1-100000", "--seeds", "1000", "--out", "d"},  // too many races
      {"--out", "d", "extra"},
      {"--bogus", "--out", "d"},
  };
  for (const auto& args : cases) {
    Lab::LabOptions o;
    EXPECT_EQ(Parse(args, o), 2) << args[0] << " " << args[1];
  }
}

TEST(LabOptions, HelpIsNotAMistake) {
  Lab::LabOptions o;
  // Help is expected on standard output, which Parse leaves alone: it captures only standard
  // error.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Parse({"--help"}, o), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--levels"), std::string::npos);
}

}  // namespace
