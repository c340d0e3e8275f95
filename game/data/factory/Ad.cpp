/*
 * Shows the ads of a level's end at the places for the mode in PlayInfo::level. The lookups return
 * references into the configured places: bonus and challenging levels have their own, and any
 * other mode takes the campaign's. There is therefore always a place, and the show functions pass
 * it on unchecked.
 */
#include "game/data/factory/Ad.h"

#include "game/data/Config.h"
#include "game/data/info/PlayInfo.h"

namespace Zel {

using Mode = Info::Level::Mode;

Infrastructure::Ad::Place& Ad::Places::LevelEnd() {
  auto& places = Config::AdPlaces();
  switch (PlayInfo::level.mode) {
    case Mode::Bonus:
      return places.bonusEnd;
    case Mode::Challenging:
      return places.challengeEnd;
    default:
      return places.campaignEnd;
  }
}

Infrastructure::Ad::Place& Ad::Places::LevelWinClaim() {
  auto& places = Config::AdPlaces();
  switch (PlayInfo::level.mode) {
    case Mode::Bonus:
      return places.bonusWinClaim;
    case Mode::Challenging:
      return places.challengeWinClaim;
    default:
      return places.campaignWinClaim;
  }
}

void Ad::ShowLevelEnd() {
  ShowInterstitial(Places::LevelEnd());
}

void Ad::ShowWinClaim(Callback callback) {
  ShowRewarded(Places::LevelWinClaim(), std::move(callback));
}

}  // namespace Zel
