/*
 * Asks whether to buy a land item's next level and reports the answer through one callback.
 * OnCreate hides the text views and wires the buttons; Setup then fills the view that suits the
 * item and picks the gem or ad button. Buying and cancelling end in Close, except when gems are
 * short: then an ad that pays gems is offered and the player presses again. The popup neither
 * spends gems nor records the purchase; that is left to the callback.
 */
#include "game/meta/land/Popup_UnlockConfirm.h"

#include "frame/GameManager.h"
#include "frame/UiEx.h"
#include "frame/ui/UiShowHide.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/meta/Land.h"
#include "game/meta/land/LandFeedback.h"
#include "game/meta/presenters/UiResourcePresenter.h"
#include "services/ad/Ad.h"

namespace Zel {

namespace {
void ShowObject(Engine::Component* c, bool show) {
  if (c) c->GetSceneObject()->SetActive(show);
}
// Holds the popup through a Ref, so a click that arrives after its destruction does nothing.
void OnClick(Engine::UI::Button* button, Popup_UnlockConfirm* popup,
             std::function<void(Popup_UnlockConfirm&)> call) {
  if (!button) return;
  button->onClick.Add([self = Engine::Ref<Popup_UnlockConfirm>(popup), call] {
    if (self) call(*self);
  });
}
}  // namespace

// Only the largest unit is kept and the rest is dropped: 9000 gives "2 hours", 90 gives "1 minute"
// and 45 gives a bare "45".
std::string Popup_UnlockConfirm::LongTime(int seconds) {
  // A word of its own after the number, singular for one.
  auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
  };
  if (seconds >= 3600) return count(seconds / 3600, " hour", " hours");
  if (seconds >= 60) return count(seconds / 60, " minute", " minutes");
  return std::to_string(seconds);
}

void Popup_UnlockConfirm::OnCreate() {
  for (auto* view :
       {cinemaView.Get(), factoryView.Get(), unlockItemView.Get(), upgradeItemView.Get()})
    if (view && view->holder) view->holder->SetActive(false);
  const bool tutorialDone = Profile::LandTutorialDisplayed();
  for (auto& o : tutorial)
    if (o) o->SetActive(!tutorialDone);
  if (tutorialDone) {
    OnClick(cancelButton.Get(), this, [](Popup_UnlockConfirm& p) { p.Close(false); });
    OnClick(backButton.Get(), this, [](Popup_UnlockConfirm& p) { p.Close(false); });
  } else {
    // During the tutorial only the purchase (or the device's back key) answers.
    ShowObject(cancelButton.Get(), false);
  }
  OnClick(purchaseButtonByAd.Get(), this, [](Popup_UnlockConfirm& p) { p.Close(true); });
  OnClick(purchaseButtonByGems.Get(), this, [](Popup_UnlockConfirm& p) { p.PressGems(); });
  OnClick(watchAdButton.Get(), this, [](Popup_UnlockConfirm& p) { p.WatchAd(); });
  ShowObject(watchAdButton.Get(), false);
  // The offer starts hidden, so its caption is found among hidden labels too.
  if (watchAdButton)
    if (auto* label = watchAdButton->GetComponentInChildren<Engine::UI::Text>(true))
      label->text = "+" + std::to_string(Config::CustomAdPlaces().landGems.reward);
}

void Popup_UnlockConfirm::OnStart() {
  Lumora::UiShowHide::ShowAll(&GetTransform());
  LandFeedback::Play(Factory::Sounds().openPopups);
}

// An index of -1 gives no current level, so the first level is shown in an unlock view. With an
// owned level the upgrade view compares it with the next one.
Popup_UnlockConfirm* Popup_UnlockConfirm::Setup(const LandConfig::Item& data, int32_t upgradeIndex,
                                                std::function<void(bool)> callback) {
  callbackFunc = std::move(callback);
  const auto* current = data.GetUpgrade(upgradeIndex);
  const auto* next = data.GetUpgrade(upgradeIndex + 1);
  if (current) {
    Fill(upgradeItemView.Get(), data, current, next);
  } else {
    const bool isCinema = Land::config && Land::config->cinema.id == data.id;
    const bool isFactory = Land::config && Land::config->roadFactory.id == data.id;
    TextViews* view = isCinema    ? cinemaView.Get()
                      : isFactory ? factoryView.Get()
                                  : unlockItemView.Get();
    Fill(view, data, next, nullptr);
  }

  const bool byGems = data.purchaseType == LandConfig::PurchaseType::Gem;
  ShowObject(purchaseButtonByAd.Get(), !byGems);
  ShowObject(purchaseButtonByGems.Get(), byGems && next);
  price_ = next ? next->price : 0;
  if (purchaseButtonByGems)
    Lumora::ButtonEx::SetText(*purchaseButtonByGems, std::to_string(price_));
  return this;
}

void Popup_UnlockConfirm::Fill(TextViews* view, const LandConfig::Item& data,
                               const LandConfig::Item::Upgrade* shown,
                               const LandConfig::Item::Upgrade* next) {
  shown_ = view;
  if (!view) return;
  if (view->holder) view->holder->SetActive(true);
  if (view->itemName) view->itemName->text = data.titleName;
  if (!shown) return;
  if (view->rewardGems) view->rewardGems->text = std::to_string(shown->rewardGems);
  if (view->timer) view->timer->text = LongTime(shown->rewardDelay);
  // Shows only the gain: going from 10 gems to 15 reads "+5". Without a next level the label is
  // hidden, as it is for an unlock.
  if (view->rewardGemsPlus) {
    view->rewardGemsPlus->GetSceneObject()->SetActive(next != nullptr);
    if (next)
      view->rewardGemsPlus->text = "+" + std::to_string(next->rewardGems - shown->rewardGems);
  }
}

// Gems are counted at the press, so those earned from the ad count on the next one. When short,
// the gem button is blocked until WatchAd's delayed call frees it.
void Popup_UnlockConfirm::PressGems() {
  if (Profile::Gems() >= price_) {
    Close(true);
    return;
  }
  if (purchaseButtonByGems) purchaseButtonByGems->SetInteractable(false);
  ShowObject(watchAdButton.Get(), true);
}

// The interactable flag doubles as the lock against a second ad: it is off while the ad runs and
// comes back on if the ad was not completed, for another try.
void Popup_UnlockConfirm::WatchAd() {
  if (!watchAdButton || !watchAdButton->IsInteractable()) return;
  watchAdButton->SetInteractable(false);
  Infrastructure::Ad::ShowRewarded(
      Config::CustomAdPlaces().landGems, [self = Engine::Ref<Popup_UnlockConfirm>(this)](bool ok) {
        auto& place = Config::CustomAdPlaces().landGems;
        // A watched ad pays even when the popup has gone meanwhile.
        if (ok) Profile::EarnGems(place);
        if (!self || !self->watchAdButton) return;
        Popup_UnlockConfirm& popup = *self;
        popup.watchAdButton->SetInteractable(true);
        if (!ok) return;
        popup.watchAdButton->SetInteractable(false);
        if (popup.gemIcon) UiGemsPresenter::Add(&popup.gemIcon->GetTransform(), place.reward);
        // The ad button stays blocked for kAdGemsSeconds, then is hidden and re-enabled for a
        // later offer, while the gem button opens again. The popup may go during the wait, hence
        // the second test of self.
        popup.DelayCall(kAdGemsSeconds, [self] {
          if (!self) return;
          if (self->watchAdButton) {
            self->watchAdButton->SetInteractable(true);
            self->watchAdButton->GetSceneObject()->SetActive(false);
          }
          if (self->purchaseButtonByGems) self->purchaseButtonByGems->SetInteractable(true);
        });
      });
}

// The first answer sets answered_ and later ones are dropped, so the callback runs at most once,
// after the popup has been told to close.
void Popup_UnlockConfirm::Close(bool isok) {
  if (answered_) return;
  answered_ = true;
  Lumora::GameManager::ClosePopup(this);
  if (callbackFunc) callbackFunc(isok);
}

}  // namespace Zel
