/*
 * Runs a one-time action when a runner touches the piece, whether by trigger or by collision. Both
 * contact callbacks lead to Perform, which checks the runner, marks the effector as used and then
 * plays, broadcasts, destroys and activates in that order.
 */
#include "game/race/pieces/Effector.h"

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "frame/AudioManager.h"
#include "frame/Messages.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/Playground.h"
#include "game/race/Road.h"
#include "game/race/RunnerContact.h"

namespace Zel {

void Effector::OnTriggerEnter(Engine::Collider* other) {
  if (Player* runner = RunnerOf(other)) Perform(runner);
}

void Effector::OnCollisionEnter(const Engine::Collision& collision) {
  if (Player* runner = RunnerOf(collision.collider)) Perform(runner);
}

bool Effector::Perform(Player* runner) {
  // Several colliders may touch in one step; the component only goes at the end of the frame.
  if (performed_ || !runner) return false;
  // A refused runner returns before performed_ is set, so the effector stays armed for the next
  // one.
  if (trigType == TrigType::Player && runner->IsBot()) return false;
  if (trigType == TrigType::Bot && !runner->IsBot()) return false;
  performed_ = true;

  if (Engine::ParticleSystem* effect = particle.Get()) {
    // The effect outlives whatever this effector removes: it moves to the playground.
    Engine::SceneObject* holder =
        Playground::instance ? Playground::instance->GetSceneObject() : nullptr;
    effect->GetTransform().SetParent(holder ? &holder->GetTransform() : nullptr, true);
    // A one-shot effect is destroyed with its object after its duration; a looping one stays under
    // the holder.
    if (!effect->looping) Engine::World::Get().Destroy(effect->GetSceneObject(), effect->duration);
    effect->Play(true);
  }
  if (sound) Lumora::AudioManager::PlaySound(sound);
  if (grenade) {
    Engine::SceneObject* from = nullptr;
    if (Road* road = GetComponentInParent<Road>(true)) from = road->GetSceneObject();
    // Without a Road above, the broadcast starts at the direct parent; a root object has none, so
    // nothing is sent.
    if (!from) from = GetSceneObject()->Parent();
    if (from) Lumora::Messages::Broadcast(from, GameMessage::OnGrenade, &GetTransform());
  }
  if (myAnimation) myAnimation->Play(0);
  for (auto& o : destoryThese)
    if (o) Engine::World::Get().Destroy(o.Get());
  for (auto& o : activateThese)
    if (o) o->SetActive(true);
  Engine::World::Get().Destroy(this);
  return true;
}

}  // namespace Zel
