#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace Zel {

class Player;

// Throws every runner that enters its trigger along its own axes, tuned by Gameplay.booster.
// Unlike the other pushes a booster reads addVelocity and setTo as (right, forward, up).
class Booster : public Engine::Component {
 public:
  glm::vec3 effectFactor{1, 1, 1};
  ZEL_FIELDS(Engine::Component, effectFactor)

  // The first particle effect among its children, found before the first frame.
  Engine::Ref<Engine::ParticleSystem> particle;

  void OnStart() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  // The push itself, for a runner's body.
  void Push(Player* runner, Engine::Rigidbody* body);
};

}  // namespace Zel
