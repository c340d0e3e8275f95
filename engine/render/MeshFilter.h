#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"

namespace Engine {

// Which mesh an object shows. In prefabs and scenes the mesh is either an asset path
// ("meshPath": "Meshes/Rock") or a built-in shape ("primitive": "Box", "Sphere", "Capsule",
// "Cylinder", "Plane", "Wedge", "QuarterPipe", "HalfPipe") whose size comes from
// "primitiveSize" (x, y, z as the shape reads them; zero keeps the shape's default).
class MeshFilter : public Component {
 public:
  std::string meshPath;
  std::string primitive;
  glm::vec3 primitiveSize{0};
  ZEL_FIELDS(Component, meshPath, primitive, primitiveSize)

  // Shared mesh: changes to it show on every filter that holds it.
  const std::shared_ptr<Mesh>& SharedMesh();
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  // A built-in shape by name; none for an unknown name.
  static std::shared_ptr<Mesh> MakePrimitive(const std::string& name, const glm::vec3& size);

 private:
  std::shared_ptr<Mesh> mesh_;
  bool resolved_ = false;
};

}  // namespace Engine
