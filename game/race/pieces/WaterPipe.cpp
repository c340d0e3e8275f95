#include "game/race/pieces/WaterPipe.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/race/RunnerContact.h"
#include "game/race/pieces/PieceFeedback.h"

namespace Zel {

void WaterPipe::OnTriggerEnter(Engine::Collider* other) {
  Player* runner = RunnerOf(other);
  if (!runner) return;
  Catch(runner, other->AttachedRigidbody());
}

void WaterPipe::Catch(Player* runner, Engine::Rigidbody* body) {
  if (inAction || !runner) return;
  inAction = true;
  passedTime = 0;
  enteredRigid = body;
  enteredPlayer = runner;
  runner->WaterPipeEntered(Config::Gameplay().waterPipe.rotationVelocity);
  // The clip first: it puts the holder back at the pipe's mouth, so the runner does not jump
  // with a holder still parked at the end of the previous ride.
  rideStarted_ = animation && animation->Play(0);
  Engine::Transform& t = runner->GetTransform();
  Engine::Transform* former = t.Parent();
  parent = former ? former->GetSceneObject() : nullptr;
  if (dummyParent) t.SetParent(&dummyParent->GetTransform(), true);
  // The holder carries the body: a kinematic body follows its transform and its parents.
  if (body) body->SetKinematic(true);
  magnetCharacter = true;
  PieceFeedback::ForPlayer(runner, Factory::Sounds().waterPipeEnter);
}

void WaterPipe::OnFrame() {
  if (!inAction) return;
  if (magnetCharacter && enteredPlayer) {
    Engine::Transform& t = enteredPlayer->GetTransform();
    if (passedTime < 1.0f) {
      float duration = Config::Gameplay().waterPipe.magnetDuration;
      float f = duration > 0 ? std::clamp(passedTime / duration, 0.0f, 1.0f) : 1.0f;
      t.SetLocalPosition(glm::mix(t.LocalPosition(), glm::vec3(0), f));
      passedTime += Engine::Time::DeltaTime();
    } else {
      t.SetLocalPosition(glm::vec3(0));
    }
  }
  // The ride ends with the pipe's animation (the engine's clips carry no events); a pipe without
  // one, or whose runner went away, lets go at once rather than hold a runner for ever.
  if (!enteredPlayer || !rideStarted_ || !animation || !animation->IsPlaying()) Release();
}

void WaterPipe::Release() {
  if (!inAction) return;
  magnetCharacter = false;
  if (Player* runner = enteredPlayer.Get()) {
    Engine::Transform* former = parent ? &parent->GetTransform() : nullptr;
    runner->GetTransform().SetParent(former, true);
  }
  if (Engine::Rigidbody* body = enteredRigid.Get()) body->SetKinematic(false);
  if (Player* runner = enteredPlayer.Get()) runner->WaterPipeExit();
  if (Engine::Rigidbody* body = enteredRigid.Get())
    body->SetVelocity(Config::Gameplay().waterPipe.releaseSpeed);
  inAction = false;
  enteredPlayer = nullptr;
  enteredRigid = nullptr;
  parent = nullptr;
  rideStarted_ = false;
}

}  // namespace Zel
