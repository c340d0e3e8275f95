/*
 * Evaluates a cubic curve by four weights that add up to 1, such as 1/8, 3/8, 3/8 and 1/8 at t
 * 0.5. The handle form only builds the inner control points.
 */
#include "frame/ui/paths/Bezier.h"

namespace Lumora {

glm::vec3 Bezier::GetPoint(float t, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                           const glm::vec3& p3) {
  const float u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 Bezier::GetPoint(const glm::vec3& startPoint, const glm::vec3& startDirection,
                           const glm::vec3& endPoint, const glm::vec3& endDirection, float t) {
  return GetPoint(t, startPoint, startPoint + startDirection, endPoint + endDirection, endPoint);
}

}  // namespace Lumora
