/*
 * Throws a runner that enters the trigger. OnStart resolves the animation and particles,
 * OnTriggerEnter filters for runners, and Push plays the feedback before it changes the body's
 * velocity through ApplyVelocity.
 */
#include "game/race/pieces/Spring.h"

#include "engine/physics/Rigidbody.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/race/RunnerContact.h"
#include "game/race/pieces/PieceFeedback.h"

namespace Zel {

void Spring::OnStart() {
  // An animator set beforehand is kept, while particle is always looked up afresh.
  if (!animator) animator = GetComponentInParent<Engine::Animation>();
  particle = GetComponentInChildren<Engine::ParticleSystem>();
}

void Spring::OnTriggerEnter(Engine::Collider* other) {
  Player* runner = RunnerOf(other);
  if (!runner) return;
  Push(runner, other->AttachedRigidbody());
}

void Spring::Push(Player* runner, Engine::Rigidbody* body) {
  if (animator) animator->Play(0);
  if (particle) particle->Play(true);
  PieceFeedback::ForPlayer(runner, Factory::Sounds().spring, Config::StaticData().vibration.spring);
  // Without a body the spring still bounces, but throws nothing.
  if (!body) return;
  const ForceVelocity& push = Config::Gameplay().spring;
  body->AddForce(push.force, Engine::ForceMode::Force);
  const Engine::Transform& t = GetTransform();
  body->SetVelocity(
      push.ApplyVelocity(body->Velocity(), t.Right(), t.Up(), t.Forward(), effectFactor));
}

}  // namespace Zel
