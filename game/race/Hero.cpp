#include "game/race/Hero.h"

#include "engine/core/Time.h"
#include "game/race/Leg.h"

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
  // The spin is only seen: runs that draw nothing leave the visual at rest.
  if (!rotatableVisual || state == StateMode::NotRotating || !Leg::DrawsPictures()) return;
  float rate = state == StateMode::Rotating ? Velocity.z : FakeVelocity;
  rotatableVisual->GetTransform().Rotate(
      {rate * Engine::Time::DeltaTime() * visualRotationFactor, 0, 0}, false);
}

}  // namespace Zel
