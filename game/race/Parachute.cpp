/*
 * Opens and closes the parachute and, while it is open, pushes the parent's body each physics
 * step. Opening starts a countdown in idleTime; when it runs out, OnPhysicsStep switches to the
 * idle animation and the looping sound.
 */
#include "game/race/Parachute.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"

namespace Zel {

void Parachute::ChangeState(StateMode newState, bool alsoVisual) {
  // Asking for the current state again does nothing, so the opening sound and countdown do not
  // restart.
  if (newState == state) return;
  state = newState;
  if (audioSource && alsoVisual) audioSource->Stop();
  if (newState == StateMode::Close) {
    if (alsoVisual) {
      if (simpleAnimation) simpleAnimation->Play(2);
      if (audioSource) audioSource->PlayOneShot(Factory::Sounds().parachuteClose);
    }
    if (particle) particle->Stop(true);
  } else if (newState == StateMode::Open) {
    if (simpleAnimation) simpleAnimation->Play(1);
    if (particle) particle->Play(true);
    if (audioSource) audioSource->PlayOneShot(Factory::Sounds().parachuteOpen);
    idleTime = openingAnimationDuration;
  }
  if (newState == StateMode::Open || newState == StateMode::Close) idling = false;
}

void Parachute::OnStart() {
  rigid = GetComponentInParent<Engine::Rigidbody>();
  ChangeState(StateMode::Close, false);
}

void Parachute::OnPhysicsStep() {
  if (state != StateMode::Open) return;
  idleTime -= Engine::Time::FixedDeltaTime();
  if (rigid) {
    glm::vec3 force = Config::Gameplay().character.parachute.force;
    // The vertical part works as drag: with force.y at 3, falling at 10 gives 30 upward, and the
    // push fades as the fall slows. The x and z parts do not depend on speed.
    rigid->AddForce({force.x, -force.y * rigid->Velocity().y, force.z}, Engine::ForceMode::Force);
  }
  if (visual)
    visual->GetTransform().SetLocalEulerAngles(
        {-std::min(rotationMax, Velocity.z * rotationFactor), 0, 0});
  // The idling flag lets this run once per opening; without it the loop would restart every step.
  if (!idling && idleTime <= 0) {
    if (simpleAnimation) simpleAnimation->Play(0);
    idling = true;
    if (audioSource) {
      audioSource->SetClip(Factory::Sounds().parachuteIdle);
      audioSource->SetLoop(true);
      audioSource->Play();
    }
  }
}

}  // namespace Zel
