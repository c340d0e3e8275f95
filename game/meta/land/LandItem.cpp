/*
 * Turns the skus owned in the profile into a level, and that level into what a land item shows and
 * what a click may do. OnCreate copies the configuration and finds upgradeIndex; OnStart starts
 * the loop that refreshes the markers. A purchase goes through a popup to a gem payment or a
 * rewarded ad; both raise upgradeIndex, record the sku and run UpgradeDisplay. Popup and ad
 * answers arrive later, when the item may be gone, so their callbacks hold an Engine::Ref and test
 * it. While an ad is pending, purchasing_ makes OpenPurchase and the cinema's collection refuse.
 */
#include "game/meta/land/LandItem.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "frame/OnlineTimer.h"
#include "frame/Popup_Confirm.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/meta/Land.h"
#include "game/meta/land/LandFeedback.h"
#include "game/meta/land/Popup_LandItemTimer.h"
#include "game/meta/land/Popup_UnlockConfirm.h"
#include "game/meta/presenters/UiResourcePresenter.h"
#include "game/meta/shop/Popup_ShopTheme.h"
#include "services/ad/Ad.h"

namespace Zel {

using Lumora::Online::Timer;

// Integer division drops the rest: 5400 seconds read "1h" and 86399 read "23h". The largest unit
// is tested first, since a day would also pass the hour test.
std::string LandItem::ShortTime(int seconds) {
  if (seconds >= 86400) return std::to_string(seconds / 86400) + "d";
  if (seconds >= 3600) return std::to_string(seconds / 3600) + "h";
  if (seconds >= 60) return std::to_string(seconds / 60) + "m";
  return std::to_string(seconds);
}

void LandItem::Show(const Engine::Ref<Engine::SceneObject>& o, bool show) {
  if (o) o->SetActive(show);
}

// The id is looked for in the road factory, then the cinema, then the items, and the first match
// wins. Without a match data keeps its defaults. The level must be found before LockLook and
// ShowModel, which depend on it.
void LandItem::OnCreate() {
  if (!Land::config) {
    Engine::Log::Error("[Land] item " + std::to_string(id) + " has no land configuration");
  } else if (Land::config->roadFactory.id == id) {
    data = Land::config->roadFactory;
    themes_ = Land::config->roadFactory.themes;
  } else if (Land::config->cinema.id == id) {
    data = Land::config->cinema;
  } else {
    bool found = false;
    for (const auto& item : Land::config->items)
      if (item.id == id) {
        data = item;
        found = true;
        break;
      }
    if (!found) Engine::Log::Error("[Land] no configuration for item " + std::to_string(id));
  }

  upgradeIndex = -1;
  // The highest owned level wins even with gaps: owning the skus of levels 0 and 2 gives 2, and
  // owning none leaves -1, which means locked.
  for (size_t i = 0; i < data.upgrades.size(); ++i)
    if (Profile::Items::Exist(data.upgrades[i].sku)) upgradeIndex = static_cast<int32_t>(i);

  LockLook();
  if (isCinema) {
    Show(rewardVisualAd, false);
    Show(cinemaOn, false);
    Show(cinemaOff, false);
  }
  ShowModel(upgradeIndex);
  Show(rewardVisualGem, false);
  Show(rewardVisualKey, false);
  Show(makingVisual, false);
  Show(upgradeVisual, false);
  Show(timePack, false);
  Show(themeVisual, false);
}

void LandItem::OnStart() {
  StartRoutine(RefreshLoop());
}

Engine::Routine LandItem::RefreshLoop() {
  while (true) {
    Refresh();
    co_await Engine::WaitSeconds(kRefreshSeconds);
  }
}

// An owned level destroys the lock object for good. A locked ad item shows it, while a locked gem
// item leaves its active state untouched.
void LandItem::LockLook() {
  if (!lockedVisual) return;
  if (upgradeIndex >= 0)
    Engine::World::Get().Destroy(lockedVisual.Get());
  else if (data.purchaseType == LandConfig::PurchaseType::Ad)
    lockedVisual->SetActive(true);
}

void LandItem::ShowModel(int level) {
  for (size_t i = 0; i < itemVisuals.size(); ++i)
    Show(itemVisuals[i], static_cast<int>(i) == level);
}

// GetUpgrade must give null for an index outside the levels; the code relies on that for -1 and
// for one past the last. The 0 returned while locked looks like a ready reward, which is why
// RewardReady tests upgradeIndex first.
int LandItem::RemainSeconds() const {
  const auto* current = data.GetUpgrade(upgradeIndex);
  if (!current) return 0;
  return Timer::GetRemainSeconds(data.timerId, static_cast<float>(current->rewardDelay));
}

void LandItem::Refresh() {
  const auto* current = data.GetUpgrade(upgradeIndex);
  if (!current) {
    Show(upgradeVisual, false);
    LockLook();
    return;
  }
  const int remain = RemainSeconds();
  const bool ready = remain <= 0;
  if (isCinema) {
    Show(rewardVisualAd, ready);
    Show(cinemaOn, ready);
    Show(cinemaOff, !ready);
  }
  Show(rewardVisualGem, ready && current->rewardGems > 0 && !isCinema);
  Show(rewardVisualKey, ready && current->rewardKeys > 0 && !isCinema);
  // A waiting reward is collected before the item can be upgraded.
  Show(upgradeVisual, !ready && data.GetUpgrade(upgradeIndex + 1) != nullptr);
  // Reached with an owned level only, so a locked road factory offers no themes yet.
  Show(themeVisual, !themes_.empty());
  if (timePack && timeText) {
    timePack->SetActive(!ready);
    timeText->text = ShortTime(remain);
  }
}

// Tests the state anew instead of relying on the markers, which may lag by about kRefreshSeconds.
// A locked item reacts to Unlock alone: RewardReady is false for it and the other cases test
// locked.
void LandItem::OnColliderMouseUpAsButton(int senderId) {
  const bool locked = upgradeIndex < 0;
  switch (senderId) {
    case Unlock:
      if (locked) OpenPurchase();
      break;
    case Upgrade:
      // Only what the upgrade marker offers: an unlocked item with a next level and no reward
      // waiting.
      if (!locked && data.GetUpgrade(upgradeIndex + 1) && !RewardReady()) OpenPurchase();
      break;
    case Collect:
      if (RewardReady()) CollectReward();
      break;
    case ChooseTheme:
      if (!locked) OpenThemes();
      break;
    case ShowTimer:
      if (!locked) OpenTimer();
      break;
    default:
      break;
  }
}

// Refuses while an ad is pending and when no level follows the owned one. For a locked item the
// index is -1 + 1 = 0, the first level.
void LandItem::OpenPurchase() {
  if (purchasing_ || !data.GetUpgrade(upgradeIndex + 1)) return;
  auto* popup = Lumora::GameManager::OpenPopup<Popup_UnlockConfirm>();
  if (!popup) return;
  popup->Setup(data, upgradeIndex, [self = Engine::Ref<LandItem>(this)](bool yes) {
    if (yes && self) self->Purchased();
  });
}

void LandItem::Purchased() {
  if (data.purchaseType == LandConfig::PurchaseType::Gem)
    BuyWithGems();
  else
    BuyWithAd();
}

// The old upgradeIndex tells an unlock from an upgrade, so it is raised only after the effects are
// chosen, yet before UpgradeDisplay, which picks the model by it. A failed payment changes neither
// the level nor the owned skus.
void LandItem::BuyWithGems() {
  const int32_t level = upgradeIndex + 1;
  const auto* next = data.GetUpgrade(level);
  if (!next) return;
  if (Profile::SpendGems(next->price, "meta", next->sku)) {
    UiGemsPresenter::Spend();
    const auto& vibration = Config::StaticData().vibration;
    if (upgradeIndex < 0) {
      LandFeedback::Vibrate(vibration.landItemUnlock);
      LandFeedback::Play(Factory::Sounds().landItemUnlock);
    } else {
      LandFeedback::Vibrate(vibration.landItemUpgrade);
      LandFeedback::Play(Factory::Sounds().landItemUpgrade);
    }
    upgradeIndex = level;
    Profile::Items::Add(next->sku);
    StartRoutine(UpgradeDisplay());
  } else if (auto* confirm = Lumora::GameManager::OpenPopup<Lumora::Popup_Confirm>()) {
    confirm->Setup("Not enough gems!", true, false, nullptr);
  }
  Land::UpgradeHappened();
}

void LandItem::BuyWithAd() {
  purchasing_ = true;
  const auto* bought = data.GetUpgrade(upgradeIndex + 1);
  // Copied now because the callback cannot read data once the item is destroyed; the sku is all it
  // needs then to record the purchase.
  const std::optional<std::string> boughtSku =
      bought ? std::optional<std::string>(bought->sku) : std::nullopt;
  Infrastructure::Ad::ShowRewarded(
      Config::CustomAdPlaces().landItem,
      [self = Engine::Ref<LandItem>(this), boughtSku](bool completed) {
        // A watched ad buys the level even when the land was left meanwhile; it shows next time.
        if (!self) {
          if (completed && boughtSku) Profile::Items::Add(*boughtSku);
          return;
        }
        LandItem& item = *self;
        item.purchasing_ = false;
        const int32_t level = item.upgradeIndex + 1;
        const auto* next = item.data.GetUpgrade(level);
        if (!completed || !next) return;
        if (item.upgradeIndex < 0) {
          LandFeedback::Play(Factory::Sounds().landItemUnlock);
          LandFeedback::Vibrate(Config::StaticData().vibration.landItemUnlock);
        } else {
          LandFeedback::Play(Factory::Sounds().landItemUpgrade);
        }
        item.upgradeIndex = level;
        Profile::Items::Add(next->sku);
        item.StartRoutine(item.UpgradeDisplay());
      });
}

Engine::Routine LandItem::UpgradeDisplay() {
  Show(upgradeVisual, false);
  if (makingVisual) {
    makingVisual->SetActive(true);
    if (auto* effect = makingVisual->GetComponent<Engine::ParticleSystem>()) {
      // A running effect is stopped and, after the end of the frame, started again from a fresh
      // lookup, since the objects may be gone after the wait.
      effect->Stop(true, true);
      co_await Engine::EndOfFrame();
      if (makingVisual)
        if (auto* again = makingVisual->GetComponent<Engine::ParticleSystem>()) again->Play(true);
    }
  }
  if (lockedVisual) Engine::World::Get().Destroy(lockedVisual.Get());
  co_await Engine::WaitSeconds(kMakingSeconds);
  ShowModel(upgradeIndex);
  // The new level's markers at once, not at the next tick.
  Refresh();
}

// Ordinary items pay at once; the cinema pays from the ad's callback. Either way paying sets the
// timer again with the level's delay, and that is what ends RewardReady until the next reward.
void LandItem::CollectReward() {
  const auto* current = data.GetUpgrade(upgradeIndex);
  if (!current) return;
  if (isCinema) {
    if (purchasing_) return;
    purchasing_ = true;
    auto& place = Config::CustomAdPlaces().cinema;
    // timerId and delay are captured by value because current points into this item's data. They
    // let the callback restart the timer after the item is gone.
    Infrastructure::Ad::ShowRewarded(
        place, [self = Engine::Ref<LandItem>(this), timerId = data.timerId,
                delay = current->rewardDelay](bool completed) {
          // A watched ad pays even when the land was left meanwhile.
          if (!self) {
            if (!completed) return;
            Profile::EarnGems(Config::CustomAdPlaces().cinema);
            Timer::Set(timerId, static_cast<float>(delay));
            return;
          }
          LandItem& item = *self;
          item.purchasing_ = false;
          const auto* level = item.data.GetUpgrade(item.upgradeIndex);
          if (!completed || !level) return;
          auto& cinema = Config::CustomAdPlaces().cinema;
          Profile::EarnGems(cinema);
          if (item.rewardVisualAd)
            UiGemsPresenter::Add(&item.rewardVisualAd->GetTransform(), cinema.reward);
          Show(item.rewardVisualAd, false);
          Show(item.cinemaOn, false);
          Show(item.cinemaOff, true);
          Timer::Set(item.data.timerId, static_cast<float>(level->rewardDelay));
        });
    return;
  }
  // Nothing to pay: no marker shows, so nothing is collected and the timer stays as it is.
  if (current->rewardGems <= 0 && current->rewardKeys <= 0) return;
  Show(rewardVisualGem, false);
  Show(rewardVisualKey, false);
  Timer::Set(data.timerId, static_cast<float>(current->rewardDelay));
  Engine::Transform* from = rewardVisualGem ? &rewardVisualGem->GetTransform() : &GetTransform();
  if (current->rewardGems > 0) {
    Profile::EarnGems(current->rewardGems, "meta", current->sku);
    UiGemsPresenter::Add(from, current->rewardGems);
  }
  if (current->rewardKeys > 0) {
    Profile::EarnKeys(current->rewardKeys, "meta", current->sku);
    UiKeysPresenter::Add(from, current->rewardKeys);
  }
}

void LandItem::OpenThemes() {
  if (themes_.empty()) return;
  auto* popup = Lumora::GameManager::OpenPopup<Popup_ShopTheme>();
  if (!popup) return;
  // The theme sound and the material update do not depend on the item, so they run even if it is
  // gone; only the particle effect needs it.
  popup->Setup(themes_, [self = Engine::Ref<LandItem>(this)] {
    if (self && self->newThemeParticle) self->newThemeParticle->Play();
    LandFeedback::Play(Factory::Sounds().themeSwitch);
    if (Land::current)
      Land::current->LandThemeChanged();
    else
      Land::SetupMaterials();
  });
}

// Passes the same level and timer id that RemainSeconds uses, so the popup counts towards the same
// moment as the item's own label.
void LandItem::OpenTimer() {
  const auto* current = data.GetUpgrade(upgradeIndex);
  if (!current) return;
  if (auto* popup = Lumora::GameManager::OpenPopup<Popup_LandItemTimer>())
    popup->Setup(*current, data.timerId);
}

}  // namespace Zel
