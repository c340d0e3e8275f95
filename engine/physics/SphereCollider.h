#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A sphere around the centre; a non-uniform scale uses its largest component.
class SphereCollider : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float r);

  ZEL_FIELDS(Collider, radius)
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                               std::string& error) const override;

 private:
  float radius = 0.5f;
};

}  // namespace Engine
