#pragma once
#include "game/race/UiPlayerControllerBase.h"

namespace Zel {

// The race's touch control: a hold counts only once the touch has lasted the configured time.
class PlayerController : public UiPlayerControllerBase {
 public:
  float holdTimer = 0;
  State CurrentState = State::Up;

  bool Disabled() const { return disabled_; }
  // Disabling a pressed control releases it (listeners hear Up).
  void SetDisabled(bool disabled);

  void OnFrame() override;

 private:
  bool disabled_ = false;
};

}  // namespace Zel
