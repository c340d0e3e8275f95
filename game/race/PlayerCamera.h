#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/data/model/StaticModel.h"

namespace Zel {

// Moves the main camera during a race: fixed to the player's runner while racing, pulled back,
// turned and widened with speed; gliding to other set-ups after the finish line and once
// finished.
class PlayerCamera : public Engine::Component {
 public:
  float fov = 60;
  glm::vec3 position{0};
  glm::vec3 rotation{0};
  Model::CameraStates::CameraProperties currentProperties;
  glm::vec3 velocity{0};

  // Angle interpolation the shorter way round, in degrees.
  static float LerpAngle(float from, float to, float t);

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  void PlaceByVelocity(const glm::vec3& runnerPosition, const glm::vec3& runnerVelocity);
  void PlaceByBlending(const glm::vec3& runnerPosition);
  // Gives the main camera its view; shake and holds change what is shown, not the state.
  void Apply(float shownFov, const glm::vec3& shownPosition);
};

// Points on a sphere from a radius and two angles (radians).
struct SphericalCamera {
  static glm::vec3 ComputePosition(float radius, float theta, float phi) {
    return {radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
            radius * std::sin(theta) * std::sin(phi)};
  }
};

}  // namespace Zel
