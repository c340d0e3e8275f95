#pragma once

namespace App {

// Boots the engine modules and the game, runs the main loop until the game quits or the run's
// frame or time limit is reached, and shuts down in order.
class GameApp {
 public:
  int Run();

 private:
  void Install();
  bool Boot();
  static void RunRaces(int level, int remaining);
  bool LimitReached() const;
  void Shutdown();
};

}  // namespace App
