/*
 * Ties a shop entry to a theme record and the player's profile, and carries a press through to the
 * change of theme. Setup works out locked, canHave and active and shows them; OnClick then decides
 * from those stored flags, so they are only as fresh as the last Setup or activation. Gem and ad
 * unlocks pass through Unlock into Activate, which writes the profile and calls the owner back.
 */
#include "game/meta/shop/UIShopThemeItem.h"

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "game/data/Ad.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/presenters/UiResourcePresenter.h"

namespace Zel {

UIShopThemeItem* UIShopThemeItem::Setup(int32_t id,
                                        std::function<void(UIShopThemeItem*)> activated) {
  themeId = id;
  onActivated = std::move(activated);
  // A lookup that throws leaves a default record, so the entry is still drawn and wired and the
  // exception does not leave Setup.
  try {
    config = Factory::Themes::Get(themeId);
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("[Shop] ") + e.what());
    config = {};
  }
  if (image) {
    if (!config.image.empty()) {
      if (auto sprite = Engine::AssetStore::Load<Engine::Sprite>(config.image))
        image->sprite = sprite;
    } else if (!config.raceMaterials.empty() && config.raceMaterials.front()) {
      // A theme without a picture shows the colour of its road.
      image->color = config.raceMaterials.front()->Colour();
    }
  }

  locked = !Profile::HasTheme(themeId);
  switch (config.unlockType) {
    case UnlockType::Ads:
      canHave = true;
      break;
    case UnlockType::Gem:
      // The bound is inclusive: 500 gems are enough for a price of 500.
      canHave = Profile::Gems() >= config.price;
      break;
    case UnlockType::ReachLevel:
      canHave = Profile::Level() >= config.reachLevel;
      break;
  }
  // A theme once bought stays the player's to switch back to, whatever the gems say now.
  if (!locked) canHave = true;
  active = Profile::Theme() == themeId;

  if (lockIcon) lockIcon->SetActive(locked);
  if (activeIcon) activeIcon->SetActive(active);
  if (button) button->SetInteractable(canHave);
  if (price) price->text = std::to_string(config.price);
  if (reachLevel) reachLevel->text = "Level " + std::to_string(config.reachLevel);
  if (!canHave) {
    if (price) price->color = colorCanNotHave;
    if (reachLevel) reachLevel->color = colorCanNotHave;
  }
  if (reachLevelUnlock)
    reachLevelUnlock->SetActive(locked && config.unlockType == UnlockType::ReachLevel);
  if (gemUnlock) gemUnlock->SetActive(locked && config.unlockType == UnlockType::Gem);
  if (adsUnlock) adsUnlock->SetActive(locked && config.unlockType == UnlockType::Ads);

  if (button) {
    // Without this removal a second Setup would leave two listeners, and one press would run
    // OnClick twice.
    if (clickId_) button->onClick.Remove(clickId_);
    clickId_ = button->onClick.Add([self = Engine::Ref<UIShopThemeItem>(this)] {
      if (self) self->OnClick();
    });
  }
  return this;
}

void UIShopThemeItem::OnClick() {
  if (active || !canHave) return;
  if (!locked) {
    Activate();
    return;
  }
  switch (config.unlockType) {
    case UnlockType::Gem:
      // The gems may have changed since Setup computed canHave, so the result of the spend decides
      // whether the theme unlocks.
      if (Profile::SpendGems(config.price, "shop", "theme_" + std::to_string(themeId))) {
        UiGemsPresenter::Spend();
        Unlock();
      }
      break;
    case UnlockType::Ads:
      Ad::ShowRewarded(Config::CustomAdPlaces().shopTheme,
                       [self = Engine::Ref<UIShopThemeItem>(this)](bool completed) {
                         if (completed && self) self->Unlock();
                       });
      break;
    // Nothing is paid here: canHave at the top already stands for the level having been reached.
    case UnlockType::ReachLevel:
      Activate();
      break;
  }
}

void UIShopThemeItem::Unlock() {
  locked = false;
  if (lockIcon) lockIcon->SetActive(false);
  Activate();
}

void UIShopThemeItem::Activate() {
  Profile::SetTheme(themeId);
  PlayInfo::themeId = themeId;
  // Ownership is recorded here and not in Unlock, so a theme gained by level, which skips Unlock,
  // is recorded too.
  Profile::AddTheme(themeId);
  Engine::Log::Info("[Shop] theme " + std::to_string(themeId));
  active = true;
  if (activeIcon) activeIcon->SetActive(true);
  // Called last, so the owner's callback finds the profile, PlayInfo and this entry's active flag
  // already updated.
  if (onActivated) onActivated(this);
}

}  // namespace Zel
