/*
 * Picks the ad place that matches the mode in PlayInfo::level and hands it to the ShowInterstitial
 * or ShowRewarded of the services library. The lookups point into the services configuration
 * itself, so nothing is copied, and they give null for a mode without a case, which both show
 * functions check first.
 */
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

Ad::Place* Ad::Places::LevelEnd() {
  auto& places = Infrastructure::Config::AdPlaces();
  switch (PlayInfo::level.mode) {
    case Info::Level::Mode::Campaign:
      return &places.campaignEnd;
    case Info::Level::Mode::Bonus:
      return &places.bonusEnd;
    case Info::Level::Mode::Challenging:
      return &places.challengeEnd;
  }
  return nullptr;
}

void Ad::ShowLevelEnd() {
  if (Place* place = Places::LevelEnd()) ShowInterstitial(*place);
}

void Ad::ShowWinClaim(Callback callback) {
  if (Place* place = Places::LevelWinClaim()) {
    ShowRewarded(*place, std::move(callback));
  } else if (callback) {
    // No ad will run to report a result, so the refusal is reported here and the caller still gets
    // its answer.
    callback(false);
  }
}

}  // namespace Zel
