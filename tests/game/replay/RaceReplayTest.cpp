#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/replay/ContentDigest.h"
#include "game/replay/RaceRecording.h"
#include "game/replay/RaceReplay.h"

namespace {

namespace fs = std::filesystem;

TEST(RaceRecording, ReadsBackWhatItWrote) {
  Zel::RaceRecording r;
  r.build = "abc";
  r.content = "def";
  r.kind = "campaign";
  r.level = 7;
  r.seed = 123456789012345ull;
  r.autoplay = true;
  r.profileLevel = 7;
  r.play.heroId = 4;
  r.play.level.index = 7;
  r.play.level.roads = {3, 1, 4};
  r.config = R"({"combo":{"count":12}})";
  r.random = "1 2 3";
  r.raceRandom = "4 5 6";
  r.time = {12.5, 10.25, 12.5, 10.24, 1.0f / 60, 1.0f / 60, 1};
  r.physicsOwed = 0.0066666666666666671;
  r.startFrame = 95;
  r.result = R"({"level":7})";
  r.hash = "0011223344556677";
  // A fixed clock's run, a real clock's uneven frames, and a run again after them.
  r.clock = {12.5};
  for (int i = 0; i < 200; ++i) r.clock.push_back(r.clock.back() + 1.0 / 60.0);
  for (double d : {0.011, 0.0230000001, 0.3, 0.016}) r.clock.push_back(r.clock.back() + d);
  for (int i = 0; i < 50; ++i) r.clock.push_back(r.clock.back() + 1.0 / 60.0);
  r.scale = {{1, 1.0f}, {120, 0.0f}, {180, 1.0f}};
  for (const char* p : {"", "", "d", "h", "h", "h", "hu", "s", "du", ""})
    r.presses.push_back(*Zel::PressRecord::FromText(p));
  const std::string text = r.ToJson();
  std::string error;
  auto back = Zel::RaceRecording::Parse(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->clock, r.clock) << "clock readings come back bit for bit";
  EXPECT_EQ(back->presses, r.presses);
  EXPECT_EQ(back->scale, r.scale);
  EXPECT_EQ(back->time, r.time);
  EXPECT_EQ(back->physicsOwed, r.physicsOwed);
  EXPECT_EQ(back->seed, r.seed);
  EXPECT_EQ(back->result, r.result);
  EXPECT_EQ(back->startFrame, 95);
  EXPECT_TRUE(back->Campaign());
  EXPECT_EQ(back->play.level.roads, r.play.level.roads);
  EXPECT_EQ(back->random, r.random);
  EXPECT_EQ(back->raceRandom, r.raceRandom);
  EXPECT_NE(back->config.find("12"), std::string::npos);
  EXPECT_EQ(back->Refusal("abc", "def"), "");
  EXPECT_NE(back->Refusal("abd", "def"), "");
  EXPECT_NE(back->Refusal("abc", "deg"), "");
  // Steady clocks and held presses stay small.
  EXPECT_LT(text.size(), 2500u) << text;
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

// The recording's content identity: the same bytes give the same digest wherever the folder is;
// any change to any file gives another one.
TEST(ContentDigest, ChangesWithAnyFileAndOnlyThen) {
  const fs::path base = fs::temp_directory_path() / ("zel-content-" + std::to_string(getpid()));
  auto write = [](const fs::path& f, const std::string& bytes) {
    fs::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
  };
  const std::string large(600 * 1024, 'm');  // larger than a read block
  auto lay = [&](const fs::path& root) {
    fs::remove_all(root);
    write(root / "config/game.json", R"({"speed":12})");
    write(root / "config/ab", "ab");
    write(root / "config/c", "c");
    write(root / "music/theme.ogg", large);
  };
  const fs::path root = base / "a";
  lay(root);
  const std::string original = Zel::ContentDigest::Of(root);
  EXPECT_EQ(original.size(), 32u);
  EXPECT_EQ(Zel::ContentDigest::Of(root), original);
  lay(base / "elsewhere" / "assets");
  EXPECT_EQ(Zel::ContentDigest::Of(base / "elsewhere" / "assets"), original)
      << "the same content in another folder";

  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a byte of a small file", [&] { write(root / "config/game.json", R"({"speed":13})"); }},
      {"a byte in the middle of a large file",
       [&] {
         std::string other = large;
         other[other.size() / 2] = 'n';
         write(root / "music/theme.ogg", other);
       }},
      {"a byte moved from one file to the next",
       [&] {
         write(root / "config/ab", "a");
         write(root / "config/c", "bc");
       }},
      {"a file added", [&] { write(root / "config/new.json", "{}"); }},
      {"an empty file added", [&] { write(root / "config/empty", ""); }},
      {"a file removed", [&] { fs::remove(root / "config/c"); }},
      {"a file renamed", [&] { fs::rename(root / "config/c", root / "config/d"); }},
      {"a file moved to another folder", [&] { fs::rename(root / "config/c", root / "music/c"); }},
  };
  for (const auto& c : changes) {
    lay(root);
    c.change();
    EXPECT_NE(Zel::ContentDigest::Of(root), original) << c.what;
  }
  fs::remove_all(base);
}

// Kept between runs under a key of the files' names, sizes and times: never a digest the files
// no longer have.
TEST(ContentDigest, CachedDigestFollowsEveryChange) {
  const fs::path base =
      fs::temp_directory_path() / ("zel-content-cache-" + std::to_string(getpid()));
  fs::remove_all(base);
  const fs::path root = base / "assets", cache = base / "content-digest";
  auto write = [](const fs::path& f, const std::string& bytes) {
    fs::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
  };
  write(root / "config/game.json", R"({"speed":12})");
  write(root / "music/theme.ogg", std::string(300 * 1024, 'm'));

  // Files written a moment ago are not trusted to their times: nothing is kept.
  EXPECT_EQ(Zel::ContentDigest::Cached(root, cache), Zel::ContentDigest::Of(root));
  EXPECT_FALSE(fs::exists(cache));

  // As if they had been written a minute ago.
  constexpr int kTrustAll = -60;
  const std::string first = Zel::ContentDigest::Cached(root, cache, kTrustAll);
  EXPECT_EQ(first, Zel::ContentDigest::Of(root));
  ASSERT_TRUE(fs::exists(cache));
  std::string key, digest;
  std::ifstream(cache) >> key >> digest;
  EXPECT_EQ(digest, first);
  // What is kept is what a later start takes.
  const std::string planted(32, 'a');
  std::ofstream(cache, std::ios::trunc) << key << ' ' << planted << '\n';
  EXPECT_EQ(Zel::ContentDigest::Cached(root, cache, kTrustAll), planted);

  // The same size and a new byte: another key, so the digest is made again and kept anew.
  // (Its time is set apart as well: two writes within one tick of the file clock look alike,
  // which the real start guards against by trusting only settled files.)
  const auto before = fs::last_write_time(root / "config/game.json");
  write(root / "config/game.json", R"({"speed":13})");
  fs::last_write_time(root / "config/game.json", before - std::chrono::minutes(1));
  const std::string changed = Zel::ContentDigest::Cached(root, cache, kTrustAll);
  EXPECT_EQ(changed, Zel::ContentDigest::Of(root));
  EXPECT_NE(changed, first);
  EXPECT_NE(changed, planted);
  write(root / "config/new.json", "{}");
  EXPECT_EQ(Zel::ContentDigest::Cached(root, cache, kTrustAll), Zel::ContentDigest::Of(root));

  // A damaged cache is made again.
  std::ofstream(cache, std::ios::trunc) << "garbage";
  EXPECT_EQ(Zel::ContentDigest::Cached(root, cache, kTrustAll), Zel::ContentDigest::Of(root));
  fs::remove_all(base);
}

}  // namespace
