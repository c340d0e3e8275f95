#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"

namespace Zel {

class Player;

// Throws every runner that enters its trigger with Gameplay.spring, along its own axes, and
// bounces its animation.
class Spring : public Engine::Component {
 public:
  glm::vec3 effectFactor{1, 1, 1};
  // When not set, the first animation player among its parents.
  Engine::Ref<Engine::Animation> animator;
  ZEL_FIELDS(Engine::Component, effectFactor, animator)

  // The first particle effect among its children, found before the first frame.
  Engine::Ref<Engine::ParticleSystem> particle;

  void OnStart() override;
  void OnTriggerEnter(Engine::Collider* other) override;

  void Push(Player* runner, Engine::Rigidbody* body);
};

}  // namespace Zel
