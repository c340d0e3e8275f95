#pragma once
#include <memory>

#include "engine/assets/AssetField.h"
#include "engine/assets/Mesh.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A triangle mesh, for static ground and walls (also on kinematic bodies; a dynamic body leaves
// it out with an error). In prefabs sharedMesh is the mesh asset's path. Degenerate triangles
// are dropped; a mesh with no usable triangle, a NaN vertex or an index out of range gives no
// collision and a logged error. The triangles are copied when the collider is built: after
// editing the mesh, call SetMesh again.
class MeshCollider : public Collider {
 public:
  void SetMesh(std::shared_ptr<Mesh> mesh);
  const std::shared_ptr<Mesh>& GetMesh() const { return sharedMesh; }

  ZEL_FIELDS(Collider, sharedMesh)
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                               std::string& error) const override;
  bool StaticOnly() const override { return true; }

 private:
  std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace Engine
