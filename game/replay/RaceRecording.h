#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zel {

// Everything needed to play a single race again exactly: the run that made it (level, seed,
// screen size, whether the pilot drove), the clock's reading and the input at every frame from
// the start of the process, and what came out (the result line and a hash of every body's state
// after every frame). Stored as one small JSON document:
//
//   {"format":"zel-replay","version":1,"build":"<commit>","content":"<md5 of assets/>",
//    "level":3,"seed":1,"autoplay":true,"width":540,"height":960,
//    "result":"{...the result line...}","hash":"<16 hex digits>",
//    "clock":[0.0,0.016666666666666666,...],      // seconds: at the start, then each frame
//    "input":[[held,x,y,keys],...]}              // one per frame; keys a bit per key
//
// A recording only replays on the build and content that made it: anything else is refused.
struct RaceRecording {
  static constexpr const char* kFormat = "zel-replay";
  static constexpr int kVersion = 1;

  struct Input {
    bool held = false;
    float x = 0;
    float y = 0;
    uint64_t keys = 0;
    bool operator==(const Input&) const = default;
  };

  std::string build;
  std::string content;
  int level = 0;
  uint64_t seed = 0;
  bool autoplay = false;
  int width = 540;
  int height = 960;
  std::string result;
  std::string hash;
  std::vector<double> clock;  // one more than input: the reading before the first frame
  std::vector<Input> input;

  std::string ToJson() const;
  // A recording read back, or nothing with the reason in error.
  static std::optional<RaceRecording> Parse(const std::string& text, std::string& error);
  static std::optional<RaceRecording> Load(const std::string& path, std::string& error);
  // Empty when this program can play the recording, else why not.
  std::string Refusal(const std::string& thisBuild, const std::string& thisContent) const;

  // This program's identity, installed by the executable (the commit it was built from).
  static inline std::string buildId = "unknown";
  // A digest of every file of the content the game reads, computed once.
  static const std::string& ContentId();
};

}  // namespace Zel
