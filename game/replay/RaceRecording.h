#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/press/PressRecord.h"

namespace Zel {

// Everything needed to play one race again exactly, from the moment its track was laid out: what
// the race was built from (the play information, the game configuration, the random source, the
// clock and the profile's level at that moment, and the race's own random source as it started),
// the clock's reading at every frame from there,
// the time scale's changes, the frame in which the playing state opened, the press record the
// player's runner acted on at every physics step, and what came out (the result line and a hash
// of every body's state after every frame). Stored as one small JSON document:
//
//   {"format":"zel-replay","version":2,"build":"<commit>","content":"<digest of assets/>",
//    "kind":"race","level":3,"seed":1,"autoplay":true,"width":540,"height":960,
//    "profileLevel":1,"play":{...},"config":{...},"random":"<generator state>","raceRandom":"...",
//    "time":{"lastReal":..,...,"physicsOwed":..},"startFrame":0,
//    "result":"{...the result line...}","hash":"<16 hex digits>",
//    "clock":[0.5,[0.016666666666666666,2900],0.91,...],  // a reading, or [step, count]
//    "scale":[[120,0.0],[300,1.0]],                        // from frame on, the time scale
//    "presses":[["",40],["d",1],["h",60],["u",1],...]}     // [record, steps in a row]
//
// "kind" is "race" for a race run on its own (`--race`) and "campaign" for one played through
// the screens. A recording only replays on the build and content that made it.
struct RaceRecording {
  static constexpr const char* kFormat = "zel-replay";
  static constexpr int kVersion = 2;

  struct Play {
    int heroId = 0;
    int themeId = 0;
    Info::Level level;
    Info::Stats stats;
    Info::Reward reward;
    ZEL_RECORD(Play, heroId, themeId, level, stats, reward)
  };

  std::string build;
  std::string content;
  std::string kind = "race";
  int level = 0;
  uint64_t seed = 0;
  bool autoplay = false;
  int width = 540;
  int height = 960;
  int profileLevel = 1;
  Play play;
  std::string config;      // the game configuration's dynamic model, as JSON
  std::string random;      // the game's random source, as the track is laid out
  std::string raceRandom;  // the race's own source, as the race starts
  Engine::Time::Snapshot time;
  double physicsOwed = 0;
  int startFrame = 0;
  std::string result;
  std::string hash;
  std::vector<double> clock;                 // frame 0 is the one the track was laid out in
  std::vector<std::pair<int, float>> scale;  // (frame, time scale from it on)
  std::vector<PressRecord> presses;          // one per physics step

  bool Campaign() const { return kind == "campaign"; }

  std::string ToJson() const;
  // A recording read back, or nothing with the reason in error.
  static std::optional<RaceRecording> Parse(const std::string& text, std::string& error);
  static std::optional<RaceRecording> Load(const std::string& path, std::string& error);
  // Empty when this program can play the recording, else why not.
  std::string Refusal(const std::string& thisBuild, const std::string& thisContent) const;

  // This program's identity, installed by the executable (the commit it was built from).
  static inline std::string buildId = "unknown";
  // A digest of every file of the content the game reads, computed once (see ContentDigest).
  static const std::string& ContentId();
};

}  // namespace Zel
