#include "game/race/Hero.h"

#include "engine/core/Time.h"

namespace Zel {

void Hero::ChangeState(StateMode newState) {
  state = newState;
  if (newState == StateMode::NotRotating && rotatableVisual)
    rotatableVisual->GetTransform().SetLocalEulerAngles({0, 0, 0});
}

void Hero::OnStart() {
  ChangeState(StateMode::NotRotating);
}

void Hero::OnFrame() {
  if (!rotatableVisual || state == StateMode::NotRotating) return;
  float rate = state == StateMode::Rotating ? Velocity.z : FakeVelocity;
  rotatableVisual->GetTransform().Rotate(
      {rate * Engine::Time::DeltaTime() * visualRotationFactor, 0, 0}, false);
}

}  // namespace Zel
