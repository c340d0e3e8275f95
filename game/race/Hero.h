#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/assets/Material.h"

#include "engine/core/Component.h"

namespace Zel {

// The hero model: its visual spins like a wheel while the runner rolls, and a soft shadow lies on
// the ground under it (in runs that draw), fainter the higher the runner is.
class Hero : public Engine::Component {
 public:
  enum class StateMode { NotRotating = 0, Rotating = 1, RotatingFake = 2 };

  Engine::Ref<Engine::SceneObject> rotatableVisual;
  float visualRotationFactor = 5;
  ZEL_FIELDS(Engine::Component, rotatableVisual, visualRotationFactor)

  StateMode state = StateMode::NotRotating;
  glm::vec3 Velocity{0};
  float FakeVelocity = 0;

  // NotRotating also turns the visual back to its rest orientation.
  void ChangeState(StateMode newState);

  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  void PlaceShadow();

  Engine::SceneObject* shadow_ = nullptr;
  std::shared_ptr<Engine::Material> shadowMaterial_;
};

}  // namespace Zel
