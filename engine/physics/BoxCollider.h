#pragma once
#include "engine/physics/Collider.h"

namespace Engine {

// A box of size (full edge lengths) around the centre, in the object's axes and scale.
class BoxCollider : public Collider {
 public:
  const glm::vec3& Size() const { return size; }
  void SetSize(const glm::vec3& s);

  ZEL_FIELDS(Collider, size)
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                               std::string& error) const override;

 private:
  glm::vec3 size{1};
};

}  // namespace Engine
