#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace Engine {

// An axis-aligned box.
struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  glm::vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(const glm::vec3& p) const {
    return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
  }
};

// Triangle mesh data on the CPU, shared by the renderer (which uploads it) and physics (triangle
// mesh colliders). Attributes are per vertex; normals, uvs and colours are either empty or as
// long as positions. Triangles are index triples; for a triangle (a, b, c) the front side is the
// one cross(b - a, c - a) points to.
//
// Mesh asset files (loaded by the asset store by path without extension):
//   NAME.mesh.json  {"positions": [[x,y,z], ...], "normals": [...], "uvs": [[u,v], ...],
//                    "colours": [[r,g,b,a], ...], "indices": [0, 1, 2, ...]}
//                   positions and indices are required; missing normals are computed.
//   NAME.obj        Wavefront text: v, vt, vn and f lines (polygons are fanned into triangles,
//                   negative indices count from the end); other lines are ignored.
class Mesh {
 public:
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colours;
  std::vector<uint32_t> indices;
  Bounds bounds;
  // A lighter version of the same shape, drawn instead where the mesh covers only a few pixels
  // (none: always this one).
  std::shared_ptr<Mesh> coarse;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }

  void RecalculateBounds();
  // Smooth normals: area-weighted average of the faces around each vertex.
  void RecalculateNormals();
  // Fills every vertex colour (creates the colour stream when empty).
  void SetColour(const glm::vec4& colour);
  // Appends another mesh, moved by offset (its indices shifted past ours).
  void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1));
  // Checks sizes and index range; returns an empty string when sound.
  std::string Validate() const;

  // Bumped by MarkChanged(): the renderer re-uploads a mesh whose version moved.
  uint64_t Version() const { return version_; }
  void MarkChanged() { ++version_; }

  // Parsing of mesh asset files; none and an error message on bad data.
  static std::shared_ptr<Mesh> FromJson(const nlohmann::json& j, std::string& error);
  static std::shared_ptr<Mesh> FromObj(std::string_view text, std::string& error);
  nlohmann::json ToJson() const;

 private:
  uint64_t version_ = 0;
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// Procedural shapes, centred on the origin unless stated otherwise. Flat faces get their own
// vertices (hard edges); curved surfaces share theirs (smooth shading). UVs run 0..1 per face or
// around/along curved surfaces. All shapes are returned with bounds computed.
class MeshFactory {
 public:
  static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // height is the whole length including both caps (at least 2 * radius) along axis.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                       Axis axis = Axis::Y, int segments = 24, int rings = 8);
  // Closed cylinder along axis.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                        Axis axis = Axis::Y, int segments = 24);
  // A flat rectangle in the xz plane facing +y, cut into divisionsX by divisionsZ quads.
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int divisionsX = 1,
                                     int divisionsZ = 1);
  // A solid ramp: size.x wide, size.y high, size.z long; the slope rises toward +z, from the
  // bottom at z = -size.z/2 to the top at z = +size.z/2; bounds centred on the origin.
  static std::shared_ptr<Mesh> Wedge(const glm::vec3& size = glm::vec3(1));
  // A concave quarter circle surface, width along x (centred): it starts flat on the floor at
  // (y = 0, z = 0) and curves up to vertical at (y = radius, z = radius). Faces the inside.
  static std::shared_ptr<Mesh> QuarterPipe(float radius = 2.0f, float width = 4.0f,
                                           int segments = 12);
  // A concave half-cylinder surface lying along z (length centred): lowest line at y = 0 and
  // x = 0, rims at x = +-radius, y = radius. Faces the inside.
  static std::shared_ptr<Mesh> HalfPipe(float radius = 2.0f, float length = 10.0f,
                                        int segments = 16);
};

}  // namespace Engine
