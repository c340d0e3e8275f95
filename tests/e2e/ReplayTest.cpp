/*
 * Records races by running the program, then plays the recordings back and compares the two. A
 * faithful replay must exit 0, print the same race and confirm the match on stderr; altered
 * presses or a damaged file must exit 1 with a reason. The order is fixed: a recorded run writes
 * into the data folder, Recording finds the file there, and Play runs it with a separate data
 * folder. Changed copies are written beside those folders, so the search never picks them up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ZelProcess.h"

namespace {

namespace fs = std::filesystem;

class Replay : public ::testing::Test {
 protected:
  // The newest recording (names start with the time they were written).
  fs::path Recording() {
    // With an error code given, a missing folder yields no entries instead of an exception. The
    // result is then an empty path, which the callers can test for.
    std::error_code ec;
    fs::path last;
    for (const auto& e : fs::directory_iterator(dir / "data" / "replays", ec))
      if (e.path().extension() == ".zelreplay" && e.path() > last) last = e.path();
    return last;
  }
  // Using its own data folder keeps whatever a replay saves away from the recorded run's profile
  // and recordings.
  E2E::ZelRun Play(const fs::path& file, const std::string& tag) {
    return E2E::RunZel(
        {"--headless", "--replay", file.string(), "--data-dir", (dir / "replay-data").string()},
        dir.Path(), tag);
  }
  E2E::TestFolder dir{"zel-replay"};
};

TEST_F(Replay, ARecordedRacePlaysAgainToTheSameResultAndHash) {
  auto original = E2E::RunZel({"--headless", "--fast", "--race", "3", "--autoplay", "--seed", "4",
                               "--data-dir", (dir / "data").string()},
                              dir.Path(), "original");
  ASSERT_EQ(original.exitCode, 0) << original.err;
  const fs::path file = Recording();
  ASSERT_FALSE(file.empty()) << "the race was not recorded";

  auto again = Play(file, "again");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  // The full output is compared, so every printed field must come out the same, not just the rank.
  EXPECT_EQ(again.out, original.out);
  EXPECT_NE(again.err.find("replay: the same race as recorded"), std::string::npos) << again.err;

  // Other presses make another race, and the replay says so.
  nlohmann::json j = nlohmann::json::parse(E2E::ReadAll(file));
  auto& presses = j["presses"];
  // The first quarter stays as recorded, so the race begins the same way and departs later: of 40
  // entries, 0 to 9 are kept and 10 to 39 lose their first element.
  for (size_t i = presses.size() / 4; i < presses.size(); ++i) presses[i][0] = "";
  // The stream is a temporary and closes here, so the file is complete before the replay opens it.
  std::ofstream(dir / "changed.zelreplay") << j.dump();
  auto changed = Play(dir / "changed.zelreplay", "changed");
  EXPECT_EQ(changed.exitCode, 1) << changed.err;
  EXPECT_NE(changed.err.find("zel: the replay"), std::string::npos) << changed.err;
}

TEST_F(Replay, ACampaignRacePlaysAgainToTheSameRaceAndHash) {
  // The second race of a session: the screens before it drew from the game's random source.
  auto original = E2E::RunZel({"--headless", "--fast", "--autoplay", "--races", "2", "--seed", "3",
                               "--data-dir", (dir / "data").string()},
                              dir.Path(), "campaign");
  ASSERT_EQ(original.exitCode, 0) << original.err;
  // Two races were run; the newest recording is the second, which is why the second output line is
  // compared below.
  const fs::path file = Recording();
  ASSERT_FALSE(file.empty()) << "the campaign race was not recorded";
  const nlohmann::json rec = nlohmann::json::parse(E2E::ReadAll(file));
  EXPECT_EQ(rec["kind"], "campaign");
  EXPECT_GT(rec["startFrame"].get<int>(), 0) << "the race stood behind the main screen first";

  auto again = Play(file, "again");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.err.find("replay: the same race as recorded"), std::string::npos) << again.err;
  // The race's own part of the campaign's line comes out again; what the win screen paid after
  // it is not part of the race.
  const size_t second = original.out.find('\n') + 1;
  const auto campaign =
      nlohmann::json::parse(original.out.substr(second, original.out.find('\n', second) - second));
  const auto replayed = nlohmann::json::parse(again.out.substr(0, again.out.find('\n')));
  // Only these keys are compared, because the campaign's line also holds values from after the
  // race.
  for (const char* key :
       {"level", "rank", "grabbedGems", "grabGemsEndLevel", "jackpot", "raceSeconds", "seed"})
    EXPECT_EQ(replayed[key], campaign[key]) << key;
}

TEST_F(Replay, ARecordingFromAnotherBuildOrDamagedIsRefusedWithAClearLine) {
  ASSERT_EQ(E2E::RunZel({"--headless", "--fast", "--race", "1", "--autoplay", "--seed", "2",
                         "--data-dir", (dir / "data").string()},
                        dir.Path(), "original")
                .exitCode,
            0);
  // One valid recording serves every case. The damage functions take it by value, so each starts
  // from the intact copy and makes a single change.
  const nlohmann::json good = nlohmann::json::parse(E2E::ReadAll(Recording()));
  struct Case {
    // The name labels failures, and says is a part of the error line that must appear.
    const char* name;
    std::function<std::string(nlohmann::json)> damage;
    const char* says;
  };
  const Case cases[] = {
      {"another build",
       [](nlohmann::json j) {
         // The message must quote the build found in the file, so the same text is expected below.
         j["build"] = "0123456789ab";
         return j.dump();
       },
       "recorded by build 0123456789ab"},
      {"other content",
       [](nlohmann::json j) {
         j["content"] = "00000000000000000000000000000000";
         return j.dump();
       },
       "other game content"},
      {"an older format",
       [](nlohmann::json j) {
         j["version"] = 1;
         return j.dump();
       },
       "format version 1"},
      {"cut short", [](nlohmann::json j) { return j.dump().substr(0, 200); }, "unreadable JSON"},
      {"no presses",
       [](nlohmann::json j) {
         j.erase("presses");
         return j.dump();
       },
       "no \"presses\""},
      {"a clock that runs backwards",
       [](nlohmann::json j) {
         // Appended after the last recorded time, this smaller value makes the clock step back at
         // the end.
         j["clock"].push_back(0.5);
         return j.dump();
       },
       "the clock goes wrong at frame"},
      {"a damaged press",
       [](nlohmann::json j) {
         // Replaces the fourth entry with a two-element array. The message counts from zero, hence
         // entry 3.
         j["presses"][3] = {"press", 1};
         return j.dump();
       },
       "press entry 3 is damaged"},
      {"damaged play information",
       [](nlohmann::json j) {
         // The file is still valid JSON here, so a successful parse is not enough: the nested
         // values must be checked too.
         j["play"]["level"]["roads"] = "all";
         return j.dump();
       },
       "the play information is damaged"},
      {"not a recording", [](nlohmann::json) { return std::string(R"({"level":3})"); },
       "not a race recording"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own file, from case0 to case8, so none can read another's leftovers.
    const fs::path file = dir / ("case" + std::to_string(n++) + ".zelreplay");
    std::ofstream(file) << c.damage(good);
    auto r = Play(file, "case");
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    // Refusal must come before the race starts, so no result may be printed.
    EXPECT_TRUE(r.out.empty()) << c.name << ": nothing is played";
  }
  // A file that doesn't exist is reported differently from one that was read but is damaged.
  auto missing = Play(dir / "nowhere.zelreplay", "missing");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

}  // namespace
