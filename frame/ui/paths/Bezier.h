#pragma once
#include <glm/glm.hpp>

namespace Lumora {

// The cubic Bézier curve.
class Bezier {
 public:
  // (1 - t)^3 p0 + 3 (1 - t)^2 t p1 + 3 (1 - t) t^2 p2 + t^3 p3.
  static glm::vec3 GetPoint(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                            const glm::vec3& p3);
  // From end points and the handles leaving them: the end direction points back from the end,
  // so the controls are start + startDirection and end + endDirection.
  static glm::vec3 GetPoint(const glm::vec3& startPoint, const glm::vec3& startDirection,
                            const glm::vec3& endPoint, const glm::vec3& endDirection, float t);
};

}  // namespace Lumora
