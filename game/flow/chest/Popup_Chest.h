#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "frame/GameState.h"
#include "frame/ui/SimpleAnimation.h"
#include "game/data/model/RewardData.h"

namespace Zel {

// A chest the player opens once: it pays the gems rolled from its table under its placement,
// shows them in the reward popup and closes itself a second later.
class Popup_Chest : public Lumora::GameState {
 public:
  static constexpr const char* kEarnPlace = "daily";
  static constexpr float kRewardsDelay = 1;
  static constexpr float kCloseDelay = 1;

  Engine::Ref<Engine::UI::Button> button;
  Engine::Ref<Lumora::SimpleAnimation> animator;
  ZEL_FIELDS(Lumora::GameState, button, animator)

  Popup_Chest* Setup(const Model::RewardData& reward, const std::string& placement);
  void OnStart() override;

 private:
  void Open();
  Model::RewardData reward_;
  std::string placement_;
  bool opened_ = false;
  bool bound_ = false;
};

}  // namespace Zel
