#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "engine/assets/Mesh.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

namespace {
// The triangle arrays that Bullet reads in place; they must live as long as the shape.
struct MeshData {
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

struct MeshDataHolder {
  std::unique_ptr<MeshData> data;
};

// The holder comes first so that the arrays exist before Bullet builds its tree over them.
// The edge map lets contacts slide over the seams between triangles instead of catching on
// them (a rolling runner would hop at every edge).
class BuiltMesh : private MeshDataHolder, public btBvhTriangleMeshShape {
 public:
  explicit BuiltMesh(std::unique_ptr<MeshData> d)
      : MeshDataHolder{std::move(d)}, btBvhTriangleMeshShape(&data->array, true) {
    btGenerateInternalEdgeInfo(this, &edges_);
    // Every shape over these arrays would otherwise measure all triangles again for its box.
    data->array.setPremadeAabb(getLocalAabbMin(), getLocalAabbMax());
  }
  btStridingMeshInterface* Triangles() { return &data->array; }
  btTriangleInfoMap* Edges() { return &edges_; }

 private:
  btTriangleInfoMap edges_;
};

// A collider's shape over a built mesh that several colliders may share: the tree and the edge
// map are read only once built, so sharing them changes no contact and no ray.
class MeshShape : public btBvhTriangleMeshShape {
 public:
  explicit MeshShape(std::shared_ptr<BuiltMesh> built)
      : btBvhTriangleMeshShape(built->Triangles(), true, false), built_(std::move(built)) {
    setOptimizedBvh(built_->getOptimizedBvh());
    setTriangleInfoMap(built_->Edges());
  }

 private:
  std::shared_ptr<BuiltMesh> built_;
};

// Track sections repeat the same few meshes, race after race: building a tree and an edge map
// is most of a level's load, so the last built meshes are kept, found by their exact triangles
// and scale (an edited mesh no longer matches and is built anew).
class BuiltMeshCache {
 public:
  std::shared_ptr<BuiltMesh> Find(const Mesh& mesh, const glm::vec3& scale) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->scale != scale || it->positions != mesh.positions || it->indices != mesh.indices)
        continue;
      if (it != entries_.begin()) std::rotate(entries_.begin(), it, it + 1);
      return entries_.front().built;
    }
    return nullptr;
  }
  void Add(const Mesh& mesh, const glm::vec3& scale, std::shared_ptr<BuiltMesh> built) {
    entries_.insert(entries_.begin(), Entry{scale, mesh.positions, mesh.indices, std::move(built)});
    if (entries_.size() > kCapacity) entries_.pop_back();
  }
  static BuiltMeshCache& Get() {
    static BuiltMeshCache cache;
    return cache;
  }

 private:
  static constexpr size_t kCapacity = 64;
  struct Entry {
    glm::vec3 scale;
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    std::shared_ptr<BuiltMesh> built;
  };
  std::vector<Entry> entries_;
};

std::unique_ptr<MeshData> Triangles(const Mesh& mesh, const glm::vec3& scale, std::string& error) {
  if (mesh.indices.size() % 3 != 0) {
    error = "index count is not a multiple of 3";
    return nullptr;
  }
  auto data = std::make_unique<MeshData>();
  data->vertices.reserve(mesh.positions.size());
  for (const glm::vec3& p : mesh.positions) {
    if (!detail::Finite(p)) {
      error = "a vertex position is not a number";
      return nullptr;
    }
    data->vertices.push_back(detail::ToBt(p * scale));
  }
  const size_t count = mesh.positions.size();
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a >= count || b >= count || c >= count) {
      error = "an index is out of range";
      return nullptr;
    }
    const btVector3& pa = data->vertices[a];
    btVector3 n = (data->vertices[b] - pa).cross(data->vertices[c] - pa);
    if (!(n.length2() > 1e-12f)) continue;  // degenerate: no area to touch
    data->indices.push_back(static_cast<int>(a));
    data->indices.push_back(static_cast<int>(b));
    data->indices.push_back(static_cast<int>(c));
  }
  if (data->indices.empty()) {
    error = "the mesh has no triangle with an area";
    return nullptr;
  }
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(data->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
  part.m_vertexStride = sizeof(btVector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  data->array.addIndexedMesh(part, PHY_INTEGER);
  return data;
}
}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<Mesh> mesh) {
  sharedMesh = std::move(mesh);
  MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale,
                                                           std::string& error) const {
  if (!sharedMesh) {
    error = "no mesh";
    return nullptr;
  }
  BuiltMeshCache& cache = BuiltMeshCache::Get();
  std::shared_ptr<BuiltMesh> built = cache.Find(*sharedMesh, scale);
  if (!built) {
    auto data = Triangles(*sharedMesh, scale, error);
    if (!data) return nullptr;
    built = std::make_shared<BuiltMesh>(std::move(data));
    cache.Add(*sharedMesh, scale, built);
  }
  return std::make_unique<MeshShape>(std::move(built));
}

}  // namespace Engine
