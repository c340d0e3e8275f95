#include "engine/assets/Mesh.h"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/reflect/JsonGlm.h"

namespace Engine {

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  bounds.min = bounds.max = positions[0];
  for (const glm::vec3& p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the area, which gives the weighting for free.
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (glm::vec3& n : normals) {
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
}

void Mesh::SetColour(const glm::vec4& colour) {
  colours.assign(positions.size(), colour);
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
  const auto base = static_cast<uint32_t>(positions.size());
  const size_t oldCount = positions.size();
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
  // Streams present on either side survive; the side that lacks one gets defaults.
  const bool wantNormals = !normals.empty() || !other.normals.empty();
  const bool wantUvs = !uvs.empty() || !other.uvs.empty();
  const bool wantColours = !colours.empty() || !other.colours.empty();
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

template <class V>
std::vector<V> ReadVectors(const nlohmann::json& j, const char* name) {
  std::vector<V> out;
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return out;
  if (!it->is_array()) throw std::runtime_error(std::string(name) + " must be an array");
  constexpr int kLen = V::length();
  // Either [[x,y,z], ...] or a flat [x,y,z, x,y,z, ...].
  if (!it->empty() && it->front().is_number()) {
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

namespace {

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

float ParseFloat(std::string_view s) {
  // strtod needs a terminated string; words are short.
  std::string tmp(s);
  char* end = nullptr;
  float f = std::strtof(tmp.c_str(), &end);
  if (end == tmp.c_str()) throw std::runtime_error("bad number '" + tmp + "'");
  return f;
}

// An OBJ index: 1-based, or negative counting back from the end; 0 when absent.
long ParseIndex(std::string_view s, size_t count) {
  if (s.empty()) return -1;
  long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v == 0)
    throw std::runtime_error("bad face index '" + std::string(s) + "'");
  long idx = v > 0 ? v - 1 : static_cast<long>(count) + v;
  if (idx < 0 || idx >= static_cast<long>(count))
    throw std::runtime_error("face index " + std::string(s) + " out of range");
  return idx;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromObj(std::string_view text, std::string& error) {
  std::vector<glm::vec3> v, vn;
  std::vector<glm::vec2> vt;
  auto mesh = std::make_shared<Mesh>();
  std::map<std::tuple<long, long, long>, uint32_t> unique;
  bool anyNormal = false, anyUv = false;
  int lineNo = 0;
  try {
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      auto w = SplitWords(line);
      if (w.empty() || w[0][0] == '#') continue;
      if (w[0] == "v" && w.size() >= 4) {
        v.emplace_back(ParseFloat(w[1]), ParseFloat(w[2]), ParseFloat(w[3]));
      } else if (w[0] == "vt" && w.size() >= 3) {
        vt.emplace_back(ParseFloat(w[1]), ParseFloat(w[2]));
      } else if (w[0] == "vn" && w.size() >= 4) {
        vn.emplace_back(ParseFloat(w[1]), ParseFloat(w[2]), ParseFloat(w[3]));
      } else if (w[0] == "f") {
        if (w.size() < 4) throw std::runtime_error("a face needs 3 corners");
        std::vector<uint32_t> corners;
        for (size_t k = 1; k < w.size(); ++k) {
          std::string_view c = w[k];
          size_t s1 = c.find('/');
          size_t s2 = s1 == std::string_view::npos ? s1 : c.find('/', s1 + 1);
          long vi = ParseIndex(c.substr(0, s1), v.size());
          long ti = -1, ni = -1;
          if (s1 != std::string_view::npos) {
            ti = ParseIndex(c.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1),
                            vt.size());
            if (s2 != std::string_view::npos) ni = ParseIndex(c.substr(s2 + 1), vn.size());
          }
          auto key = std::make_tuple(vi, ti, ni);
          auto it = unique.find(key);
          if (it == unique.end()) {
            auto index = static_cast<uint32_t>(mesh->positions.size());
            mesh->positions.push_back(v[vi]);
            mesh->uvs.push_back(ti >= 0 ? vt[ti] : glm::vec2(0));
            mesh->normals.push_back(ni >= 0 ? vn[ni] : glm::vec3(0));
            anyUv |= ti >= 0;
            anyNormal |= ni >= 0;
            it = unique.emplace(key, index).first;
          }
          corners.push_back(it->second);
        }
        for (size_t k = 1; k + 1 < corners.size(); ++k) {
          mesh->indices.push_back(corners[0]);
          mesh->indices.push_back(corners[k]);
          mesh->indices.push_back(corners[k + 1]);
        }
      }
    }
  } catch (const std::exception& e) {
    error = "line " + std::to_string(lineNo) + ": " + e.what();
    return nullptr;
  }
  if (mesh->indices.empty()) {
    error = "no faces";
    return nullptr;
  }
  if (!anyUv) mesh->uvs.clear();
  if (!anyNormal) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// ---- procedural shapes ----

namespace {

constexpr float kPi = 3.14159265358979323846f;

uint32_t AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle facing the way its vertices' normals point (the winding is fixed here, so
// the shapes only have to get their normals right); degenerate triangles are dropped.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  glm::vec3 cr = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(cr, cr) < 1e-14f) return;
  glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(cr, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat convex polygon with its own vertices, facing outward; uvs span the face 0..1.
void AddFlat(Mesh& m, std::initializer_list<glm::vec3> pts, const glm::vec3& outward) {
  std::vector<glm::vec3> p(pts);
  glm::vec3 n = glm::normalize(outward);
  glm::vec3 u = glm::normalize(p[1] - p[0]);
  glm::vec3 v = glm::cross(n, u);
  glm::vec2 lo(1e30f), hi(-1e30f);
  std::vector<glm::vec2> flat;
  for (auto& q : p) {
    glm::vec2 f(glm::dot(q - p[0], u), glm::dot(q - p[0], v));
    lo = glm::min(lo, f);
    hi = glm::max(hi, f);
    flat.push_back(f);
  }
  glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
  uint32_t first = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    uint32_t idx = AddVertex(m, p[i], n, (flat[i] - lo) / span);
    if (i == 0) first = idx;
  }
  for (uint32_t i = 1; i + 1 < p.size(); ++i) AddTriangle(m, first, first + i, first + i + 1);
}

struct LatheRow {
  float radius;  // distance from the y axis
  float y;
  glm::vec2 normal;  // (outward, up)
  float v;           // texture coordinate along the profile
};

// A surface of revolution around y: rows top to bottom, segments around.
void Lathe(Mesh& m, const std::vector<LatheRow>& rows, int segments) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  const uint32_t stride = static_cast<uint32_t>(segments) + 1;
  for (const LatheRow& r : rows) {
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 dir(std::cos(phi), 0, std::sin(phi));
      AddVertex(m, dir * r.radius + glm::vec3(0, r.y, 0),
                glm::normalize(dir * r.normal.x + glm::vec3(0, r.normal.y, 0)),
                {static_cast<float>(s) / static_cast<float>(segments), r.v});
    }
  }
  for (uint32_t r = 0; r + 1 < rows.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = base + r * stride + s, b = a + stride, c = b + 1, d = a + 1;
      AddTriangle(m, a, d, c);
      AddTriangle(m, a, c, b);
    }
  }
}

void Disc(Mesh& m, float radius, float y, float up, int segments) {
  uint32_t centre = AddVertex(m, {0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(m, {radius * std::cos(phi), y, radius * std::sin(phi)}, {0, up, 0},
              {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    AddTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

// Turns a shape built along y onto another axis (a proper rotation, so faces stay outward).
void OrientAlong(Mesh& m, Axis axis) {
  if (axis == Axis::Y) return;
  auto turn = [axis](const glm::vec3& p) {
    return axis == Axis::Z ? glm::vec3(p.x, -p.z, p.y) : glm::vec3(p.y, -p.x, p.z);
  };
  for (auto& p : m.positions) p = turn(p);
  for (auto& n : m.normals) n = turn(n);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  m->RecalculateBounds();
  return m;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  glm::vec3 h = size * 0.5f;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 n = axes[a] * sign;
      glm::vec3 u = axes[(a + 1) % 3];
      glm::vec3 v = glm::cross(n, u);
      glm::vec3 c = n * h;
      glm::vec3 hu = u * h, hv = v * h;
      AddFlat(*m, {c - hu - hv, c + hu - hv, c + hu + hv, c - hu + hv}, n);
    }
  }
  return Finish(m, "Box");
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto m = std::make_shared<Mesh>();
  std::vector<LatheRow> rows;
  for (int r = 0; r <= rings; ++r) {
    float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    float s = r == rings ? 0.0f : std::sin(theta);
    rows.push_back({radius * s,
                    radius * std::cos(theta),
                    {s, std::cos(theta)},
                    static_cast<float>(r) / static_cast<float>(rings)});
  }
  Lathe(*m, rows, segments);
  return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, Axis axis, int segments,
                                           int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  height = std::max(height, 2 * radius);
  const float half = height * 0.5f - radius;
  auto m = std::make_shared<Mesh>();
  std::vector<LatheRow> rows;
  // Top cap from the pole down to the equator, then the bottom cap from its equator down; the
  // two equator rows make the straight part.
  for (int cap = 0; cap < 2; ++cap) {
    for (int r = 0; r <= rings; ++r) {
      float theta = kPi * 0.5f *
                    (static_cast<float>(r) / static_cast<float>(rings) + static_cast<float>(cap));
      float s = (cap == 1 && r == rings) ? 0.0f : std::sin(theta);
      float y = radius * std::cos(theta) + (cap == 0 ? half : -half);
      rows.push_back({radius * s, y, {s, std::cos(theta)}, 0.5f - y / height});
    }
  }
  Lathe(*m, rows, segments);
  OrientAlong(*m, axis);
  return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, Axis axis, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  float h = height * 0.5f;
  Lathe(*m, {{radius, h, {1, 0}, 0}, {radius, -h, {1, 0}, 1}}, segments);
  Disc(*m, radius, h, 1, segments);
  Disc(*m, radius, -h, -1, segments);
  OrientAlong(*m, axis);
  return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int divisionsX, int divisionsZ) {
  divisionsX = std::max(divisionsX, 1);
  divisionsZ = std::max(divisionsZ, 1);
  auto m = std::make_shared<Mesh>();
  for (int j = 0; j <= divisionsZ; ++j) {
    for (int i = 0; i <= divisionsX; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(divisionsX);
      float v = static_cast<float>(j) / static_cast<float>(divisionsZ);
      AddVertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
    }
  }
  const auto stride = static_cast<uint32_t>(divisionsX + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(divisionsZ); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(divisionsX); ++i) {
      uint32_t a = j * stride + i, b = a + 1, d = a + stride, c = d + 1;
      AddTriangle(*m, a, d, c);
      AddTriangle(*m, a, c, b);
    }
  }
  return Finish(m, "Plane");
}

std::shared_ptr<Mesh> MeshFactory::Wedge(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  glm::vec3 h = size * 0.5f;
  // Corners: bottom front/back, top back (the high edge).
  glm::vec3 bfl(-h.x, -h.y, -h.z), bfr(h.x, -h.y, -h.z);
  glm::vec3 bbl(-h.x, -h.y, h.z), bbr(h.x, -h.y, h.z);
  glm::vec3 tbl(-h.x, h.y, h.z), tbr(h.x, h.y, h.z);
  glm::vec3 slope = glm::cross(bfr - bfl, tbl - bfl);
  if (slope.y < 0) slope = -slope;
  AddFlat(*m, {bfl, bfr, bbr, bbl}, {0, -1, 0});
  AddFlat(*m, {bbl, bbr, tbr, tbl}, {0, 0, 1});
  AddFlat(*m, {bfl, bfr, tbr, tbl}, slope);
  AddFlat(*m, {bfl, bbl, tbl}, {-1, 0, 0});
  AddFlat(*m, {bfr, bbr, tbr}, {1, 0, 0});
  return Finish(m, "Wedge");
}

std::shared_ptr<Mesh> MeshFactory::QuarterPipe(float radius, float width, int segments) {
  segments = std::max(segments, 1);
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float theta = t * kPi * 0.5f;
    glm::vec3 n(0, std::cos(theta), -std::sin(theta));
    float y = radius - radius * std::cos(theta), z = radius * std::sin(theta);
    AddVertex(*m, {-width * 0.5f, y, z}, n, {0, t});
    AddVertex(*m, {width * 0.5f, y, z}, n, {1, t});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    uint32_t a = 2 * i, b = a + 1, d = a + 2, c = a + 3;
    AddTriangle(*m, a, d, c);
    AddTriangle(*m, a, c, b);
  }
  return Finish(m, "QuarterPipe");
}

std::shared_ptr<Mesh> MeshFactory::HalfPipe(float radius, float length, int segments) {
  segments = std::max(segments, 2);
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float theta = t * kPi;
    glm::vec3 n(std::cos(theta), std::sin(theta), 0);
    float x = -radius * std::cos(theta), y = radius - radius * std::sin(theta);
    AddVertex(*m, {x, y, -length * 0.5f}, n, {t, 0});
    AddVertex(*m, {x, y, length * 0.5f}, n, {t, 1});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    uint32_t a = 2 * i, b = a + 1, d = a + 2, c = a + 3;
    AddTriangle(*m, a, d, c);
    AddTriangle(*m, a, c, b);
  }
  return Finish(m, "HalfPipe");
}

}  // namespace Engine
