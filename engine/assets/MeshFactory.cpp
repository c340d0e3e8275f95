/*
 * Builds procedural meshes from a few shared steps: flat-sided shapes go through AddFlat, round
 * solids through Lathe and Disc, and the plane and the pipes lay out their own vertex grids.
 * Vertices and their normals must be added before the triangles, since AddTriangle reads the
 * normals to choose the winding. Builders that take segment, ring or division counts raise them to
 * a usable minimum. Each shape ends in Finish, which sets the name and computes the bounds from
 * the final positions.
 */
#include "engine/assets/MeshFactory.h"

#include <cmath>
#include <initializer_list>

#include "engine/assets/Mesh.h"

namespace Engine {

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
  // The squared length of the cross product is four times the squared area, so this drops
  // triangles with an area below about 5e-8. Lathe counts on it at the poles.
  if (glm::dot(cr, cr) < 1e-14f) return;
  // Only the sign of the dot product matters, so the sum of the three normals needs no
  // normalising.
  glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(cr, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat convex polygon with its own vertices, facing outward; uvs span the face 0..1.
void AddFlat(Mesh& m, std::initializer_list<glm::vec3> pts, const glm::vec3& outward) {
  std::vector<glm::vec3> p(pts);
  glm::vec3 n = glm::normalize(outward);
  // The first edge sets the direction of the texture's u axis, so the first two points must
  // differ.
  glm::vec3 u = glm::normalize(p[1] - p[0]);
  glm::vec3 v = glm::cross(n, u);
  glm::vec2 lo(1e30f), hi(-1e30f);
  std::vector<glm::vec2> flat;
  for (auto& q : p) {
    // These are distances along u and v from the first point. They can be negative, which is why
    // the lowest value is subtracted when they are scaled to 0..1.
    glm::vec2 f(glm::dot(q - p[0], u), glm::dot(q - p[0], v));
    lo = glm::min(lo, f);
    hi = glm::max(hi, f);
    flat.push_back(f);
  }
  // The lower limit avoids a division by zero when the polygon has no extent in one direction.
  glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
  uint32_t first = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    uint32_t idx = AddVertex(m, p[i], n, (flat[i] - lo) / span);
    if (i == 0) first = idx;
  }
  // The triangles fan out from the first point: four points give (0, 1, 2) and (0, 2, 3).
  for (uint32_t i = 1; i + 1 < p.size(); ++i) AddTriangle(m, first, first + i, first + i + 1);
}

// One ring of the profile that Lathe turns around the y axis. A radius of 0 shrinks the ring to a
// pole.
struct LatheRow {
  float radius;  // distance from the y axis
  float y;
  glm::vec2 normal;  // (outward, up)
  float v;           // texture coordinate along the profile
};

// A surface of revolution around y: rows top to bottom, segments around.
void Lathe(Mesh& m, const std::vector<LatheRow>& rows, int segments) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  // Each row has one vertex more than it has segments. The last shares its position with the first
  // but has u = 1 instead of 0; without it, the final segment would squeeze the whole texture in
  // backwards.
  const uint32_t stride = static_cast<uint32_t>(segments) + 1;
  for (const LatheRow& r : rows) {
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 dir(std::cos(phi), 0, std::sin(phi));
      // The outward part of the profile normal turns with the angle while the upward part stays,
      // so at a pole the normal points straight along y.
      AddVertex(m, dir * r.radius + glm::vec3(0, r.y, 0),
                glm::normalize(dir * r.normal.x + glm::vec3(0, r.normal.y, 0)),
                {static_cast<float>(s) / static_cast<float>(segments), r.v});
    }
  }
  for (uint32_t r = 0; r + 1 < rows.size(); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // The corners run a, d along one row and b, c along the next. With base 0, 4 segments, r = 1
      // and s = 2, stride is 5 and a = 7, b = 12, c = 13, d = 8.
      uint32_t a = base + r * stride + s, b = a + stride, c = b + 1, d = a + 1;
      // Next to a pole two of the four corners coincide, so one of these two triangles has no area
      // and AddTriangle drops it.
      AddTriangle(m, a, d, c);
      AddTriangle(m, a, c, b);
    }
  }
}

// Adds a flat cap whose normals point along up, which is 1 or -1. It has its own rim vertices, so
// the edge against a cylinder's wall stays sharp in the shading.
void Disc(Mesh& m, float radius, float y, float up, int segments) {
  uint32_t centre = AddVertex(m, {0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(m, {radius * std::cos(phi), y, radius * std::sin(phi)}, {0, up, 0},
              {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
  }
  // The rim starts at centre + 1 and repeats its first point at the end. With 3 segments the last
  // triangle uses centre + 3 and centre + 4, so no index has to wrap round.
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    AddTriangle(m, centre, centre + 1 + s, centre + 2 + s);
}

// Turns a shape built along y onto another axis (a proper rotation, so faces stay outward).
void OrientAlong(Mesh& m, Axis axis) {
  if (axis == Axis::Y) return;
  // The point (0, 1, 0) goes to (0, 0, 1) for Z and to (1, 0, 0) for X. The minus signs matter:
  // without them the shape would be mirrored, and the indices, already wound, would face inward.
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
      // The next axis serves as u, and the cross product gives the third. For size (2, 4, 6) the
      // +x face is centred on (1, 0, 0) and its corners lie at y = +-2 and z = +-3.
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
    // In float, the sine of kPi is not exactly 0. Forcing it makes the last ring a single point,
    // so its zero-area triangles are dropped.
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
  // This keeps half, the distance from the centre to each cap's equator, from going negative. At
  // exactly 2 * radius it is 0, the two equator rows coincide and the capsule is a sphere.
  height = std::max(height, 2 * radius);
  const float half = height * 0.5f - radius;
  auto m = std::make_shared<Mesh>();
  std::vector<LatheRow> rows;
  // Top cap from the pole down to the equator, then the bottom cap from its equator down; the
  // two equator rows make the straight part.
  for (int cap = 0; cap < 2; ++cap) {
    for (int r = 0; r <= rings; ++r) {
      // The first cap covers 0 to 90 degrees and the second 90 to 180, so both have a row at 90.
      float theta = kPi * 0.5f *
                    (static_cast<float>(r) / static_cast<float>(rings) + static_cast<float>(cap));
      float s = (cap == 1 && r == rings) ? 0.0f : std::sin(theta);
      float y = radius * std::cos(theta) + (cap == 0 ? half : -half);
      // The texture's v follows height rather than angle: with radius 0.5 and height 2, it is 0 at
      // the top pole, 0.25 at the upper equator and 1 at the bottom pole.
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
  // Two rows with level normals make the wall, and the discs then close the ends.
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
      // The names go round the quad as a, d, c, b, and both triangles share the diagonal from a to
      // c. With divisionsX = 2, stride is 3 and the quad at j = 1, i = 0 has a = 3, b = 4, d = 6,
      // c = 7.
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
  // AddFlat needs the outward direction, which for the slope is up and toward -z. For size (1, 1,
  // 1) the cross product is (0, -1, 1), so it is turned into (0, 1, -1).
  if (slope.y < 0) slope = -slope;
  // Five faces close the solid; the slope meets the floor at the front edge, so no front face is
  // needed.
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
    // The normal points from the surface to the curve's centre line at y = radius, z = 0: straight
    // up at the start and toward -z at the top.
    glm::vec3 n(0, std::cos(theta), -std::sin(theta));
    float y = radius - radius * std::cos(theta), z = radius * std::sin(theta);
    AddVertex(*m, {-width * 0.5f, y, z}, n, {0, t});
    AddVertex(*m, {width * 0.5f, y, z}, n, {1, t});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    // Vertices come in pairs, left then right, so strip i starts at 2 * i: for i = 1 the corners
    // are 2, 3, 4 and 5.
    uint32_t a = 2 * i, b = a + 1, d = a + 2, c = a + 3;
    AddTriangle(*m, a, d, c);
    AddTriangle(*m, a, c, b);
  }
  return Finish(m, "QuarterPipe");
}

std::shared_ptr<Mesh> MeshFactory::HalfPipe(float radius, float length, int segments) {
  // One segment would only join the two rims with a flat strip; two put a pair of vertices on the
  // lowest line.
  segments = std::max(segments, 2);
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segments);
    float theta = t * kPi;
    glm::vec3 n(std::cos(theta), std::sin(theta), 0);
    // The curve runs from the rim at x = -radius, through (0, 0) at t = 0.5, to the rim at x =
    // radius. The normal above points back to the centre line at y = radius.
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
