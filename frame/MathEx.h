#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Lumora {

// Random placement helpers on the engine's shared random source.
class MathEx {
 public:
  // Each component c becomes a random value in [-c, c].
  static glm::vec2 Randomize(glm::vec2 v);
  static glm::vec3 Randomize(glm::vec3 v);
  // A point on the border of a width x height rectangle centred at the origin.
  static glm::vec2 RandomOnRectEdge(float width, float height);
};

}  // namespace Lumora
