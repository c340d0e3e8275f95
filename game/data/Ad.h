#pragma once
#include "services/ad/Ad.h"

namespace Zel {

// The services' ad entry with the game's helpers, which pick the place by the mode of the level
// being played.
class Ad : public Infrastructure::Ad {
 public:
  struct Places {
    // The level-end interstitial place of the current mode, or none.
    static Place* LevelEnd();
    // The win-claim place of the current mode (its reward is the claim multiplier), or none.
    static Place* LevelWinClaim();
  };
  // The level-end interstitial of the current mode, without callback.
  static void ShowLevelEnd();
  static void ShowWinClaim(Callback callback);
};

}  // namespace Zel
