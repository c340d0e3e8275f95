#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "frame/GameState.h"

namespace Zel {

// Offers the hero of a full inventory step: take it by watching a rewarded ad or let it go.
// Either way the bar moves to its next step. The back key does nothing: the player must choose.
class Popup_InventoryReward : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Button> watchAd;
  Engine::Ref<Engine::UI::Button> loseIt;
  Engine::Ref<Engine::SceneObject> heroStage;
  float delay = 0;
  ZEL_FIELDS(Lumora::GameState, watchAd, loseIt, heroStage, delay)

  glm::vec3 defulatScale{1};

  // Picks the hero and puts its model on the stage; the popup shows after delay seconds of real
  // time and calls onClose once the hero is taken or let go.
  Popup_InventoryReward* Setup(std::function<void()> onClose, float delay);

  // The hero on offer, -1 when none is left.
  int32_t Hero() const { return hero_; }
  // True once a choice is made and the popup is on its way out.
  bool Closing() const { return closing_; }

  void LoseIt();
  void WatchAd();
  void Back() override {}
  void OnStart() override;

 private:
  Engine::Routine Appear();
  Engine::Routine Disappear();
  void SetStageScale(float t);

  std::function<void()> onClose_;
  int32_t hero_ = -1;
  bool closing_ = false;
};

}  // namespace Zel
