/*
 * Turns a list of points into a flat ribbon mesh, with two vertices per point and two triangles
 * per segment, and shows it through a MeshFilter and MeshRenderer on the same object. Enabling
 * attaches the mesh and builds it; after that OnLateFrame rebuilds when a setter marked it dirty
 * or when a fresh Snapshot differs from the one taken at the last build. Vertices are stored in
 * the object's local space even for world-space points, so moving the object also calls for a
 * rebuild.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

namespace {
// One instance shared by all lines without a material of their own, so changing it would change
// them all.
std::shared_ptr<Material> PlainMaterial() {
  static const std::shared_ptr<Material> plain = [] {
    auto m = std::make_shared<Material>("Unlit");
    m->name = "LineRenderer";
    m->SetFloat("doubleSided", 1);
    return m;
  }();
  return plain;
}

// Expects a unit vector. Crossing with an axis that v is not close to keeps the result away from
// zero: (1, 0, 0) is crossed with y and gives (0, 0, 1).
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  const glm::vec3 axis = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, axis));
}
}  // namespace

// Existing points are kept, new ones start at the origin, and a negative count clears the line.
void LineRenderer::SetPositionCount(int count) {
  positions.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0));
  dirty_ = true;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return glm::vec3(0);
  return positions[static_cast<size_t>(index)];
}

// An index out of range is ignored; only SetPositionCount and SetPositions change the length.
void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= PositionCount()) return;
  positions[static_cast<size_t>(index)] = position;
  dirty_ = true;
}

void LineRenderer::SetPositions(std::vector<glm::vec3> points) {
  positions = std::move(points);
  dirty_ = true;
}

// Copies the inputs that Rebuild depends on. The camera counts only for View alignment, so camera
// movement does not rebuild other lines.
LineRenderer::Built LineRenderer::Snapshot() const {
  Built b;
  b.positions = positions;
  b.useWorldSpace = useWorldSpace;
  b.width = width;
  b.color = color;
  b.alignment = alignment;
  b.transformVersion = GetTransform().Version();
  if (alignment == Alignment::View)
    if (Camera* cam = Camera::Main()) {
      b.camera = cam->GetInstanceId();
      b.cameraVersion = cam->GetTransform().Version();
    }
  return b;
}

void LineRenderer::Rebuild() {
  dirty_ = false;
  built_ = Snapshot();
  Mesh& m = *mesh_;
  m.positions.clear();
  m.normals.clear();
  m.uvs.clear();
  m.colours.clear();
  m.indices.clear();
  const size_t n = positions.size();
  // Fewer than two points leave the mesh empty, which clears a line drawn earlier.
  if (n >= 2) {
    const Transform& t = GetTransform();
    std::vector<glm::vec3> world(n);
    for (size_t i = 0; i < n; ++i)
      world[i] = useWorldSpace ? positions[i] : t.TransformPoint(positions[i]);
    Camera* cam = alignment == Alignment::View ? Camera::Main() : nullptr;
    const glm::vec3 planeNormal = -t.Forward();  // TransformZ: faces the object's -z
    const float half = width * 0.5f;
    glm::vec3 lastSide(0);
    for (size_t i = 0; i < n; ++i) {
      // Runs from the previous point to the next, so a joint averages its two segments. With three
      // points the spans are 0 to 1, 0 to 2 and 1 to 2.
      const glm::vec3 along = world[std::min(i + 1, n - 1)] - world[i > 0 ? i - 1 : 0];
      glm::vec3 normal = planeNormal;
      if (cam) {
        const glm::vec3 toCam = cam->GetTransform().Position() - world[i];
        // A camera practically on the point gives no direction, so the plane normal stays in use.
        if (glm::dot(toCam, toCam) > 1e-12f) normal = glm::normalize(toCam);
      }
      glm::vec3 side = glm::cross(along, normal);
      const float len = glm::length(side);
      if (len > 1e-9f)
        side /= len;
      else  // a repeated point, or a segment seen end-on: keep the last direction
        side = lastSide != glm::vec3(0)
                   ? lastSide
                   : AnyPerpendicular(glm::dot(along, along) > 0 ? glm::normalize(along) : normal);
      lastSide = side;
      // Spreads u by point index, not by length: three points get 0, 0.5 and 1 whatever their
      // spacing.
      const float u = static_cast<float>(i) / static_cast<float>(n - 1);
      const glm::vec3 localNormal = t.InverseTransformDirection(normal);
      for (float s : {-1.0f, 1.0f}) {
        m.positions.push_back(t.InverseTransformPoint(world[i] + side * (s * half)));
        m.normals.push_back(localNormal);
        m.uvs.push_back({u, s < 0 ? 0.0f : 1.0f});
        m.colours.push_back(color);
      }
      if (i + 1 < n) {
        // Wound so that the front faces the normal (the camera).
        const uint32_t a = static_cast<uint32_t>(2 * i);
        // Point i owns vertices 2i and 2i + 1, so segment 1 uses 2, 3, 4 and 3, 5, 4.
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
      }
    }
  }
  m.RecalculateBounds();
  // Comes after the last edit, because GlResources uploads a mesh again only when its version
  // differs.
  m.MarkChanged();
}

// Reuses a MeshFilter or MeshRenderer already on the object, replacing its mesh and material.
void LineRenderer::OnEnable() {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter) filter = GetSceneObject()->AddComponent<MeshFilter>();
  filter->SetSharedMesh(mesh_);
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = GetSceneObject()->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(material ? material : PlainMaterial());
  renderer->visible = true;
  renderer_ = renderer;
  Rebuild();
}

// Only hides the line; the components stay for OnEnable to show again.
void LineRenderer::OnDisable() {
  if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->visible = false;
}

void LineRenderer::OnLateFrame() {
  if (MeshRenderer* renderer = renderer_.Get()) {
    // Picks up a material assigned since the last frame, or goes back to the plain one when it was
    // cleared.
    std::shared_ptr<Material> want = material ? material : PlainMaterial();
    if (renderer->SharedMaterial() != want) renderer->SetSharedMaterial(std::move(want));
  }
  if (dirty_ || !(Snapshot() == built_)) Rebuild();
}

}  // namespace Engine
