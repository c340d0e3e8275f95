/*
 * Launches a runner that enters the trigger. OnStart finds the particle effect, OnTriggerEnter
 * filters out colliders that belong to no runner, and Push plays the feedback, then rewrites the
 * body's velocity.
 */
#include "game/race/pieces/Booster.h"

#include "engine/physics/Rigidbody.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/race/RunnerContact.h"
#include "game/race/pieces/PieceFeedback.h"

namespace Zel {

void Booster::OnStart() {
  particle = GetComponentInChildren<Engine::ParticleSystem>();
}

void Booster::OnTriggerEnter(Engine::Collider* other) {
  Player* runner = RunnerOf(other);
  if (!runner) return;
  Push(runner, other->AttachedRigidbody());
}

void Booster::Push(Player* runner, Engine::Rigidbody* body) {
  if (particle) particle->Play(true);
  PieceFeedback::ForPlayer(runner, Factory::Sounds().booster,
                           Config::StaticData().vibration.booster);
  // The effect and feedback have already played by now, so a runner without a body still gets
  // them.
  if (!body) return;
  const ForceVelocity& push = Config::Gameplay().booster;
  body->AddForce(push.force, Engine::ForceMode::Force);
  const Engine::Transform& t = GetTransform();
  const glm::vec3 right = t.Right(), up = t.Up(), forward = t.Forward();
  glm::vec3 v = body->Velocity();
  v += right * push.addVelocity.x * effectFactor.x;
  // The tuning's z goes up and its y forward: addVelocity (0, 5, 2) with effectFactor (1, 1, 2)
  // adds 5 forward and 4 up.
  v += up * push.addVelocity.z * effectFactor.z;
  v += forward * push.addVelocity.y * effectFactor.y;
  // Any setTo other than all -1 replaces the whole velocity in the booster's own axes; a
  // component left at -1 then really means -1.
  if (push.setTo != glm::vec3(-1, -1, -1))
    v = right * push.setTo.x + forward * push.setTo.y + up * push.setTo.z;
  body->SetVelocity(v);
}

}  // namespace Zel
