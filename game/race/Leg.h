#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsLayers.h"

namespace Zel {

// One leg: its foot target steps between a rear and a front limit as the body moves, and is
// planted on the ground under it.
class Leg : public Engine::Component {
 public:
  enum class StateMode { Targeting = 0, TPos = 1 };

  float resetTargetSpeed = 10;
  float initialOffset = 1;
  float rayLength = 1;
  float offsetY = 0.1f;
  Engine::LayerMask layerMask = Engine::LayerMask::None();
  Engine::Ref<Engine::SceneObject> frontTarget;
  Engine::Ref<Engine::SceneObject> rearTarget;
  Engine::Ref<Engine::SceneObject> defaultTarget;
  Engine::Ref<Engine::SceneObject> lookAtTarget;
  Engine::Ref<Engine::SceneObject> visualEnd;
  ZEL_FIELDS(Engine::Component, resetTargetSpeed, initialOffset, rayLength, offsetY, layerMask,
             frontTarget, rearTarget, defaultTarget, lookAtTarget, visualEnd)

  StateMode state = StateMode::TPos;
  glm::vec3 target{0};
  float lastPosZ = 0;
  bool lerpingTarget = false;
  float ResetTargetSpeed = 10;

  void ChangeState(StateMode newState);
  // The front limit while moving forward or standing, else the rear one.
  glm::vec3 FinalTargetPos() const;

  void OnStart() override;
  void OnFrame() override;

  // False in runs that draw nothing (headless): pose work that only feeds pictures is skipped.
  static bool DrawsPictures();
};

}  // namespace Zel
