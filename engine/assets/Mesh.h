#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

// The procedural shapes come with the mesh: most code that makes meshes makes them.
#include "engine/assets/MeshFactory.h"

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
//   NAME.obj        Wavefront text (MeshObj.cpp): v, vt, vn and f lines (polygons are fanned into
//   triangles,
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
  // The same from the file's text; the usual layout is read without building a document.
  static std::shared_ptr<Mesh> FromJsonText(std::string_view text, std::string& error);
  static std::shared_ptr<Mesh> FromObj(std::string_view text, std::string& error);
  nlohmann::json ToJson() const;

 private:
  uint64_t version_ = 0;
};

}  // namespace Engine
