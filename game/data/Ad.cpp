#include "game/data/Ad.h"

#include "game/data/info/PlayInfo.h"
#include "services/config/Config.h"

namespace Zel {

Ad::Place* Ad::Places::LevelWinClaim() {
  auto& places = Infrastructure::Config::AdPlaces();
  switch (PlayInfo::level.mode) {
    case Info::Level::Mode::Campaign:
      return &places.campaignWinClaim;
    case Info::Level::Mode::Bonus:
      return &places.bonusWinClaim;
    case Info::Level::Mode::Challenging:
      return &places.challengeWinClaim;
  }
  return nullptr;
}

void Ad::ShowLevelEnd() {
  auto& places = Infrastructure::Config::AdPlaces();
  switch (PlayInfo::level.mode) {
    case Info::Level::Mode::Campaign:
      ShowInterstitial(places.campaignEnd);
      break;
    case Info::Level::Mode::Bonus:
      ShowInterstitial(places.bonusEnd);
      break;
    case Info::Level::Mode::Challenging:
      ShowInterstitial(places.challengeEnd);
      break;
  }
}

void Ad::ShowWinClaim(Callback callback) {
  if (Place* place = Places::LevelWinClaim()) {
    ShowRewarded(*place, std::move(callback));
  } else if (callback) {
    callback(false);
  }
}

}  // namespace Zel
