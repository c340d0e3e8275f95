#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

// Directional lights shine along their object's forward axis; ambient lights add their colour
// everywhere. The renderer uses the first four directional lights.
class Light : public Component {
 public:
  enum class Type { Directional = 0, Ambient = 1 };
  Type type = Type::Directional;
  glm::vec4 color{1, 0.96f, 0.9f, 1};
  float intensity = 1.0f;
  ZEL_FIELDS(Component, type, color, intensity)

  static const std::vector<Light*>& All();
  // Sum of the ambient lights (a dim grey when there are none).
  static glm::vec3 AmbientColor();

  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
