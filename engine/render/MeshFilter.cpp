/*
 * Turns a filter's saved fields into a mesh on first use. SharedMesh resolves once: a mesh already
 * held wins, then the shape named by primitive, then the asset at meshPath, and the result is kept
 * even when it is none. SetSharedMesh settles the matter too, so later edits to the fields change
 * nothing.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
float Or(float v, float fallback) {
  // Zero, negative and NaN all fail the test and take the fallback: Or(0, 0.5f) gives 0.5, Or(3,
  // 0.5f) gives 3.
  return v > 0 ? v : fallback;
}
}  // namespace

std::shared_ptr<Mesh> MeshFilter::MakePrimitive(const std::string& name, const glm::vec3& s) {
  if (name == "Box" || name == "Cube")
    return MeshFactory::Box({Or(s.x, 1), Or(s.y, 1), Or(s.z, 1)});
  if (name == "Sphere") {
    // Small spheres are everywhere (pickups, eyes) and most are far away: a tenth of the
    // triangles serves them there.
    auto mesh = MeshFactory::Sphere(Or(s.x, 0.5f));
    mesh->coarse = MeshFactory::Sphere(Or(s.x, 0.5f), 10, 6);
    return mesh;
  }
  if (name == "Capsule") return MeshFactory::Capsule(Or(s.x, 0.5f), Or(s.y, 2.0f));
  if (name == "Cylinder") return MeshFactory::Cylinder(Or(s.x, 0.5f), Or(s.y, 2.0f));
  if (name == "Plane") return MeshFactory::Plane(Or(s.x, 10), Or(s.z, 10));
  if (name == "Wedge" || name == "Ramp")
    return MeshFactory::Wedge({Or(s.x, 1), Or(s.y, 1), Or(s.z, 1)});
  if (name == "QuarterPipe") return MeshFactory::QuarterPipe(Or(s.x, 2), Or(s.y, 4));
  if (name == "HalfPipe") return MeshFactory::HalfPipe(Or(s.x, 2), Or(s.z, 10));
  return nullptr;
}

const std::shared_ptr<Mesh>& MeshFilter::SharedMesh() {
  if (!resolved_) {
    // Set before the lookup, so a bad name or path is logged once, not on every call.
    resolved_ = true;
    if (!mesh_ && !primitive.empty()) {
      mesh_ = MakePrimitive(primitive, primitiveSize);
      if (!mesh_) Log::Error("MeshFilter on " + Name() + ": unknown primitive " + primitive);
    }
    // Also reached after an unknown primitive, which makes meshPath the second choice.
    if (!mesh_ && !meshPath.empty()) {
      mesh_ = AssetStore::Load<Mesh>(meshPath);
      if (!mesh_) Log::Error("MeshFilter on " + Name() + ": no mesh " + meshPath);
    }
  }
  return mesh_;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  // Holds for a null mesh too: the filter then stays empty instead of going back to its fields.
  resolved_ = true;
}

}  // namespace Engine
