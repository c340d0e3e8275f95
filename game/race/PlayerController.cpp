/*
 * Turns the touch state kept by the base class into CurrentState, which reports a hold only after
 * the touch has lasted long enough; while disabled, frames change nothing.
 */
#include "game/race/PlayerController.h"

#include "engine/core/Time.h"
#include "game/data/Config.h"

namespace Zel {

void PlayerController::SetDisabled(bool disabled) {
  disabled_ = disabled;
  if (disabled && state != State::Up && !onStateChanged.Empty()) {
    state = State::Up;
    CurrentState = State::Up;
    onStateChanged.Invoke(State::Up);
  }
}

void PlayerController::OnFrame() {
  if (disabled_) return;
  BaseUpdate();
  if (state == State::Hold) {
    holdTimer += Engine::Time::DeltaTime();
    // Below the limit CurrentState keeps its previous value: with a limit of 0.2, a hold of 0.15 s
    // changes nothing and 0.25 s gives Hold.
    if (holdTimer > Config::Gameplay().character.movement.touchHoldDuration)
      CurrentState = State::Hold;
  } else {
    holdTimer = 0;
    CurrentState = state;
  }
}

}  // namespace Zel
