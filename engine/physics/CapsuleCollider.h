#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A capsule around the centre along one of the object's axes (direction: 0 x, 1 y, 2 z).
// height is the whole length including both caps; below 2 * radius it is a sphere.
//
// Changing the height or radius at run time takes effect at the next step and keeps the body's
// velocity; a body that grows into the ground under it is lifted just enough not to be thrown
// out of it.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float r);
  float Height() const { return height; }
  void SetHeight(float h);
  int Direction() const { return direction; }
  void SetDirection(int axis);

  ZEL_FIELDS(Collider, radius, height, direction)
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                               std::string& error) const override;
  // Half the whole length along the axis and the radius, at a world scale.
  void ScaledExtents(const glm::vec3& scale, float& halfLength, float& scaledRadius) const;

 private:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

}  // namespace Engine
