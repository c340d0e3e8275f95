/*
 * Runs a chest from click to payout. Setup has to come before the click, since it supplies the
 * reward table and placement and binds the button. The click then rolls the result, pays any gems
 * into the profile and passes the amount to the reward popup.
 */
#include "game/flow/chest/Popup_Chest.h"

#include "frame/GameManager.h"
#include "frame/UiEx.h"
#include "frame/ui/UiShowHide.h"
#include "game/data/factory/Factory.h"
#include "game/flow/chest/Popup_Rewards.h"
#include "game/flow/chest/Rewards.h"
#include "game/flow/result/ResultFeedback.h"
#include "game/meta/presenters/UiResourcePresenter.h"
#include "services/profile/Profile.h"

namespace Zel {

Popup_Chest* Popup_Chest::Setup(const Model::RewardData& reward, const std::string& placement) {
  reward_ = reward;
  placement_ = placement;
  // A repeated Setup replaces the reward but must not add a second click handler.
  if (button && !bound_) {
    bound_ = true;
    Engine::Ref<Popup_Chest> self = this;
    button->onClick.Add([self] {
      if (self) self->Open();
    });
  }
  return this;
}

void Popup_Chest::OnStart() {
  Lumora::UiShowHide::ShowAll(&GetTransform());
}

void Popup_Chest::Open() {
  // One chest per popup: the button never comes back.
  if (opened_) return;
  opened_ = true;
  if (button) Lumora::ButtonEx::SetInteractable(*button, false);
  if (animator) animator->PlayById(1);

  const Info::Reward result = Rewards::GetResult(reward_);
  if (result.gems > 0) {
    Infrastructure::Profile::EarnGems(result.gems, kEarnPlace, placement_);
    UiGemsPresenter::Spend();
  }
  // A roll without gems still opens the popup, which then shows its empty content. Its delay
  // equals the chest's closing delay, so the rewards appear about when the chest leaves.
  if (auto* rewards = Lumora::GameManager::OpenPopup<Popup_Rewards>())
    rewards->Setup(result.gems, kRewardsDelay);
  ResultFeedback::Play(Factory::Sounds().unlockChest);

  DelayCall(kCloseDelay, [this] { Back(); });
}

}  // namespace Zel
