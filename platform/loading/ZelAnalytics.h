#pragma once
#include <string>

namespace Zel {

// Remembers which screen the player is on ("main", "land", "race", "shop"); it sends nothing.
class ZelAnalytics {
 public:
  // Keeps name when it differs from the one kept.
  static void SwitchScene(const std::string& name);
  // The last scene name kept; empty before the first switch.
  static const std::string& LastScene();
  // Forgets the scene (tests).
  static void Reset();
};

}  // namespace Zel
