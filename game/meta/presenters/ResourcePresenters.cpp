/*
 * Supplies the number behind each currency counter. Every Value reads the profile and the running
 * race's statistics afresh, then Pick chooses one by the counter's source. All four candidates are
 * worked out before the choice, so even a counter set to the profile evaluates the race total.
 */
#include "game/data/info/PlayInfo.h"
#include "game/meta/presenters/UiResourcePresenter.h"
#include "services/profile/Profile.h"

namespace Zel {

namespace {

// The value a source selects: the profile's, or one of the running race's statistics.
int Pick(UiResourcePresenterBase::Source source, int profile, int total, int grabbed,
         int available) {
  switch (source) {
    case UiResourcePresenterBase::Source::Profile:
      return profile;
    case UiResourcePresenterBase::Source::PlayingTotal:
      return total;
    case UiResourcePresenterBase::Source::PlayingGrabbed:
      return grabbed;
    case UiResourcePresenterBase::Source::PlayingAvailable:
      return available;
  }
  // Reached when the source matches no case above; the counter then shows the profile's value.
  return profile;
}

}  // namespace

// With 120 gems in the profile and 7 grabbed, a Profile source gives 120 and PlayingGrabbed gives
// 7.
int UiGemsPresenter::Value() const {
  const auto& s = PlayInfo::stats;
  return Pick(source, Infrastructure::Profile::Gems(), s.TotalGems(), s.grabbedGems,
              s.availableGems);
}

int UiKeysPresenter::Value() const {
  const auto& s = PlayInfo::stats;
  return Pick(source, Infrastructure::Profile::Keys(), s.TotalKeys(), s.grabbedKeys,
              s.availableKeys);
}

int UiCoinsPresenter::Value() const {
  const auto& s = PlayInfo::stats;
  return Pick(source, Infrastructure::Profile::Coins(), s.TotalCoins(), s.grabbedCoins,
              s.availableCoins);
}

int UiScoresPresenter::Value() const {
  const auto& s = PlayInfo::stats;
  return Pick(source, Infrastructure::Profile::Score(), s.TotalScore(), s.grabbedScore,
              s.availableScore);
}

}  // namespace Zel
