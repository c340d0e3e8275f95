#pragma once
#include <string>

#include "engine/core/RunOptions.h"

namespace App {

// Boots the engine modules and the game, runs the main loop until the game quits or the run's
// frame or time limit is reached, and shuts down in order.
// The exit code says whether what was asked was done: 0 when it was (or when no goal was
// set and the run was stopped), 1 with one line on standard error when races were asked and not
// all were finished, or the start failed (settings that cannot be read, a first scene that
// cannot be loaded).
class GameApp {
 public:
  int Run();

  // Races the run asked for: --race alone is one, --races N is N, none otherwise.
  static int RacesWanted(const Engine::RunOptions& o);
  // The run's outcome once the loop has ended: 0, or 1 with the line for standard error.
  static int Outcome(const Engine::RunOptions& o, int racesFinished, double gameSeconds,
                     std::string& message);

 private:
  bool Install();
  bool Boot();
  bool LimitReached() const;
  void Shutdown();
};

}  // namespace App
