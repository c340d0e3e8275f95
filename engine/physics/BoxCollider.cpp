/*
 * Keeps a box's edge lengths and turns them, at a given world scale, into a Bullet box. The setter
 * only stores and marks the change; the shape is made when BuildShape is called.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

void BoxCollider::SetSize(const glm::vec3& s) {
  // Zero passes here but is refused by BuildShape, which also sees the scale.
  if (!detail::Finite(s) || s.x < 0 || s.y < 0 || s.z < 0) {
    Log::Error("[Physics] Box size must be zero or more on every axis; kept");
    return;
  }
  if (s == size) return;
  size = s;
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale,
                                                          std::string& error) const {
  // Mirrored scales are negative, hence abs: size (2, 1, 1) at scale (-1, 3, 1) gives half extents
  // (1, 1.5, 0.5).
  glm::vec3 half = glm::abs(size * scale) * 0.5f;
  if (!detail::Finite(half) || half.x <= 0 || half.y <= 0 || half.z <= 0) {
    error = "box size must be above zero on every axis";
    return nullptr;
  }
  // Half extents from 0.16 up keep the 0.04 margin; a smallest one of 0.1 gets 0.025.
  auto shape = std::make_unique<btBoxShape>(detail::ToBt(half));
  // Bullet keeps its margin inside the box; thin boxes need a thinner one.
  shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.25f));
  return shape;
}

}  // namespace Engine
