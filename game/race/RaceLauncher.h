#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
struct RunOptions;
}

namespace Zel {

// One race without the campaign screens: prepares the play information the way the campaign
// does, loads the race through the scene-loading popup, opens the playing state and reports the
// result as one JSON line.
class RaceLauncher {
 public:
  struct Result {
    int level = 0;
    int rank = 0;
    int grabbedGems = 0;
    int grabGemsEndLevel = 0;
    bool jackpot = false;
    double raceSeconds = 0;
    uint64_t seed = 0;
    // Campaign races through the screens also report what the win screen paid and the
    // profile's balances after it.
    bool withProfile = false;
    int paid = 0;
    int gems = 0;
    int keys = 0;
    std::string ToJson() const;
    // The race just finished, from the play information and the playing state.
    static Result OfFinishedRace();
  };

  // Component types of the engine, the frame and the race, by name.
  static void RegisterComponents();
  // What a race needs when no boot scene made it: physics, the presentation (drawing, input,
  // audio), and a game manager with its canvas and event system kept across scene loads.
  static void EnsureRuntime();
  // Fresh play information for level: roads from the level creator, the profile's hero and
  // theme, and hooks that end the race (a win reports the result; leaving is always allowed).
  static void PrepareLevel(int level, std::function<void(const Result&)> onResult);
  // Loads the race, opens the playing state, and with autoplay puts the pilot on the runner.
  static void Start(bool autoplay);
  // The whole of `zel --race LEVEL [--autoplay]`: prints the result line on stdout and quits
  // the main loop once the player's runner has finished (or, with an error, after
  // kMaxRaceSeconds of game time).
  static void Run(const Engine::RunOptions& options);

  // When set, it is handed the opening of the playing state once the race stands ready and
  // opens it when it must (a replayed campaign race stood behind the main screen first).
  static inline std::function<void(std::function<void()>)> openPlaying;

  static constexpr double kMaxRaceSeconds = 900;
  static inline bool autoplay = false;
};

}  // namespace Zel
