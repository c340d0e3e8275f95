#pragma once
#include <memory>

#include "engine/assets/AudioClip.h"

namespace Zel {

class Player;

// Sounds and vibration of the track pieces: only the player's own runner makes them, computer
// runners get the same physics silently.
class PieceFeedback {
 public:
  static bool IsPlayersRunner(const Player* runner);
  // Plays the clip (when set) and vibrates for ms (when above 0), for the player's runner only.
  static void ForPlayer(const Player* runner, const std::shared_ptr<Engine::AudioClip>& clip,
                        int ms = 0);
};

}  // namespace Zel
