/*
 * Checks a sphere's radius and builds its Bullet shape at the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void SphereCollider::SetRadius(float r) {
  if (!(r >= 0) || !std::isfinite(r)) {
    Log::Error("[Physics] Sphere radius must be zero or more; kept");
    return;
  }
  if (r == radius) return;
  radius = r;
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale,
                                                             std::string& error) const {
  glm::vec3 s = glm::abs(scale);
  // A sphere cannot be stretched, so the largest scale axis counts: radius 0.5 with scale (1, -3,
  // 2) gives 1.5.
  float r = radius * std::max({s.x, s.y, s.z});
  // SetRadius accepts 0, but no shape comes of it.
  if (!(r > 0) || !std::isfinite(r)) {
    error = "sphere radius must be above zero";
    return nullptr;
  }
  return std::make_unique<btSphereShape>(r);
}

}  // namespace Engine
