#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/GameState.h"
#include "game/meta/LandConfig.h"

namespace Zel {

// The purchase popup of a land item: the item's name, what its level pays and how often, and
// the way to buy the next level (gems or an ad). Short of gems, an ad for gems is offered.
// The answer, yes or no, goes to one callback after the popup has closed.
class Popup_UnlockConfirm : public Lumora::GameState {
 public:
  // One of the popup's panels (a component on the panel's holder).
  class TextViews : public Engine::Component {
   public:
    Engine::Ref<Engine::SceneObject> holder;
    Engine::Ref<Engine::UI::Text> itemName;
    Engine::Ref<Engine::UI::Text> rewardGems;      // may be absent
    Engine::Ref<Engine::UI::Text> rewardGemsPlus;  // may be absent
    Engine::Ref<Engine::UI::Text> timer;           // may be absent
    ZEL_FIELDS(Engine::Component, holder, itemName, rewardGems, rewardGemsPlus, timer)
  };

  Engine::Ref<TextViews> cinemaView;
  Engine::Ref<TextViews> factoryView;
  Engine::Ref<TextViews> unlockItemView;
  Engine::Ref<TextViews> upgradeItemView;
  Engine::Ref<Engine::UI::Button> purchaseButtonByAd;
  Engine::Ref<Engine::UI::Button> purchaseButtonByGems;
  Engine::Ref<Engine::UI::Button> watchAdButton;
  Engine::Ref<Engine::UI::Image> gemIcon;
  Engine::Ref<Engine::UI::Button> cancelButton;
  Engine::Ref<Engine::UI::Button> backButton;
  std::vector<Engine::Ref<Engine::SceneObject>> tutorial;
  ZEL_FIELDS(Lumora::GameState, cinemaView, factoryView, unlockItemView, upgradeItemView,
             purchaseButtonByAd, purchaseButtonByGems, watchAdButton, gemIcon, cancelButton,
             backButton, tutorial)

  // How long the bought gems fly before the purchase can be made.
  static constexpr float kAdGemsSeconds = 0.7f;

  std::function<void(bool)> callbackFunc;

  // Fills the popup for an item at its current level (-1: locked).
  Popup_UnlockConfirm* Setup(const LandConfig::Item& data, int32_t upgradeIndex,
                             std::function<void(bool)> callback);
  // Closes the popup, then answers.
  void Close(bool isok);
  // The panel that Setup showed, or none.
  TextViews* Shown() const { return shown_; }

  // Whole hours ("2 hours"), whole minutes ("5 minutes"), or the bare seconds below a minute.
  static std::string LongTime(int seconds);

  void Back() override { Close(false); }
  void OnCreate() override;
  void OnStart() override;

 private:
  void Fill(TextViews* view, const LandConfig::Item& data, const LandConfig::Item::Upgrade* shown,
            const LandConfig::Item::Upgrade* next);
  void PressGems();
  void WatchAd();

  TextViews* shown_ = nullptr;
  int32_t price_ = 0;
  bool answered_ = false;
};

}  // namespace Zel
