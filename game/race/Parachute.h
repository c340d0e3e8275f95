#pragma once
#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"

namespace Zel {

// The runner's parachute: opens with a clip and a sound, lifts the faster the body falls, and
// tilts its canopy with forward speed. Clips by id: 0 idle, 1 opening, 2 closing.
class Parachute : public Engine::Component {
 public:
  enum class StateMode { Null = 0, Open = 1, Close = 2 };

  Engine::Ref<Engine::SceneObject> visual;
  Engine::Ref<Engine::Animation> simpleAnimation;
  float rotationMax = 32;
  float rotationFactor = 2;
  float openingAnimationDuration = 0.25f;
  Engine::Ref<Engine::AudioSource> audioSource;
  Engine::Ref<Engine::ParticleSystem> particle;
  ZEL_FIELDS(Engine::Component, visual, simpleAnimation, rotationMax, rotationFactor,
             openingAnimationDuration, audioSource, particle)

  StateMode state = StateMode::Null;
  Engine::Ref<Engine::Rigidbody> rigid;
  float idleTime = 0;
  bool idling = false;
  glm::vec3 Velocity{0};

  void ChangeState(StateMode newState, bool alsoVisual);

  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace Zel
