#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace Engine {

// The mesh a UI graphic builds, in its rectangle's local space (relative to the pivot).
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Corners in order; the quad is split along the diagonal 0-2.
  void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // An axis-aligned quad from min to max with uv from uvMin (at min) to uvMax (at max).
  void AddRect(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
               const glm::vec2& uvMax, const glm::vec4& color) {
    AddQuad(
        {{min.x, min.y}, {uvMin.x, uvMin.y}, color}, {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
        {{max.x, max.y}, {uvMax.x, uvMax.y}, color}, {{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  }
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
};

// A component beside a graphic that changes its mesh after it is built (outlines, shadows).
// Implementers call UiNodeCache::Invalidate() from OnCreate, OnEnable, OnDisable and OnDestroy
// so the graphic finds them.
class UiMeshModifier {
 public:
  virtual ~UiMeshModifier() = default;
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

}  // namespace Engine
