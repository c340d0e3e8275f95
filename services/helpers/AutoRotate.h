#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Infrastructure {

// Keeps its object turning: rotation degrees per second about x, y and z, on game time.
class AutoRotate : public Engine::Component {
 public:
  enum class Space { Self = 0, World = 1 };
  glm::vec3 rotation{0, 0, 0};
  Space space = Space::Self;
  ZEL_FIELDS(Engine::Component, rotation, space)

  void OnFrame() override;
};

}  // namespace Infrastructure
