#pragma once

namespace Zel {

// Keys that stand in for the finger on a desktop: Space, Enter and a game-pad's A press and hold
// like a touch on the race's touch area and the main screen's start. They count only when nothing
// sits over the play (no popup open, the developer console hidden), so typing in the console or
// answering a popup never moves the runner.
class FingerKeys {
 public:
  static bool Held();
  // Pressed this frame (the down edge of any of the keys while none was held before).
  static bool Pressed();
  static bool PlayIsUncovered();
};

}  // namespace Zel
