#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/race/Player.h"

namespace Zel {

// The runner behind a collider that entered a track trigger: only colliders on the "Player"
// layer count.
inline Player* RunnerOf(Engine::Collider* other) {
  if (!other) return nullptr;
  Engine::SceneObject* o = other->GetSceneObject();
  if (!o || o->Layer() != Engine::PhysicsLayers::NameToLayer("Player")) return nullptr;
  return o->GetComponentInParent<Player>();
}

}  // namespace Zel
