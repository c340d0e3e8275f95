/*
 * Computes a triangle mesh's normals and bounds, merges and checks meshes, and converts them to
 * and from JSON. FromJsonText tries MeshJsonReader first and falls back on a parsed document and
 * FromJson; both routes validate before they fill in missing normals and compute bounds. Of the
 * methods here only Append raises the version, so code that changes a mesh by other methods or
 * through its public vectors must call MarkChanged for the change to be noticed.
 */
#include "engine/assets/Mesh.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/assets/MeshJsonReader.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonGlm.h"

namespace Engine {

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex keeps the box tight; starting from zero would always pull the
  // origin into it.
  bounds.min = bounds.max = positions[0];
  for (const glm::vec3& p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0));
  // The test on i + 2 leaves out an incomplete last triple: with 7 indices, i takes the values 0
  // and 3 only.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Triangles with an index out of range are skipped, so this can run on a mesh that has not
    // been through Validate.
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the area, which gives the weighting for free.
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (glm::vec3& n : normals) {
    float len = glm::length(n);
    // A vertex that no face uses, or whose faces cancel out, has a sum near zero. Dividing by that
    // length would give unusable values, so it gets an upward normal.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
}

void Mesh::SetColour(const glm::vec4& colour) {
  colours.assign(positions.size(), colour);
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
  const auto base = static_cast<uint32_t>(positions.size());
  const size_t oldCount = positions.size();
  // The inverse transpose keeps normals perpendicular under uneven scale. With x doubled, the
  // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the surface direction (1, -1,
  // 0), which is now (2, -1, 0).
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
  // Streams present on either side survive; the side that lacks one gets defaults.
  const bool wantNormals = !normals.empty() || !other.normals.empty();
  const bool wantUvs = !uvs.empty() || !other.uvs.empty();
  const bool wantColours = !colours.empty() || !other.colours.empty();
  // Our existing vertices are padded before anything is pushed, so each stream stays aligned with
  // positions. If 4 vertices without colours receive 3 with colours, the stream holds 4 whites and
  // then the 3 new ones.
  if (wantNormals) normals.resize(oldCount, glm::vec3(0, 1, 0));
  if (wantUvs) uvs.resize(oldCount, glm::vec2(0));
  if (wantColours) colours.resize(oldCount, glm::vec4(1));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1)));
    if (wantNormals) {
      normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i])
                                                 : glm::vec3(0, 1, 0));
    }
    if (wantUvs) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0));
    if (wantColours) colours.push_back(i < other.colours.size() ? other.colours[i] : glm::vec4(1));
  }
  // base is the vertex count from before the loop: with 4 vertices already here, the other mesh's
  // index 2 becomes 6.
  for (uint32_t idx : other.indices) indices.push_back(idx + base);
  RecalculateBounds();
  MarkChanged();
}

std::string Mesh::Validate() const {
  const size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) return "normals and positions differ in count";
  if (!uvs.empty() && uvs.size() != n) return "uvs and positions differ in count";
  if (!colours.empty() && colours.size() != n) return "colours and positions differ in count";
  if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (uint32_t i : indices)
    if (i >= n) return "index " + std::to_string(i) + " is past the last vertex";
  return {};
}

namespace {

// Reads one vertex stream, taking the number of components from V. A missing or null member gives
// an empty vector, which the mesh treats as an absent stream; other faults throw and are caught in
// FromJson.
template <class V>
std::vector<V> ReadVectors(const nlohmann::json& j, const char* name) {
  std::vector<V> out;
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return out;
  if (!it->is_array()) throw std::runtime_error(std::string(name) + " must be an array");
  constexpr int kLen = V::length();
  // Either [[x,y,z], ...] or a flat [x,y,z, x,y,z, ...].
  if (!it->empty() && it->front().is_number()) {
    // The first element alone decides that the array is flat. For a vec3 stream, 9 numbers give
    // three vectors, while 10 are refused.
    if (it->size() % kLen != 0)
      throw std::runtime_error(std::string(name) + " has a partial vector");
    for (size_t i = 0; i < it->size(); i += kLen) {
      V v(0);
      for (int k = 0; k < kLen; ++k) v[k] = (*it)[i + k].template get<float>();
      out.push_back(v);
    }
  } else {
    for (const auto& e : *it) out.push_back(e.template get<V>());
  }
  return out;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& j, std::string& error) {
  try {
    if (!j.is_object()) throw std::runtime_error("a mesh must be a JSON object");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = j.value("name", std::string());
    mesh->positions = ReadVectors<glm::vec3>(j, "positions");
    mesh->normals = ReadVectors<glm::vec3>(j, "normals");
    mesh->uvs = ReadVectors<glm::vec2>(j, "uvs");
    mesh->colours = ReadVectors<glm::vec4>(j, "colours");
    if (!j.contains("indices")) throw std::runtime_error("a mesh needs indices");
    mesh->indices = j.at("indices").get<std::vector<uint32_t>>();
    // Validate accepts a mesh with neither vertices nor indices, so this case needs its own test.
    if (mesh->positions.empty()) throw std::runtime_error("a mesh needs positions");
    if (std::string e = mesh->Validate(); !e.empty()) throw std::runtime_error(e);
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

std::shared_ptr<Mesh> Mesh::FromJsonText(std::string_view text, std::string& error) {
  auto mesh = std::make_shared<Mesh>();
  // A failure here sets no error. The partly filled mesh is dropped and FromJson starts again with
  // a new one, so the message comes from the slower route.
  if (MeshJsonReader::Read(text, *mesh) && mesh->Validate().empty()) {
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
  }
  // Anything unusual, and every fault, through the document: the same mesh or the same error.
  JsonResult r = Json::Parse(text);
  if (!r.Ok()) {
    error = r.error;
    return nullptr;
  }
  return FromJson(r.value, error);
}

// Empty streams are left out because ReadVectors turns a missing member back into an empty stream.
// Bounds are not written either, as loading computes them again.
nlohmann::json Mesh::ToJson() const {
  nlohmann::json j;
  if (!name.empty()) j["name"] = name;
  j["positions"] = positions;
  if (!normals.empty()) j["normals"] = normals;
  if (!uvs.empty()) j["uvs"] = uvs;
  if (!colours.empty()) j["colours"] = colours;
  j["indices"] = indices;
  return j;
}

}  // namespace Engine
