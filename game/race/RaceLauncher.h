#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/race/RaceResult.h"

namespace Engine {
struct RunOptions;
}

namespace Zel {

// One race without the campaign screens: prepares the play information the way the campaign
// does, loads the race through the scene-loading popup, opens the playing state and hands the
// result on when the player's runner finishes.
class RaceLauncher {
 public:
  using Result = RaceResult;

  // What a race needs when no boot scene made it: physics, the presentation (drawing, input,
  // audio), and a game manager with its canvas and event system kept across scene loads.
  static void EnsureRuntime();
  // Fresh play information for level: roads from the level creator, the profile's hero and
  // theme, and hooks that end the race (a win reports the result; leaving is always allowed).
  static void PrepareLevel(int level, std::function<void(const Result&)> onResult);
  // Loads the race, opens the playing state, and with autoplay puts the pilot on the runner.
  static void Start(bool autoplay);
  // The program registers every layer first (Zel::RegisterGameLayer, which sits above the race).
  // The whole of `zel --race LEVEL [--races N] [--autoplay]`: N levels in a row from LEVEL (one
  // by default), each result reported as its line, and the main loop quit after the last. A race
  // that never finishes is the run's watchdog's to end.
  static void Run(const Engine::RunOptions& options);

  // When set, it is handed the opening of the playing state once the race stands ready and
  // opens it when it must (a replayed campaign race stood behind the main screen first).
  static inline std::function<void(std::function<void()>)> openPlaying;

  static inline bool autoplay = false;
};

}  // namespace Zel
