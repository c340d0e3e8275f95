#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/replay/RaceRecording.h"
#include "game/replay/RaceReplay.h"

namespace {

namespace fs = std::filesystem;

TEST(RaceRecording, ReadsBackWhatItWrote) {
  Zel::RaceRecording r;
  r.build = "abc";
  r.content = "def";
  r.level = 7;
  r.seed = 123456789012345ull;
  r.autoplay = true;
  r.result = R"({"level":7})";
  r.hash = "0011223344556677";
  r.clock = {0.0, 1.0 / 60.0, 2.0 / 60.0, 0.05000000000000001};
  r.input = {{false, 0, 0, 0}, {true, 270.25f, 480.5f, 1u << 13}, {true, 1e-3f, 959.9f, ~0ull}};
  std::string error;
  auto back = Zel::RaceRecording::Parse(r.ToJson(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->clock, r.clock) << "clock readings come back bit for bit";
  EXPECT_EQ(back->input, r.input);
  EXPECT_EQ(back->seed, r.seed);
  EXPECT_EQ(back->result, r.result);
  EXPECT_EQ(back->Refusal("abc", "def"), "");
  EXPECT_NE(back->Refusal("abd", "def"), "");
  EXPECT_NE(back->Refusal("abc", "deg"), "");
}

TEST(RaceReplayFolder, KeepsTheNewestTwenty) {
  const fs::path dir = fs::temp_directory_path() / ("zel-replays-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (int i = 0; i < 25; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "race-%013d-L1-s1.zelreplay", 1000 + i);
    std::ofstream(dir / name) << "{}";
  }
  std::ofstream(dir / "notes.txt") << "kept";
  Zel::RaceReplay::KeepNewest(dir.string());
  int left = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".zelreplay") continue;
    ++left;
    EXPECT_GE(e.path().filename().string(), "race-0000000001005") << "an old one survived";
  }
  EXPECT_EQ(left, Zel::RaceReplay::kKept);
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));
  fs::remove_all(dir);
}

}  // namespace
