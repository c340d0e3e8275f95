#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ZelProcess.h"

namespace {

namespace fs = std::filesystem;

class Replay : public ::testing::Test {
 protected:
  fs::path Recording() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "data" / "replays", ec))
      if (e.path().extension() == ".zelreplay") return e.path();
    return {};
  }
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
  EXPECT_EQ(again.out, original.out);
  EXPECT_NE(again.err.find("replay: the same race as recorded"), std::string::npos) << again.err;

  // Other presses make another race, and the replay says so.
  nlohmann::json j = nlohmann::json::parse(E2E::ReadAll(file));
  auto& input = j["input"];
  for (size_t i = input.size() / 4; i < input.size(); ++i) input[i][0] = 0;
  std::ofstream(dir / "changed.zelreplay") << j.dump();
  auto changed = Play(dir / "changed.zelreplay", "changed");
  EXPECT_EQ(changed.exitCode, 1) << changed.err;
  EXPECT_NE(changed.err.find("zel: the replay"), std::string::npos) << changed.err;
}

TEST_F(Replay, ARecordingFromAnotherBuildOrDamagedIsRefusedWithAClearLine) {
  ASSERT_EQ(E2E::RunZel({"--headless", "--fast", "--race", "1", "--autoplay", "--seed", "2",
                         "--data-dir", (dir / "data").string()},
                        dir.Path(), "original")
                .exitCode,
            0);
  const nlohmann::json good = nlohmann::json::parse(E2E::ReadAll(Recording()));
  struct Case {
    const char* name;
    std::function<std::string(nlohmann::json)> damage;
    const char* says;
  };
  const Case cases[] = {
      {"another build",
       [](nlohmann::json j) {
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
      {"a newer format",
       [](nlohmann::json j) {
         j["version"] = 2;
         return j.dump();
       },
       "format version 2"},
      {"cut short", [](nlohmann::json j) { return j.dump().substr(0, 200); }, "unreadable JSON"},
      {"no frames",
       [](nlohmann::json j) {
         j.erase("input");
         return j.dump();
       },
       "no \"input\" frames"},
      {"a clock that runs backwards",
       [](nlohmann::json j) {
         j["clock"][5] = -1.0;
         return j.dump();
       },
       "the clock goes wrong at frame 5"},
      {"a damaged frame",
       [](nlohmann::json j) {
         j["input"][3] = "press";
         return j.dump();
       },
       "input frame 3 is damaged"},
      {"not a recording", [](nlohmann::json) { return std::string(R"({"level":3})"); },
       "not a race recording"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path file = dir / ("case" + std::to_string(n++) + ".zelreplay");
    std::ofstream(file) << c.damage(good);
    auto r = Play(file, "case");
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.name << ": nothing is played";
  }
  auto missing = Play(dir / "nowhere.zelreplay", "missing");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

}  // namespace
