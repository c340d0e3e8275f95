#pragma once
#include "services/ad/Ad.h"

namespace Zel {

// The ads of a level's end, at the places of the current level's mode (campaign, bonus or
// challenge).
class Ad : public Infrastructure::Ad {
 public:
  // An interstitial at the mode's end place.
  static void ShowLevelEnd();
  // A rewarded ad at the mode's win-claim place, reporting to callback.
  static void ShowWinClaim(Callback callback);

  struct Places {
    static Infrastructure::Ad::Place& LevelEnd();
    static Infrastructure::Ad::Place& LevelWinClaim();
  };
};

}  // namespace Zel
